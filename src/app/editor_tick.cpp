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
    const WavePanelPlace& place = m_panel;
    const int64_t lastBegin = place.LastBeginPoint;
    const int64_t lastCursor = place.LastCursorPoint;
    const bool fullRepaint = m_waveView.FullRepaint;
    TellWhenWavShrank();
    if (!m_waveDisplay.Tick(WaveDragging())) return;
    ShowClock();
    ShowWaveChanges(lastBegin, lastCursor, fullRepaint);
    m_progress =
        tle::PanelPlayPostResize(ProgressSizes(), m_session.Place.Media.MediaLength, m_session.Place.PlayPos);
    ShowProgress();
    m_control.ApplyDefaultRegions();
    ShowCaptions();
}

void Editor::ShowClock() {
    const std::string& text = m_waveView.LabelBigTime;
    if (text == m_view.LabelBigTime) return;
    m_view.LabelBigTime = m_shownView.LabelBigTime = text;
    m_ports.Ticks.ShowClock(text);
}

// A view that stood still changed only around the old and the new cursor; one that moved, or was
// painted afresh, changed everywhere.
void Editor::ShowWaveChanges(int64_t lastBegin, int64_t lastCursor, bool fullRepaint) {
    const WavePanelPlace& place = m_panel;
    const int width = m_waveView.Picture.Width();
    if (fullRepaint || place.LastBeginPoint != lastBegin) {
        m_ports.Ticks.RepaintWave(0, width - 1);
        return;
    }
    const int64_t from = (std::min<int64_t>(lastCursor, place.LastCursorPoint) - 8 - lastBegin) / 2;
    const int64_t to = (std::max<int64_t>(lastCursor, place.LastCursorPoint) + 8 - lastBegin) / 2;
    m_ports.Ticks.RepaintWave(static_cast<int>(std::max<int64_t>(from, 0)),
                              static_cast<int>(std::min<int64_t>(to, width - 1)));
}

void Editor::ShowCaptions() {
    const CaptionLabels labels =
        LayOutCaptions(Doc().Subs, CaptionViewOf(m_panel, m_session.Settings, Timeline(), m_session.Place));
    const struct {
        CaptionSlot slot;
        const CaptionLabel& label;
        CaptionLabel& shown;
        std::string FormView::*text;
    } captions[] = {
        {CaptionSlot::Prev, labels.Prev, m_shownCaptions.Prev, &FormView::LabelStrPrevText},
        {CaptionSlot::Cur, labels.Cur, m_shownCaptions.Cur, &FormView::LabelStrText},
        {CaptionSlot::Next, labels.Next, m_shownCaptions.Next, &FormView::LabelStrNextText},
    };
    for (const auto& c : captions) {
        if (c.label == c.shown) continue;
        c.shown = c.label;
        m_view.*c.text = m_shownView.*c.text = c.label.Caption;
        m_ports.Ticks.ShowCaption(c.slot, c.label);
    }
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
