// The film's shot changes: looked for beside the editing, never in its way.
#include "app/editor.h"

namespace tle {

void Editor::StartShotSearch() {
    if (m_ports.Picture == nullptr || m_files.VideoFileName.empty()) return;
    // Already looking at this film (since its preparation), or already done with it.
    if (m_shotJobMedia == m_files.VideoFileName &&
        (m_shotJob.Running() || m_session.Magnets.Shots.HasFrames()))
        return;
    m_session.Magnets.Shots = {};
    m_shotNotice.clear();
    m_shotTipPercent = -1;
    m_shotJobMedia = m_files.VideoFileName;
    m_shotJob.Start(*m_ports.Picture, m_files.VideoFileName, m_files.ShotsFileName);
}

void Editor::PollShotSearch() {
    if (!m_shotJob.Running()) return;
    std::optional<FilmShotChanges> found = m_shotJob.TakeResult();
    if (!found) {
        const int percent = static_cast<int>(m_shotJob.Done() * 100);
        if (percent == m_shotTipPercent) return;
        m_shotTipPercent = percent;
        ShowTips();
        return;
    }
    if (found->Ok) {
        m_session.Magnets.Shots = std::move(found->Shots);
        // The lines appear at once, even on a still cursor; every line is checked against the cuts.
        m_wave.View.FullRepaint = true;
        m_wave.View.LastShownPos = -100;
        RunQualityCheck();
    } else if (!found->Stopped) {
        m_shotNotice = "未能检测镜头切换：" + found->Error;
    }
    ShowTips();
}

void Editor::StopShotSearch() {
    m_shotJob.Stop();
    m_shotJobMedia.clear();
    m_session.Magnets.Shots = {};
    m_shotNotice.clear();
}

}  // namespace tle
