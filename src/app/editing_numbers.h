#pragma once

#include <cstdint>
#include <vector>

#include "document/document.h"

namespace tle {

// Autosave interval from how long the load took: quick loads save often, slow ones rarely.
// 0 or 1 s gives 100 ms, 5 s gives 800 ms, 8 s or more 6400 ms.
int AutosaveIntervalMs(int64_t elapsedSeconds);

// Whole seconds between two whole-second clock readings, as the load timer counts them.
int64_t ElapsedSeconds(int64_t startMs, int64_t endMs);

// The video frame time in ms from the encoded rate (0 when the file gives none), taken as whole
// frames per second: 1000 div (rate + 1), 8..41.
int FrameTimeFor(double framesPerSecond);

// The pointer timer runs at half a frame, 10..49 ms.
int MouseTimerInterval(int frameTimeMs);

// A media must last longer, in seconds, than the screen is wide in hundreds of pixels.
bool MediaTooShort(int mediaSeconds, int screenWidth);

// Where the play cursor starts, in centiseconds: at the current subtitle's in-point within the
// media; a subtitle still parked has no place of its own yet, so the work resumes at the out-point
// of the last timed subtitle before it, or at the start.
Centis FirstPlayPoint(const std::vector<TSub>& subs, int subCurr, Centis mediaLength);

}  // namespace tle
