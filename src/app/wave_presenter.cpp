/*
 * Runs the wave panel's display tick and tells the window only what differs from what it last
 * showed. Tick compares the panel's points before and after the display has moved them to choose
 * the columns to repaint. Captions go through ShowCaptions, a separate call that compares them
 * with m_shownCaptions.
 */
#include "app/wave_presenter.h"

#include <algorithm>

namespace tle {

bool WavePresenter::Tick(bool waveDragging) {
    // These are copied first because Display.Tick works on the same panel and view, and the
    // comparison afterwards needs the earlier values.
    const int64_t lastBegin = m_panel.LastBeginPoint;
    const int64_t lastCursor = m_panel.LastCursorPoint;
    const bool fullRepaint = View.FullRepaint;
    if (!Display.Tick(waveDragging)) return false;
    ShowClock();
    ShowWaveChanges(lastBegin, lastCursor, fullRepaint);
    return true;
}

void WavePresenter::ShowClock() {
    const std::string& text = View.LabelBigTime;
    if (text == m_view.LabelBigTime) return;
    m_view.LabelBigTime = m_shown.LabelBigTime = text;
    m_ticks.ShowClock(text);
}

// A view that stood still changed only around the old and the new cursor; one that moved, or was
// painted afresh, changed everywhere.
void WavePresenter::ShowWaveChanges(int64_t lastBegin, int64_t lastCursor, bool fullRepaint) {
    const int width = View.Picture.Width();
    if (fullRepaint || m_panel.LastBeginPoint != lastBegin) {
        m_ticks.RepaintWave(0, width - 1);
        return;
    }
    // One column covers two points, and 8 points are added on each side of the cursor's path. With
    // the view beginning at 1000 and the cursor going from 1100 to 1104, columns 46 to 56 are
    // repainted.
    const int64_t from = (std::min<int64_t>(lastCursor, m_panel.LastCursorPoint) - 8 - lastBegin) / 2;
    const int64_t to = (std::max<int64_t>(lastCursor, m_panel.LastCursorPoint) + 8 - lastBegin) / 2;
    m_ticks.RepaintWave(static_cast<int>(std::max<int64_t>(from, 0)),
                        static_cast<int>(std::min<int64_t>(to, width - 1)));
}

void WavePresenter::ShowCaptions() {
    const CaptionLabels labels = LayOutCaptions(
        m_session.Doc.Subs, CaptionViewOf(m_panel, m_session.Settings, m_session.Timeline, m_session.Place));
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
        // The whole label is compared, not just its text.
        if (c.label == c.shown) continue;
        c.shown = c.label;
        m_view.*c.text = m_shown.*c.text = c.label.Caption;
        m_ticks.ShowCaption(c.slot, c.label);
    }
}

// A Left that no layout gives makes the stored labels differ from the next ones, so ShowCaptions
// sends all three again even if their text is the same.
void WavePresenter::ForgetCaptions(int neverShownLeft) {
    m_shownCaptions.Prev.Left = m_shownCaptions.Cur.Left = m_shownCaptions.Next.Left = neverShownLeft;
}

}  // namespace tle
