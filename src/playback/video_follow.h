#pragma once

#include <cstdint>

#include "platform/video_player.h"
#include "playback/playback_state.h"

namespace tle {

// How far the picture lags behind the sound, in ms (negative when it runs ahead).
int64_t VideoDrift(const VideoPlayer& player, int64_t playPos);

// One tick of the picture following the sound, by PLAYRATE: stopped it runs up to the cursor's frame
// and stops there; at normal speed it plays, seeking when it drifts far, waiting when it runs well
// ahead, and running a little faster or slower while it is a little off;
// slowly it plays and pauses by turns; faster or backwards it shows stills renewed whenever the sound
// has moved far enough. FRAMETIME (ms) is the unit of every tolerance. FOLLOW carries what the ticks
// learn of the player from one to the next.
void FollowVideo(VideoPlayer& player, PictureFollow& follow, int64_t playPos, double playRate, int frameTime,
                 int videoSourceWidth);

}  // namespace tle
