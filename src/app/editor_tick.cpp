// The display tick and the tips timer: each tells the window only what changed, and reads nothing
// but the session in memory.
#include <cstdlib>

#include "app/editor.h"
#include "document/time_codes.h"
#include "playback/wave_view.h"

namespace tle {

void Editor::Timer4ShowWavTimer() {
    if (m_appState < 5) return;
    TimingPlace& place = m_session.Place;
    place.PlayPos = std::max<int64_t>(place.PlayPos, 0);
    if (std::llabs(m_wave.LastShownPos - place.PlayPos) < 10) return;
    m_wave.LastShownPos = place.PlayPos;
    ShowClock();
    if (!WaveDragging) m_session.Engine.FindCursorSubInWav();
    const WaveWindow view = WaveWindowAround(place.PlayPos, place.PanelWavWidth, place.MediaLength);
    place.ViewBeginPoint = view.BeginPoint;
    place.LastBeginPoint = view.BeginPoint;
    place.LastEndPoint = view.EndPoint;
    place.LastCursorPoint = view.CursorPoint;
    m_wave.LastFocusSub = Timeline().CursorSub;
    ShowCaptions();
}

// Hours, minutes, seconds and tenths.
void Editor::ShowClock() {
    const std::string text = IntToTimeAssStr(static_cast<Centis>(PlayPos() / 10)).substr(0, 9);
    if (text == m_view.LabelBigTime) return;
    m_view.LabelBigTime = m_shownView.LabelBigTime = text;
    m_ports.Ticks.ShowClock(text);
}

void Editor::ShowCaptions() {
    const CaptionLabels labels = m_session.Engine.RefreshSubSit();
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
        WaveDragging,
        BackgroundDown,
        {m_stats.KeyCount, m_stats.ClickCount, m_stats.WheelCount, m_stats.DragCount, m_stats.MagnetCount}};
    const RemindTickResult result = m_tips.Timer4RemindTimer(context);
    if (result.Ran) m_altRepaintLatch = false;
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
    if (!m_view.ProgressBar1) m_view.StaticTextTips = m_tipsBar.Text;
    m_timers.Timer4Remind = {m_tipsBar.TimerEnabled, m_tipsBar.IntervalMs};
    Apply();
}

}  // namespace tle
