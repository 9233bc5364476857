/*
 * Maintains the map that tells which subtitle covers a point. A full fill repaints the whole map,
 * while a refill repaints a clipped range from the same list in the same order, so both agree on
 * who wins an overlap. The clamp shortens a subtitle first and then refills the points it gave up.
 */
#include "timing/timeline.h"

#include <algorithm>
#include <filesystem>

namespace tle {

bool operator==(const TWavSelect& a, const TWavSelect& b) {
    return a.Select == b.Select && a.SubIndex == b.SubIndex;
}

void FillWavSelect(std::vector<TWavSelect>& map, const std::vector<TSub>& subs) {
    std::fill(map.begin(), map.end(), TWavSelect{});
    const int64_t last = static_cast<int64_t>(map.size()) - 1;
    for (size_t i = 0; i < subs.size(); ++i) {
        const int64_t from = std::max<int64_t>(subs[i].TimeIn, 0);
        const int64_t to = std::min<int64_t>(subs[i].TimeOut, last);
        for (int64_t p = from; p <= to; ++p)
            map[static_cast<size_t>(p)] = {true, static_cast<int32_t>(i)};
    }
}

void FillWavSelectForMedia(std::vector<TWavSelect>& map, const std::vector<TSub>& subs,
                           const std::string& wsFileName) {
    // A larger waveform summary file is not ours and must not size the map beyond memory.
    constexpr uintmax_t kLatestPoint = 36'000'000;
    std::error_code ec;
    const uintmax_t bytes = std::filesystem::file_size(wsFileName, ec);
    // The 1000 points come on top of the cap: 20000 bytes give 10000 + 1000. EC is tested because
    // file_size returns a huge value on failure.
    const uintmax_t points = std::min<uintmax_t>(ec ? 0 : bytes / 2, kLatestPoint) + 1000;
    map.assign(static_cast<size_t>(points), TWavSelect{});
    FillWavSelect(map, subs);
}

void RefillWavSelect(std::vector<TWavSelect>& map, const std::vector<TSub>& subs, int64_t from, int64_t to) {
    from = std::max<int64_t>(from, 0);
    to = std::min<int64_t>(to, static_cast<int64_t>(map.size()) - 1);
    // An empty range has to leave here, or the fill below would get its end before its start.
    if (to < from) return;
    std::fill(map.begin() + from, map.begin() + to + 1, TWavSelect{});
    for (size_t i = 0; i < subs.size(); ++i) {
        const int64_t a = std::max<int64_t>(subs[i].TimeIn, from);
        const int64_t b = std::min<int64_t>(subs[i].TimeOut, to);
        for (int64_t p = a; p <= b; ++p)
            map[static_cast<size_t>(p)] = {true, static_cast<int32_t>(i)};
    }
}

void ClampToMediaEnd(Timeline& timeline, std::vector<TSub>& subs, Centis mediaLength) {
    for (size_t i = subs.size(); i-- > 0;) {
        if (subs[i].TimeIn >= mediaLength - 100) continue;
        timeline.SubsInMedia = static_cast<int>(i) + 1;
        const Centis old = subs[i].TimeOut;
        subs[i].TimeOut = std::min(old, mediaLength);
        // Refilled rather than cleared, since a later subtitle skipped above may cover these
        // points. With MEDIALENGTH 10000, an out-point of 10050 becomes 10000 and 10001..10050 are
        // repainted.
        if (subs[i].TimeOut != old) RefillWavSelect(timeline.WavSelect, subs, subs[i].TimeOut + 1, old);
        return;
    }
}

}  // namespace tle
