#pragma once

#include <cstdint>
#include <vector>

#include "document/document.h"
#include "document/shot_list.h"

namespace tle {

// How in- and out-points follow the picture. The editor keeps it in step with the settings.
struct ShotSnapSettings {
    bool SnapToShots = true;     // "吸附镜头切换"
    int ZoneFrames = 12;         // a point this many frames or fewer from a shot change snaps to it
    int OutGapFrames = 2;        // frames left empty between an out-point and the next shot
    bool AlignToFrames = false;  // "对齐到帧"
};

// Frames are counted from the start of the film at a constant rate: frame K begins at K x FrameMs.

// The first frame shown by a subtitle beginning at POINT (centiseconds): the first frame beginning
// at or after it. FRAMEMS must be above 0.
int64_t FirstFrameShown(Centis point, double frameMs);
// The latest centisecond time at or before the start of frame FRAME: as an in-point, FRAME is the
// first frame shown; as an out-point, FRAME - 1 is the last one shown.
Centis FrameBoundaryPoint(int64_t frame, double frameMs);
// The frame that begins nearest to the ms time MS (how a listed shot change names its frame).
int64_t FrameAt(int64_t ms, double frameMs);

// Which end of a subtitle is being placed.
enum class SubtitleEnd { In, Out };

// A point the speech magnets have placed, with what the shot-change rule needs to know about it.
struct PointToPlace {
    SubtitleEnd End = SubtitleEnd::In;
    Centis Point = 0;        // where the magnets put it
    Centis OtherEnd = -1;    // the subtitle's other end; -1 when there is none yet
    Centis MinDuration = 0;  // a snap never makes the subtitle shorter than this (unless it grows)
    bool ShiftHeld = false;  // Shift: no snapping to shot changes (frame alignment still applies)
};

// The point after the picture has had its say: an in-point within the zone of a shot change lands
// on the shot's first frame; an out-point within the zone before a shot change lands the gap's
// frames before it, and one within the zone after it is drawn back there too. Of several shot
// changes within the zone the nearest that keeps the minimum duration wins; a snap that would
// shorten the subtitle below the minimum duration does not happen. A point that does not snap is
// aligned to its frame when AlignToFrames is on. Without frames (no picture) the point stays.
Centis SnapToShotChanges(const ShotChanges& shots, const ShotSnapSettings& settings,
                         const PointToPlace& place);

}  // namespace tle
