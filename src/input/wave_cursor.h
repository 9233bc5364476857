#pragma once

#include "input/input_events.h"

namespace tle {

// The wave panel's cursors: which click or drag a press there would start.
enum class WaveCursor {
    kText,       // middle band: clicks set points
    kDrag,       // drag the subtitle
    kMultiDrag,  // Shift: drag it and every later one with it
    kSizeWE,     // Ctrl: elastic drag
    kGroupDrag,  // Ctrl and Shift: queue and elastic (cursor 15)
};

struct WaveCursorChoice {
    WaveCursor Cursor = WaveCursor::kText;
    int MouseIcon = 4;  // the toolbar's mouse picture that tells the same
    bool operator==(const WaveCursorChoice&) const = default;
};

// The cursor for a pointer at PANELY (rows of the wave panel) with HELD keys.
WaveCursorChoice WaveCursorFor(int panelY, const HeldKeys& held);

}  // namespace tle
