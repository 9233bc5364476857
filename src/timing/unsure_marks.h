#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "document/document.h"

namespace tle {

// Where the auto-timing put a line whose place it doubts. The mark holds while the line keeps
// those very times: moving it by hand (or taking the auto-timing back) settles it.
struct UnsureMark {
    Centis In = -1;  // -1: no doubt about this line
    Centis Out = -1;
};

// One mark a subtitle of SUBS, set for the indexes in UNSURE.
std::vector<UnsureMark> MarksFor(const std::vector<TSub>& subs, const std::vector<size_t>& unsure);

// Subtitle K of SUBS is still where the auto-timing put it without being sure.
bool StillUnsure(std::span<const TSub> subs, std::span<const UnsureMark> marks, size_t k);

// How many of SUBS are still unsure.
size_t CountUnsure(std::span<const TSub> subs, std::span<const UnsureMark> marks);

// The unsure subtitle that comes next after the point AT (its in-point later than AT), or with
// BACKWARDS the one before (its in-point earlier); past the last one the search starts again at
// the other end. -1 when none is left.
int NextUnsure(std::span<const TSub> subs, std::span<const UnsureMark> marks, Centis at, bool backwards);

}  // namespace tle
