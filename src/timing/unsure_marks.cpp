/*
 * Remembers the times at which doubtful lines were placed and tells later whether a line still has
 * exactly those times. MarksFor builds a list parallel to the subtitles; CountUnsure and
 * NextUnsure both ask StillUnsure, so counting and stepping agree. Nothing is cleared after an
 * edit: a changed time simply stops matching.
 */
#include "timing/unsure_marks.h"

namespace tle {

std::vector<UnsureMark> MarksFor(const std::vector<TSub>& subs, const std::vector<size_t>& unsure) {
    std::vector<UnsureMark> marks(subs.size());
    for (size_t k : unsure)
        if (k < subs.size()) marks[k] = {subs[k].TimeIn, subs[k].TimeOut};
    return marks;
}

bool StillUnsure(std::span<const TSub> subs, std::span<const UnsureMark> marks, size_t k) {
    // Marks pair with subtitles by index alone, so once the lengths differ no line counts as
    // unsure.
    if (marks.size() != subs.size() || k >= subs.size()) return false;
    const UnsureMark& m = marks[k];
    return m.In >= 0 && subs[k].TimeIn == m.In && subs[k].TimeOut == m.Out;
}

size_t CountUnsure(std::span<const TSub> subs, std::span<const UnsureMark> marks) {
    size_t n = 0;
    for (size_t k = 0; k < subs.size(); ++k)
        n += StillUnsure(subs, marks, k) ? 1 : 0;
    return n;
}

int NextUnsure(std::span<const TSub> subs, std::span<const UnsureMark> marks, Centis at, bool backwards) {
    // The nearest one beyond AT in the asked direction, else the furthest one back at the other end.
    int best = -1, wrap = -1;
    for (size_t k = 0; k < subs.size(); ++k) {
        if (!StillUnsure(subs, marks, k)) continue;
        const Centis in = subs[k].TimeIn;
        const int i = static_cast<int>(k);
        // A line exactly at AT is not ahead: with in-points 100, 200, 300, forwards from 200 gives
        // 300, and from 300 wraps to 100.
        const bool ahead = backwards ? in < at : in > at;
        if (ahead) {
            const bool nearer =
                best < 0 || (backwards ? in > subs[size_t(best)].TimeIn : in < subs[size_t(best)].TimeIn);
            if (nearer) best = i;
        } else {
            const bool further =
                wrap < 0 || (backwards ? in > subs[size_t(wrap)].TimeIn : in < subs[size_t(wrap)].TimeIn);
            if (further) wrap = i;
        }
    }
    return best >= 0 ? best : wrap;
}

}  // namespace tle
