#pragma once

#include <cstdint>
#include <vector>

#include "document/document.h"

namespace tle {

// One point (centisecond) of the map from the timeline to the subtitle covering it.
struct TWavSelect {
    bool Select = false;
    int32_t SubIndex = -1;
};

// The timeline index and the focus that the timing engine keeps.
struct Timeline {
    std::vector<TWavSelect> WavSelect;  // one entry per point of the media
    int CursorSub = -1;                 // the subtitle keys and clicks act on
    int SubsInMedia = 0;                // leading subtitles whose in-point lies inside the media
};

// Clears MAP and marks every subtitle's span TimeIn..TimeOut (both ends, clipped to the map) with
// its index; where spans overlap or touch, the later subtitle wins. Leaves the subtitles as they are.
void FillWavSelect(std::vector<TWavSelect>& map, const std::vector<TSub>& subs);

}  // namespace tle
