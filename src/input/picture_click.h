#pragma once

#include <cstdint>

#include "input/input_events.h"
#include "timing/timing_engine.h"

namespace tle {

// The player's mouse buttons.
// A click on the picture edits at the play cursor: with no subtitle in focus it moves the nearest one
// here, else the left button cuts the in-point and the right the out-point. Counts the click.
void WMPonClick(TimingEngine& engine, int cursorSub, int64_t playPos, PointerButton button,
                int64_t& clickCount);

}  // namespace tle
