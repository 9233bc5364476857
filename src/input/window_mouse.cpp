/*
 * Handles the mouse on the main window outside the wave panel's own events, and the buttons that
 * step through the film. A press high in the window edits at the play cursor; lower down it edits
 * at the cursor drawn on the wave panel or, failing that, starts a scrub. While BackgroundDown is
 * set, moves only scrub; otherwise they only choose cursors and pictures. Presses and moves do
 * nothing below application state 5.
 */
#include "input/window_mouse.h"

#include <algorithm>

namespace tle {

// Pictures count from 1, so 3 sets the entry at index 2; 0 or a number out of range leaves all
// eight hidden.
std::array<bool, 8> ShowMouseIcon(int numb) {
    std::array<bool, 8> shown{};
    if (numb >= 1 && numb <= 8) shown[static_cast<size_t>(numb - 1)] = true;
    return shown;
}

// Three milliseconds per pixel, cut to whole seconds and at least one: a width of 1500 gives 4500
// and then 4000, a width of 300 gives 1000.
int WaveButtonStep(int panelWavWidth) {
    return std::max(panelWavWidth * 3 / 1000 * 1000, 1000);
}

WindowMouseOutcome WindowMouse::FormMouseDown(const PointerEvent& e, int appState,
                                              const InputLayout& layout) {
    if (appState < 5) return {};
    m_t.Place.ShiftHeld = e.Held.Shift;
    // High in the window a click is a click on the picture, at the play cursor.
    if (e.Y <= layout.PanelWavTop - layout.LabelStrHeight - 400) {
        if (ClickAtPlayCursor(e.Button)) m_t.History.Record({m_gestures.Next(), false});
        ++m_t.Stats.ClickCount;
        return {};
    }
    if (ClickAtDrawnCursor(e.Button)) {
        m_t.History.Record({m_gestures.Next(), false});
        return {};
    }
    BackgroundDown = true;
    BgGrabX = e.X;
    // Giving up the hold keeps a held play from running on against the drag.
    m_t.Play.HoldPlay = -1;
    ++m_t.Stats.DragCount;
    return {WindowCursor::kDrag, false, std::nullopt, 8};
}

// Without a focus, or with a button other than left and right, the position is cut down to a
// point; the two cuts take NearestPoint instead.
bool WindowMouse::ClickAtPlayCursor(PointerButton button) {
    TimingEngine& engine = m_t.Engine;
    const int64_t pos = m_t.Place.PlayPos;
    if (m_t.Timeline.CursorSub < 0 || (button != PointerButton::Left && button != PointerButton::Right)) {
        engine.MoveToHere(pos / 10);
    } else if (button == PointerButton::Left) {
        engine.CutInAt(NearestPoint(pos));
    } else {
        engine.CutOutAt(NearestPoint(pos));
    }
    ShowEdits(m_t);
    return true;
}

// Lower down, the middle button fills a gap and the right button sets the out-point at the cursor
// drawn on the wave panel; false when the press starts a scrub instead.
bool WindowMouse::ClickAtDrawnCursor(PointerButton button) {
    const int64_t p = m_t.Panel.LastCursorPoint / 2;
    if (button == PointerButton::Middle && !IsCovered(m_t.Timeline.WavSelect, p)) {
        m_t.Engine.MoveToHere(p);
    } else if (button == PointerButton::Right && m_t.Timeline.CursorSub >= 0) {
        m_t.Engine.CutOutAt(p);
    } else {
        return false;
    }
    // The edit may change which subtitle belongs in focus, so it is looked up again before the
    // edits are shown.
    m_t.Engine.FindCursorSubInWav(WaveWindowOf(m_t.Panel));
    ShowEdits(m_t);
    m_t.Wave.FullRepaint = true;
    return true;
}

WindowMouseOutcome WindowMouse::FormMouseMove(const PointerEvent& e, int appState,
                                              const InputLayout& layout) {
    if (appState < 5) return {};
    if (BackgroundDown) {
        Scrub(e.X);
        return {WindowCursor::kDrag, false, std::nullopt, 0};
    }
    WindowMouseOutcome out;
    const int panelY = e.Y - layout.PanelWavTop;
    out.Wave = WaveCursorFor(panelY, e.Held);
    const bool belowCaptions = e.Y > layout.CaptionLine();
    const bool noKey = !e.Held.Shift && !e.Held.Ctrl;
    // Picture 8 is the one a scrub press shows. With Shift or Ctrl held over the panel's drag
    // bands it is not set, as a press there would start a drag.
    if ((belowCaptions && (InMiddleBand(panelY) || noKey)) || panelY >= layout.PanelWavHeight)
        out.MouseIcon = 8;
    out.PlayerCursorDefault = belowCaptions;
    return out;
}

// Dragging right moves the film back, ten milliseconds per pixel; nothing starts playing.
void WindowMouse::Scrub(int x) {
    // With the film at 5000, a move from 100 to 130 asks for 4700.
    int64_t pos = m_t.Place.PlayPos - int64_t{x - BgGrabX} * 10;
    pos = std::clamp<int64_t>(pos, 0, int64_t{m_t.Place.Media.MediaLength} * 10);
    m_t.Player.PlaceCursor(pos);
    m_t.Player.RefreshEdge();
    // Each move is applied on top of the current position, so the grab point has to follow the
    // pointer or the same distance would count twice. It also makes turning back at either end of
    // the film act at once.
    BgGrabX = x;
}

int WindowMouse::ImageWavClick(bool right, int panelWavWidth) {
    const int step = WaveButtonStep(panelWavWidth);
    const int64_t pos = m_t.Place.PlayPos;
    // Near the start a step back stops at 0: from 1500 with a step of 4000 the film goes to 0, not
    // to -2500.
    m_t.Player.VideoGoto(right ? pos + step : std::max<int64_t>(pos - step, 0));
    m_t.Engine.FindCursorSubInWav(WaveWindowOf(m_t.Panel));
    m_t.Wave.FullRepaint = true;
    return step;
}

}  // namespace tle
