#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/document.h"

namespace tle {

// One point (centisecond) of the map from the timeline to the subtitle covering it.
struct TWavSelect {
    bool Select = false;
    int32_t SubIndex = -1;
};

bool operator==(const TWavSelect& a, const TWavSelect& b);

// Where one subtitle sits on the tolerance chart and how far its in-point lies from an in-magnet.
struct TTolerance {
    double Sit = 0;    // place in the media, 0 to about 1
    int SitPixel = 0;  // column of the chart
    int8_t Toler = 0;  // scaled signed distance to the nearest strong in-magnet, -50..50
};

// The timeline index and the focus that the timing engine keeps.
struct Timeline {
    std::vector<TWavSelect> WavSelect;   // one entry per point of the media
    int CursorSub = -1;                  // the subtitle keys and clicks act on
    int SubsInMedia = 0;                 // leading subtitles whose in-point lies inside the media
    std::vector<TTolerance> Tolerances;  // one per subtitle, in the order of Subs
};

// Clears MAP and marks every subtitle's span TimeIn..TimeOut (both ends, clipped to the map) with
// its index; where spans overlap or touch, the later subtitle wins. Leaves the subtitles as they are.
void FillWavSelect(std::vector<TWavSelect>& map, const std::vector<TSub>& subs);

// The map a load leaves: one point per summary pair of WSFILENAME (a missing file counts as empty),
// 1000 more for subtitles just past the sound's end, at most 100 hours; every subtitle marked.
void FillWavSelectForMedia(std::vector<TWavSelect>& map, const std::vector<TSub>& subs,
                           const std::string& wsFileName);

// Brings the points FROM..TO (clipped to the map) to what FillWavSelect would give them, without
// touching the rest of the map: single edits repair only the stretch they changed.
void RefillWavSelect(std::vector<TWavSelect>& map, const std::vector<TSub>& subs, int64_t from, int64_t to);

// True when point P lies inside the map and a subtitle covers it.
inline bool IsCovered(const std::vector<TWavSelect>& map, int64_t p) {
    return p >= 0 && p < static_cast<int64_t>(map.size()) && map[static_cast<size_t>(p)].Select;
}

// The subtitle covering point P, -1 when none does or P lies outside the map.
inline int CoveringSub(const std::vector<TWavSelect>& map, int64_t p) {
    return IsCovered(map, p) ? map[static_cast<size_t>(p)].SubIndex : -1;
}

// Runs after edits that may leave subtitles past the media's end: the last subtitle starting more than
// a second before MEDIALENGTH ends at MEDIALENGTH at the latest and sets SubsInMedia. Keeps the map
// in step when it shortens that subtitle.
void ClampToMediaEnd(Timeline& timeline, std::vector<TSub>& subs, Centis mediaLength);

}  // namespace tle
