#pragma once

#include <cstdint>
#include <string>

#include "input/input_events.h"
#include "platform/video_player.h"
#include "playback/playback_state.h"
#include "timing/timing_engine.h"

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

// The player's mouse buttons.
// A click on the picture edits at the play cursor: with no subtitle in focus it moves the nearest one
// here, else the left button cuts the in-point and the right the out-point. Counts the click.
void WMPonClick(TimingEngine& engine, int cursorSub, int64_t playPos, PointerButton button,
                int64_t& clickCount);

// While Scroll Lock is on the window caption shows where the pointer, the picture and the sound are.
struct VideoStatus {
    int MouseX = 0;
    int MouseY = 0;
    int MediaSeconds = 0;
    int FrameTime = 0;
    int64_t PlayerMs = 0;  // the player's position
    int64_t PlayPos = 0;
};
std::string ScrollLockCaption(const VideoStatus& status);

}  // namespace tle
