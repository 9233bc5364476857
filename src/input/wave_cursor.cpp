/*
 * Chooses the wave panel's cursor from the pointer's row and the held keys, and rounds
 * milliseconds to points of ten.
 */
#include "input/wave_cursor.h"

#include "input/input_targets.h"

namespace tle {

WaveCursorChoice WaveCursorFor(int panelY, const HeldKeys& held) {
    if (InMiddleBand(panelY)) return {WaveCursor::kText, 4};
    if (held.Ctrl && held.Shift) return {WaveCursor::kGroupDrag, 7};
    if (held.Ctrl) return {WaveCursor::kSizeWE, 5};
    if (held.Shift) return {WaveCursor::kMultiDrag, 6};
    return {WaveCursor::kDrag, 3};
}

int64_t NearestPoint(int64_t playPosMs) {
    int64_t q = playPosMs / 10;
    const int64_t r = playPosMs % 10;
    // Halves go to the even point: 25 gives 2, 35 gives 4, and -15 gives -2.
    if (r > 5 || (r == 5 && q % 2 != 0)) ++q;
    if (r < -5 || (r == -5 && q % 2 != 0)) --q;
    return q;
}

}  // namespace tle
