#pragma once

#include <cstdint>

namespace tle {

// The work statistics: lifetime totals, started from the stored totals and stored back as they
// stand, so each count enters the stored total once.
struct WorkStats {
    int64_t KeyCount = 0;
    int64_t ClickCount = 0;
    int64_t WheelCount = 0;
    int64_t DragCount = 0;
    int64_t MagnetCount = 0;
};

}  // namespace tle
