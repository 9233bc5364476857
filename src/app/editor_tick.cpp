// The display tick and the tips timer: each tells the window only what changed, and reads nothing
// but the session in memory.
#include <algorithm>

#include "app/editor.h"

namespace tle {

// One pass down the steps that are due, in their fixed order: the pointer and the sound first, so
// that the picture, the display and the autosave see where this tick left the play cursor.
void Editor::Tick(const PointerSample& at) {
    const int64_t now = m_ports.Time.NowMs();
    for (const TickStep step : kTickOrder) {
        if (!m_schedule.TakeDue(step, now)) continue;
        switch (step) {
            case TickStep::kSetUp:
                SetUpTick();
                break;
            case TickStep::kPointer:
                Timer2GetMouseXYTimer(at);
                break;
            case TickStep::kPicture:
                Timer4VideoSeekTimer(at);
                break;
            case TickStep::kDisplay:
                Timer4ShowWavTimer();
                break;
            case TickStep::kAutosave:
                Timer4SaveFileTimer();
                break;
            case TickStep::kReminder:
                Timer4RemindTimer();
                break;
            case TickStep::kClipProgress:
                Timer4CutVideoTimer();
                break;
        }
        ShowEdits();
    }
}

std::optional<int64_t> Editor::NextTickInMs() const {
    return m_schedule.NextInMs(m_ports.Time.NowMs());
}

void Editor::Timer4ShowWavTimer() {
    if (m_appState < 5) return;
    PollShotSearch();
    TellWhenWavShrank();
    if (!m_wave.Tick(WaveDragging())) {
        // Standing still, an edit still shows in the list and in the reading speed at once.
        ShowReadingSpeed();
        ShowLineList();
        return;
    }
    m_progress =
        tle::PanelPlayPostResize(ProgressSizes(), m_session.Place.Media.MediaLength, m_session.Place.PlayPos);
    ShowProgress();
    m_control.ApplyDefaultRegions();
    m_wave.ShowCaptions();
    ShowReadingSpeed();
    ShowLineList();
}

void Editor::Timer4RemindTimer() {
    const RemindContext context{
        m_appState,
        m_view.PanelTips,
        m_view.ProgressBar1,
        WaveDragging(),
        BackgroundDown(),
        {m_stats.KeyCount, m_stats.ClickCount, m_stats.WheelCount, m_stats.DragCount, m_stats.MagnetCount}};
    const RemindTickResult result = m_tips.Timer4RemindTimer(context);
    if (result.Ran) m_input.Keys().Timer4RemindTimer();
    if (result.ShowBars) m_view.PanelTips = m_view.PanelMainState = true;
    ShowTips();
}

void Editor::UpDownTipsMouseUp(int position) {
    if (position == m_tipsBar.Position) return;
    m_tips.UpDownTipsMouseUp(position, m_view.ProgressBar1);
    ShowTips();
}

// Resting on the tip keeps it, and pauses the reminder's count.
void Editor::TipsMouseEnter() {
    m_tips.TipsMouseEnter();
    ShowTips();
}

void Editor::TipsMouseLeave() {
    m_tips.TipsMouseLeave();
    ShowTips();
}

// While the analysis reports in the tips line, its messages stay.
void Editor::ShowTips() {
    m_view.UpDownTips = m_tipsBar.Position;
    if (!m_view.ProgressBar1) {
        // While the picture is looked at, the tips line tells how far; a failure shows once.
        if (m_shotJob.Running() && m_appState >= 5) {
            m_view.StaticTextTips = ShotSearchTip(m_shotJob.Done());
        } else if (!m_shotNotice.empty()) {
            m_view.StaticTextTips = m_shotNotice;
            m_shotNotice.clear();
        } else {
            m_view.StaticTextTips = m_tipsBar.Text;
        }
    }
    m_timers.Timer4Remind = {m_tipsBar.TimerEnabled, m_tipsBar.IntervalMs};
    Apply();
}

}  // namespace tle
