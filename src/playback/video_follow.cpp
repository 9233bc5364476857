#include "playback/video_follow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tle {
namespace {

void SeekTo(VideoPlayer& player, int64_t ms) {
    player.Seek(static_cast<double>(std::max<int64_t>(ms, 0)) / 1000.0);
}

// Stopped: a picture far off runs up from 200 ms before the cursor and stops on the cursor's frame.
void FollowStopped(VideoPlayer& player, int64_t playPos, int64_t f) {
    int64_t drift = VideoDrift(player, playPos);
    if (drift < -2 * f || drift > 300) {
        SeekTo(player, playPos - 200);
        player.Play();
    }
    if (VideoDrift(player, playPos) < f) player.Pause();
    drift = VideoDrift(player, playPos);
    if (drift > 2 * f) player.Play();
}

// How much faster the picture runs to make up a lag of one ms: 10 ms behind, 2 % faster.
constexpr double kCatchUpPerMs = 1.0 / 500;
constexpr double kMostCatchUp = 0.1;

// The speed that brings a playing picture back onto the sound: the frame on show covers the sound
// when it lags by 0 up to a frame, and as the position moves a frame at a time the lag runs through
// that whole range between two frames; only a lag beyond it is made up, a little faster or slower.
// The picture's clock and the sound's never run quite alike (a sound card's own crystal, or the
// silent driver's timer), and this keeps them together without the jolt of a seek.
double CatchUpSpeed(int64_t drift, int64_t f) {
    const int64_t beyond = drift > f ? drift - f : std::min<int64_t>(drift, 0);
    return 1 + std::clamp(static_cast<double>(beyond) * kCatchUpPerMs, -kMostCatchUp, kMostCatchUp);
}

constexpr int64_t kMostSeekLeadMs = 2000;

int64_t PlayerMs(const VideoPlayer& player) {
    return static_cast<int64_t>(std::llround(player.PositionSeconds() * 1000.0));
}

// A seek at normal speed has landed once its picture runs: the lag it landed with is what the next
// one aims further ahead (or less far). One whose picture never runs (the end of the film) is given
// up after a second.
void WatchLanding(const VideoPlayer& player, PictureFollow& follow, int64_t playPos) {
    if (!follow.Landing) return;
    if (PlayerMs(player) != follow.LandingFromMs) {
        follow.Landing = false;
        follow.SeekLeadMs =
            std::clamp<int64_t>(follow.SeekLeadMs + VideoDrift(player, playPos), 0, kMostSeekLeadMs);
    } else if (playPos - follow.LandingSoundMs > 1000 + follow.SeekLeadMs) {
        follow.Landing = false;
    }
}

// Normal speed: a picture far off is sought, aimed where the sound will be once it runs; one more
// than 80 ms ahead waits for the sound; one a little off runs a little faster or slower until it is
// back. While a seek has not landed its picture stands still, and nothing is decided from that.
void FollowNormal(VideoPlayer& player, PictureFollow& follow, int64_t playPos, int64_t f) {
    WatchLanding(player, follow, playPos);
    const int64_t drift = VideoDrift(player, playPos);
    if (!follow.Landing && (drift > 2 * f || drift < -5 * f)) {
        SeekTo(player, playPos + follow.SeekLeadMs);
        follow.Landing = true;
        follow.LandingFromMs = PlayerMs(player);
        follow.LandingSoundMs = playPos;
        player.SetSpeed(1);
    }
    player.Play();
    if (follow.Landing) return;
    const int64_t now = VideoDrift(player, playPos);
    if (now < -80) {
        player.Pause();
        return;
    }
    player.SetSpeed(CatchUpSpeed(now, f));
}

void FollowSlow(VideoPlayer& player, int64_t playPos, int64_t f) {
    if (VideoDrift(player, playPos) < -f) player.Pause();
    if (VideoDrift(player, playPos) > static_cast<int64_t>(-0.7 * static_cast<double>(f))) player.Play();
    const int64_t drift = VideoDrift(player, playPos);
    if (drift > 4 * f || drift < -8 * f) {
        SeekTo(player, playPos);
        player.Play();
    }
}

// Fast or backwards: stills, renewed when the sound has moved further than a wide picture can follow.
void FollowFast(VideoPlayer& player, int64_t playPos, double rate, int64_t f, int videoSourceWidth) {
    const double reach = videoSourceWidth / 2 + std::abs(rate) * static_cast<double>(f) * 8;
    if (static_cast<double>(std::abs(VideoDrift(player, playPos))) > reach) {
        SeekTo(player, playPos);
        player.Play();
    }
    player.Pause();
}

}  // namespace

int64_t VideoDrift(const VideoPlayer& player, int64_t playPos) {
    return static_cast<int64_t>(static_cast<double>(playPos) - player.PositionSeconds() * 1000.0);
}

void FollowVideo(VideoPlayer& player, PictureFollow& follow, int64_t playPos, double playRate, int frameTime,
                 int videoSourceWidth) {
    const int64_t f = frameTime;
    if (playRate != 1) {
        player.SetSpeed(1);
        follow.Landing = false;
    }
    if (playRate == 0) {
        FollowStopped(player, playPos, f);
    } else if (playRate == 1) {
        FollowNormal(player, follow, playPos, f);
    } else if (playRate > 0 && playRate < 1) {
        FollowSlow(player, playPos, f);
    } else {
        FollowFast(player, playPos, playRate, f, videoSourceWidth);
    }
}

}  // namespace tle
