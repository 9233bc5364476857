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
        ShowShotProgress(ShotSearchTip(m_shotJob.Done()));
        ShowTips();
        return;
    }
    ShowShotProgress({});
    if (found->Ok) {
        m_session.Magnets.Shots = std::move(found->Shots);
        // The lines appear at once, even on a still cursor; every line is checked against the cuts.
        m_wave.View.FullRepaint = true;
        m_wave.View.LastShownPos = -100;
        RunQualityCheck();
    } else if (!found->Stopped) {
        m_shotNotice = "未能检测镜头切换：" + found->Error;
        ShowShotProgress(m_shotNotice);
    }
    ShowTips();
}

// While editing the tips bar is hidden: the search's progress (or its failure) also stands after the
// film's name in the caption, and leaves it when the search is done.
void Editor::ShowShotProgress(const std::string& text) {
    const std::string suffix = text.empty() || m_appState < 5 ? std::string() : "　" + text;
    if (!m_shotCaption.empty() && m_view.Caption.size() >= m_shotCaption.size() &&
        m_view.Caption.compare(m_view.Caption.size() - m_shotCaption.size(), m_shotCaption.size(),
                               m_shotCaption) == 0)
        m_view.Caption.resize(m_view.Caption.size() - m_shotCaption.size());
    m_view.Caption += suffix;
    m_shotCaption = suffix;
}

void Editor::StopShotSearch() {
    ShowShotProgress({});
    m_shotJob.Stop();
    m_shotJobMedia.clear();
    m_session.Magnets.Shots = {};
    m_shotNotice.clear();
}

}  // namespace tle
