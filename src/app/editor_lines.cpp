// The quality check of every line, its fix, the reading speed of the subtitle in focus and the
// list of every line beside the main window.
#include <cstdio>

#include "app/editor.h"
#include "audio/shot_file.h"
#include "timing/reading_speed.h"

namespace tle {

QualityLimits Editor::QualityLimitsNow() const {
    return QualityLimitsOf(m_settings);
}

void Editor::SetShotChanges(const ShotChanges& shots) {
    m_shots = shots;
    if (m_appState < 5) return;
    RunQualityCheck();
    Apply();
}

// The cuts the film's companion holds, when it is there and still the film's; without it the
// frames are the player's.
void Editor::ReadShotsCompanion() {
    m_shots = {};
    if (!m_files.ShotsFileName.empty()) {
        if (const auto bytes = MediaBytes(m_files.VideoFileName)) {
            const ShotFileRead read = tle::ReadShotFile(m_files.ShotsFileName, *bytes);
            if (read.State == ShotFileState::Usable) m_shots = read.Shots;
        }
    }
    if (!m_shots.HasFrames() && Media().VideoSourceHeight > 0 && Media().FrameTime > 0)
        m_shots.FrameMs = Media().FrameTime;
}

// The findings go to the list at its next tick and to the check tab with the next state shown; the
// writes that run it may be in the middle of a state change or of closing.
// The cuts the film's shot search found; until it has, those of a usable companion read when editing
// began, or none (the frames then are the player's).
const ShotChanges& Editor::ShotsNow() const {
    return m_session.Magnets.Shots.HasFrames() ? m_session.Magnets.Shots : m_shots;
}

void Editor::RunQualityCheck() {
    if (m_destroyed) return;
    m_problems = CheckSubtitles(Doc().Subs, QualityLimitsNow(), ShotsNow());
    m_lines.SetLimits(QualityLimitsNow().Cps);
    m_lines.SetProblems(m_problems);
    ShowCheckFace();
}

void Editor::ShowCheckFace() {
    int counts[5] = {};
    for (const Problem& p : m_problems)
        ++counts[static_cast<int>(p.Kind)];
    std::string summary =
        m_problems.empty() ? "没有发现问题。" : "共 " + std::to_string(m_problems.size()) + " 处问题：";
    for (int k = 0; k < 5 && !m_problems.empty(); ++k) {
        if (k > 0) summary += "，";
        summary +=
            std::string(ProblemKindLabel(static_cast<ProblemKind>(k))) + " " + std::to_string(counts[k]);
    }
    m_view.LabelCheckSummary = summary;
    m_view.ButtonFixTiming = m_files.FilesReady && m_appState >= 5;
}

void Editor::ButtonFixTimingClick() {
    if (m_appState < 5 || !m_files.FilesReady) return;
    const FixReport report = m_toolActions.ButtonFixTimingClick(QualityLimitsNow(), ShotsNow());
    // The write ran the check already; a fix that moved nothing leaves the findings as they were.
    if (report.Moved == 0) RunQualityCheck();
    std::string memo = "修正了 " + std::to_string(report.Moved) + " 条字幕。";
    if (report.Unfixed.empty()) {
        memo += "\n间隔、过短和镜头问题都已修正。";
    } else {
        memo += "\n以下问题无法自动修正：";
        constexpr size_t kListed = 200;
        for (size_t k = 0; k < report.Unfixed.size() && k < kListed; ++k) {
            const Problem& p = report.Unfixed[k];
            memo += "\n第" + std::to_string(p.Index + 1) + "条 " + ProblemText(p);
        }
        if (report.Unfixed.size() > kListed)
            memo += "\n……还有 " + std::to_string(report.Unfixed.size() - kListed) + " 处";
    }
    m_view.MemoUnfixed = memo;
    Apply();
}

void Editor::ImageListClick() {
    if (m_appState < 5) return;
    m_view.LineListShown = !m_view.LineListShown;
    Apply();
    if (!m_view.LineListShown) return;
    // The window fills at once, with the focus on the subtitle in focus.
    m_lines.SetLimits(QualityLimitsNow().Cps);
    m_lines.MarkChanged();
    ShowLineList();
}

// The wave view moves to the line at once; the focus is found in the moved view by the next tick,
// also while the film stands still.
void Editor::LineListClick(int row) {
    if (m_appState < 5 || row < 0 || row >= static_cast<int>(Doc().Subs.size())) return;
    VideoGoto(int64_t{Doc().Subs[static_cast<size_t>(row)].TimeIn} * 10);
    Timer4ShowWavTimer();
    m_wave.View.LastShownPos = -100;
}

std::optional<std::string> Editor::LineListEditText(int row) {
    if (m_appState < 5) return std::nullopt;
    return m_toolActions.LineText(row, ToolsMediaNow());
}

void Editor::LineListTextEdited(int row, const std::string& text) {
    if (m_appState < 5) return;
    m_toolActions.LineTextEdited(row, text, ToolsMediaNow());
    ShowLineList();
}

void Editor::ShowReadingSpeed() {
    const int c = Timeline().CursorSub;
    std::pair<std::string, bool> now{"", false};
    if (c >= 0 && c < static_cast<int>(Doc().Subs.size())) {
        const ReadingSpeed speed = ReadingSpeedOf(Doc().Subs[static_cast<size_t>(c)], QualityLimitsNow().Cps);
        char text[48];
        std::snprintf(text, sizeof text, "语速 %.1f 字/秒", speed.Cps);
        now = {text, speed.Over()};
    }
    if (m_shownSpeed == now) return;
    m_shownSpeed = now;
    m_ports.Ticks.ShowReadingSpeed(now.first, now.second);
}

void Editor::ShowLineList() {
    if (!m_view.LineListShown) return;
    const LineListChange change = m_lines.Update();
    if (!change.Empty()) m_ports.Ticks.ShowLineList(change);
}

}  // namespace tle
