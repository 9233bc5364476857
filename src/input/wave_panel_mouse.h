#pragma once

#include <optional>

#include "input/input_events.h"
#include "input/input_targets.h"
#include "input/wave_cursor.h"

namespace tle {

// The kinds of drag on the wave panel, chosen by the keys held at the press.
enum class DragKind {
    kPlain = 0,         // the subtitle alone
    kQueue = 1,         // Shift: every later subtitle follows by the same distance
    kElastic = 2,       // Ctrl: the timeline stretches
    kQueueElastic = 3,  // Ctrl and Shift: the later ones stretch behind the moved one
};

DragKind DragKindFor(const HeldKeys& held);
// The toolbar's mouse picture of a drag kind.
int DragMouseIcon(DragKind kind);

// What the window shows after a mouse event on the wave panel.
struct WaveMouseOutcome {
    std::optional<WaveCursorChoice> Cursor;  // the panel's cursor and the mouse picture
    int MouseIcon = 0;                       // a mouse picture without a cursor change; 0 none
    bool DefaultCursors = false;             // the pointer left: default cursors on the window and player
};

// The mouse on the wave panel: clicks in the middle band set points, insert into gaps and may start
// playback; presses above and below it drag the subtitle in focus; hovering moves the focus towards
// the pointer. Positions are the panel's pixels, one point per pixel.
class WavePanelMouse {
public:
    WavePanelMouse(InputTargets targets, GestureIds& gestures) : m_t(targets), m_gestures(gestures) {}

    WaveMouseOutcome PaintWavMouseDown(const PointerEvent& e);
    WaveMouseOutcome PaintWavMouseMove(const PointerEvent& e);
    WaveMouseOutcome PaintWavMouseUp(const PointerEvent& e);
    void PaintWavMouseEnter();
    WaveMouseOutcome PaintWavMouseLeave();

    bool WaveDragging = false;
    DragKind Kind = DragKind::kPlain;
    int GrabX = 0;
    int LastDragX = 0;

private:
    int64_t ClickPoint(int x) const { return m_t.Panel.LastBeginPoint / 2 + x; }
    int64_t HoverPoint(int x) const { return m_t.Panel.ViewBeginPoint / 2 + x; }
    // The point a click at X cuts at, before it snaps.
    int64_t CutPoint(int x) const { return m_t.Panel.ViewBeginPoint / 2 + x + 2; }
    void Repaint();
    void ClickPlay(int64_t ms);
    void PlaceHere(int64_t point);
    bool Click(const PointerEvent& e);
    void StartDrag(const PointerEvent& e);
    void Drag(int x);
    void DragStep(int step);
    void ElasticRelease(int x);
    void Hover(int x);
    void WalkFocus(int64_t h);

    InputTargets m_t;
    GestureIds& m_gestures;
    int64_t m_dragGesture = 0;
};

}  // namespace tle
