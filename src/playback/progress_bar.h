#pragma once

#include <cstdint>

#include "document/document.h"

namespace tle {

// The progress bar along the bottom: a left cap, the track, the played part drawn over the track
// from the left cap, a marker, and a right cap.
struct ProgressBarSizes {
    int PanelWidth = 0;  // PanelPlayPost, the window's client width
    int LeftCapWidth = 26;
    int RightCapWidth = 26;
    int MarkerWidth = 14;
    int TrackWidth() const { return PanelWidth - LeftCapWidth - RightCapWidth; }
    int RightCapLeft() const { return PanelWidth - RightCapWidth; }
};

struct ProgressBarPlace {
    int TrackWidth = 0;   // ImagePPR
    int PlayedWidth = 0;  // ImagePPL
    int MarkerLeft = 0;   // ImagePPP
    bool operator==(const ProgressBarPlace&) const = default;
};

// Places the played part and the marker for the cursor at PLAYPOS ms of a media of MEDIALENGTH cs
// (PanelPlayPostResize); a cursor past the end shows at the end.
ProgressBarPlace PanelPlayPostResize(const ProgressBarSizes& bar, Centis mediaLength, int64_t playPos);

// Where a press at X on the track, the played part or the marker jumps to, in ms; a press beyond the
// track's end counts as its end. PLACE also follows the pointer at once.
int64_t ProgressPressTarget(const ProgressBarSizes& bar, Centis mediaLength, int x, ProgressBarPlace& place);
// A move at X while the button is held on the bar: the jump target in ms, or -1 when X lies outside
// the track.
int64_t ProgressDragTarget(const ProgressBarSizes& bar, Centis mediaLength, int x, ProgressBarPlace& place);
// The caps: the start, and five seconds before the end.
int64_t ProgressLeftCapTarget();
int64_t ProgressRightCapTarget(Centis mediaLength);

}  // namespace tle
