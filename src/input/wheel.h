#pragma once

#include <cstdint>

#include "input/input_events.h"

namespace tle {

// The word a wheel message carries: the turn in the high word (120 per notch away from the user),
// the held keys and buttons in the low word (Shift 4, Ctrl 8, a mouse button 1).
uint32_t WheelWord(int delta, const HeldKeys& held, bool buttonHeld);

// -1 for one notch away from the user, +1 for one towards the user, with no key or only Shift or only
// Ctrl held; 0 for anything else (both keys, a button held, several notches in one word).
int WheelDirection(uint32_t word);

// Gathers the small steps of smooth wheels and touchpads into whole notches of 120.
class WheelNotches {
public:
    // The whole notches ANGLEDELTA completes, signed as the delta; the rest waits for more. A turn
    // the other way drops what was gathered.
    int Add(int angleDelta);

private:
    int m_rest = 0;
};

}  // namespace tle
