#pragma once

#include <array>
#include <optional>

#include "input/input_events.h"
#include "input/input_targets.h"
#include "input/wave_cursor.h"

namespace tle {

// The main window's cursor after a mouse event on its background.
enum class WindowCursor { kUnchanged, kDefault, kDrag };

struct WindowMouseOutcome {
    WindowCursor Cursor = WindowCursor::kUnchanged;
    bool PlayerCursorDefault = false;      // the player's cursor becomes the default one
    std::optional<WaveCursorChoice> Wave;  // the wave panel's cursor, prepared for the pointer
    int MouseIcon = 0;                     // the mouse picture to show, 0 leaves it
};

// The toolbar's mouse pictures 1..8 share one place: NUMB shows one and hides the others; any other
// number hides them all.
std::array<bool, 8> ShowMouseIcon(int numb);

// How far the wave buttons beside the panel jump: three times the panel's width in ms, in whole
// seconds, at least one.
int WaveButtonStep(int panelWavWidth);

// The mouse on the main window's background and the side pictures beside the video: clicks high
// in the window act at the play cursor, clicks lower down at the drawn cursor, and a held button
// scrubs through the film. Positions are the window's client pixels.
class WindowMouse {
public:
    WindowMouse(InputTargets targets, GestureIds& gestures) : m_t(targets), m_gestures(gestures) {}

    WindowMouseOutcome FormMouseDown(const PointerEvent& e, int appState, const InputLayout& layout);
    WindowMouseOutcome FormMouseMove(const PointerEvent& e, int appState, const InputLayout& layout);
    void FormMouseUp() { BackgroundDown = false; }

    // ImageWavLClick and ImageWavRClick, also run when the pointer enters them: the play cursor a
    // few seconds back or on. Returns the step, which becomes the wheel's step.
    int ImageWavClick(bool right, int panelWavWidth);

    bool BackgroundDown = false;
    int BgGrabX = 0;

private:
    bool ClickAtPlayCursor(PointerButton button);
    bool ClickAtDrawnCursor(PointerButton button);
    void Scrub(int x);

    InputTargets m_t;
    GestureIds& m_gestures;
};

}  // namespace tle
