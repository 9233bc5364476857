/*
 * Works out the previous, current and next stretch around the play cursor. Subtitle times and wave
 * points count in hundredths of a second, while the cursor and the resulting regions are in
 * milliseconds, so values are scaled by 10 on the way in and out. ComputePlayRegions handles a
 * cursor past the last subtitle first, then tries head and tail pieces if that mode is on, and
 * falls back to whole spans when those yield nothing.
 */
#include "playback/play_regions.h"

#include <algorithm>
#include <cstdlib>

#include "playback/wave_map.h"

namespace tle {
namespace {

struct Region {
    int64_t Start = 0;
    int64_t End = 0;
};

// The pieces of one subtitle, in ms.
class Pieces {
public:
    // Keeps a reference to the input, which must outlive this object.
    explicit Pieces(const RegionInput& in) : m_in(in) {}
    const TSub& Sub(int i) const { return m_in.Subs[static_cast<size_t>(i)]; }
    int64_t In(int i) const { return int64_t{Sub(i).TimeIn} * 10; }
    int64_t Out(int i) const { return int64_t{Sub(i).TimeOut} * 10; }
    Region Head(int i) const { return {In(i), In(i) + m_in.HeadTailLength}; }
    Region Tail(int i) const { return {Out(i) - m_in.HeadTailLength, Out(i)}; }
    Region Whole(int i) const { return {In(i), Out(i)}; }
    // Strictly more than two pieces long, so head and tail never overlap: with 1500 ms pieces a
    // span must exceed 3000 ms.
    bool Long(int i) const { return Out(i) - In(i) > 2 * int64_t{m_in.HeadTailLength}; }

private:
    const RegionInput& m_in;
};

PlayRegions Make(Region prev, Region cur, Region next) {
    return {prev.Start, prev.End, cur.Start, cur.End, next.Start, next.End};
}

// The subtitle covering point H of the wave, -1 when none does.
int Covering(const RegionInput& in, int64_t h) {
    const int sub = CoveringIn(in.WavSelect, h);
    // An index beyond the subtitle list counts as uncovered, so callers can index with any
    // non-negative result.
    return sub < static_cast<int>(in.Subs.size()) ? sub : -1;
}

int Count(const RegionInput& in) {
    return static_cast<int>(in.Subs.size());
}

// The highest subtitle whose out-point still lies inside the wave; the highest of all when none does.
int LastInWave(const RegionInput& in, int64_t lastPoint) {
    for (int i = Count(in) - 1; i >= 0; --i)
        if (in.Subs[static_cast<size_t>(i)].TimeOut <= lastPoint) return i;
    // Still a valid index, as the caller has already turned away an empty list.
    return Count(in) - 1;
}

// Going forward from an uncovered point: the first span that starts at or after it.
std::optional<int> NextSpan(const RegionInput& in, int64_t h, int last) {
    for (int j = 0; j <= last; ++j) {
        const TSub& s = in.Subs[static_cast<size_t>(j)];
        // The second test passes over a span of no length sitting exactly at the point.
        if (h <= s.TimeIn && h < s.TimeOut) return j;
    }
    return std::nullopt;
}

// Going backwards: the span that ended before the point, searched down from the current subtitle.
std::optional<int> PrevSpan(const RegionInput& in, int64_t h) {
    const int from = std::min(std::max(in.SubCurr, 0), Count(in) - 1);
    for (int j = from; j >= 0; --j) {
        const TSub& s = in.Subs[static_cast<size_t>(j)];
        if (s.TimeIn < h && s.TimeOut <= h) return j;
    }
    return std::nullopt;
}

std::optional<PlayRegions> HeadTailRegions(const RegionInput& in, const Pieces& p, int64_t h, int last) {
    const int m = Covering(in, h);
    if (m >= 0 && m < Count(in)) {
        // A short span has no separate pieces; the empty result makes the caller use whole spans.
        if (!p.Long(m)) return std::nullopt;
        // The nearer end decides which piece is current. For a span of 1000 to 1500 with 1500 ms
        // pieces, point 1100 is 100 from the start and 400 from the end, so the head, 10000 to
        // 11500 ms, is current and the tail, 13500 to 15000 ms, is next.
        if (std::abs(h - in.Subs[static_cast<size_t>(m)].TimeIn) <
            std::abs(h - in.Subs[static_cast<size_t>(m)].TimeOut)) {
            return Make(m == 0 ? p.Head(0) : p.Tail(m - 1), p.Head(m), p.Tail(m));
        }
        const Region next = m == in.SubsInMedia - 1 ? p.Tail(m) : p.Head(std::min(m + 1, last));
        return Make(p.Head(m), p.Tail(m), next);
    }
    // In a gap, backward play meets the earlier span's tail first, forward play the later span's
    // head.
    if (in.PlayRate < 0) {
        const int j = PrevSpan(in, h).value_or(0);
        if (p.Long(j)) return Make(p.Head(j), p.Tail(j), p.Head(std::min(j + 1, last)));
        return std::nullopt;
    }
    const int j = NextSpan(in, h, last).value_or(last);
    if (p.Long(j)) return Make(p.Tail(std::max(j - 1, 0)), p.Head(j), p.Tail(j));
    return std::nullopt;
}

PlayRegions WholeRegions(const RegionInput& in, const Pieces& p, int64_t h, int last) {
    int a = Covering(in, h);
    if (a < 0) a = (in.PlayRate >= 0 ? NextSpan(in, h, last) : PrevSpan(in, h)).value_or(0);
    a = std::clamp(a, 0, last);
    // At either end of the list the missing neighbour is replaced by the span itself.
    return Make(p.Whole(std::max(a - 1, 0)), p.Whole(a), p.Whole(std::min(a + 1, last)));
}

}  // namespace

std::optional<PlayRegions> ComputePlayRegions(const RegionInput& in) {
    const int64_t lastPoint = static_cast<int64_t>(in.WavSelect.size()) - 1;
    if (in.Subs.empty() || lastPoint < in.Subs.front().TimeIn) return std::nullopt;
    const Pieces p(in);
    const int last = LastInWave(in, lastPoint);
    // Past the last subtitle the regions stay on it, so nothing pulls the cursor anywhere.
    if (in.PlayPos / 10 > in.Subs[static_cast<size_t>(last)].TimeOut) {
        if (in.HeadTailOnly || p.Long(last)) return Make(p.Head(last), p.Tail(last), p.Tail(last));
        return Make(p.Whole(std::max(last - 1, 0)), p.Whole(last), p.Whole(last));
    }
    // Keeps the point a valid index into the wave.
    const int64_t h = std::clamp<int64_t>(in.PlayPos / 10, 0, lastPoint);
    if (in.HeadTailOnly) {
        if (auto pieces = HeadTailRegions(in, p, h, last)) return pieces;
    }
    return WholeRegions(in, p, h, last);
}

bool DefaultRegionsApply(std::span<const TSub> subs, std::span<const TWavSelect> wavSelect) {
    const int64_t lastPoint = static_cast<int64_t>(wavSelect.size()) - 1;
    return subs.empty() || lastPoint < subs.front().TimeOut;
}

PlayRegions DefaultPlayRegions(int64_t playPos, int64_t lastPointMs) {
    PlayRegions r;
    // With the cursor at 2000 ms in a 60000 ms wave this gives 0 to 500, 1750 to 2250 and 7000 to
    // 7500.
    r.PrevStart = std::max<int64_t>(playPos - 5000, 0);
    r.PrevEnd = std::min(lastPointMs, r.PrevStart + 500);
    r.CurStart = std::max<int64_t>(playPos - 250, 0);
    r.CurEnd = std::min(lastPointMs, playPos + 250);
    r.NextStart = std::min(lastPointMs, playPos + 5000);
    r.NextEnd = std::min(lastPointMs, playPos + 5500);
    return r;
}

}  // namespace tle
