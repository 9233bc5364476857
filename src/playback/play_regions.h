#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "document/document.h"
#include "playback/playback_state.h"
#include "timing/timeline.h"

namespace tle {

// Head and tail pieces last (position + 1) half-seconds of the head-and-tail slider: 500..3000 ms.
constexpr int HeadTailLength(int loopTimePosition) {
    return loopTimePosition * 500 + 500;
}

// Everything the play regions are computed from.
struct RegionInput {
    std::span<const TSub> Subs;
    std::span<const TWavSelect> WavSelect;
    int SubsInMedia = 0;
    int SubCurr = 0;
    int64_t PlayPos = 0;  // ms
    double PlayRate = 1.0;
    bool HeadTailOnly = false;
    int HeadTailLength = 1500;  // ms
};

// The regions around the play cursor (RefreshEdge): the span under or next to it in the direction of
// play and its neighbours, or in head-and-tail mode the pieces of long spans. Nothing when there are
// no subtitles or the wave ends before the first of them: the regions stay as they are.
std::optional<PlayRegions> ComputePlayRegions(const RegionInput& in);

// Without subtitles in the wave, a small stretch around the cursor stands in for the regions, so the
// cursor moves freely; W is the wave's last point in ms.
bool DefaultRegionsApply(std::span<const TSub> subs, std::span<const TWavSelect> wavSelect);
PlayRegions DefaultPlayRegions(int64_t playPos, int64_t lastPointMs);

}  // namespace tle
