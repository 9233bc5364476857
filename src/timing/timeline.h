#pragma once

#include <cstdint>
#include <vector>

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

}  // namespace tle
