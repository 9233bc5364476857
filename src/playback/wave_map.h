#pragma once

#include <cstdint>
#include <span>

#include "timing/timeline.h"

namespace tle {

// The subtitle covering point P of a view of the timeline map, -1 when none does or P lies outside.
inline int CoveringIn(std::span<const TWavSelect> map, int64_t p) {
    if (p < 0 || p >= static_cast<int64_t>(map.size())) return -1;
    const TWavSelect& w = map[static_cast<size_t>(p)];
    return w.Select ? w.SubIndex : -1;
}

}  // namespace tle
