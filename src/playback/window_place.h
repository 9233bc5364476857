#pragma once

#include <climits>

namespace tle {

// Where the main window was when a timer last looked: a moved window has its wave panel painted
// afresh, as the window system may have spoilt it.
struct WindowPlace {
    int Left = INT_MIN;
    int Top = INT_MIN;

    // True when the window now stands elsewhere; keeps the new place.
    bool Moved(int left, int top) {
        const bool moved = left != Left || top != Top;
        Left = left;
        Top = top;
        return moved;
    }
};

}  // namespace tle
