/*
 * Turns a mouse button into one timing edit at the play cursor, in points of 10 ms: cuts round to
 * the nearest point (1237 gives 124), MoveToHere truncates (123).
 */
#include "input/picture_click.h"

#include <cmath>

namespace tle {

void WMPonClick(TimingEngine& engine, int cursorSub, int64_t playPos, PointerButton button,
                int64_t& clickCount) {
    const auto nearest = static_cast<int64_t>(std::nearbyint(static_cast<double>(playPos) / 10.0));
    if (cursorSub < 0 || (button != PointerButton::Left && button != PointerButton::Right)) {
        engine.MoveToHere(playPos / 10);
    } else if (button == PointerButton::Left) {
        engine.CutInAt(nearest);
    } else {
        engine.CutOutAt(nearest);
    }
    ++clickCount;
}

}  // namespace tle
