#include "playback/video_follow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "input/picture_click.h"
#include "playback/playback_rig.h"
#include "playback/progress_bar.h"
#include "playback/video_status.h"

namespace tle {
namespace {

using test::FakeClock;
using test::RecordingPlayer;

TEST(FollowVideo, EachRateCaseDecidesBySeekPlayAndPause) {
    struct Case {
        const char* what;
        double rate;
        int64_t drift;  // the picture lags the cursor at 10 s by this much
        int width;
        const char* want;
    };
    const Case cases[] = {
        {"stopped, on the cursor's frame", 0, 0, 0, "pause"},
        {"stopped, within two frames", 0, 50, 0, ""},
        {"stopped, 100 ms behind: runs up", 0, 100, 0, "play"},
        {"stopped, far behind: runs up from 200 ms before", 0, 400, 0, "seek 9800, play, play"},
        {"stopped, ahead: runs up from 200 ms before", 0, -100, 0, "seek 9800, play, play"},
        {"normal, in step", 1, 0, 0, "play"},
        {"normal, on the frame before the next", 1, 41, 0, "play"},
        {"normal, 10 ms past a frame behind: a little faster", 1, 51, 0, "play, speed 1.020"},
        {"normal, 20 ms ahead: a little slower", 1, -20, 0, "play, speed 0.960"},
        {"normal, ahead by most of the wait: at most a tenth slower", 1, -79, 0, "play, speed 0.900"},
        {"normal, lagging three frames", 1, 100, 0, "seek 10000, play"},
        {"normal, 90 ms ahead: waits for the sound", 1, -90, 0, "play, pause"},
        {"normal, far ahead", 1, -250, 0, "seek 10000, play"},
        {"slow, a frame ahead: waits", 0.5, -50, 0, "pause"},
        {"slow, in step", 0.5, 0, 0, "play"},
        {"slow, far behind", 0.5, 200, 0, "play, seek 10000, play"},
        {"fast, near enough: a still", 2, 500, 0, "pause"},
        {"fast, too far: a new still", 2, 700, 0, "seek 10000, play, pause"},
        {"backwards, a wide picture follows less often", -1, -600, 640, "pause"},
        {"backwards, too far", -1, -700, 640, "seek 10000, play, pause"},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        RecordingPlayer player(clock);
        player.Place(static_cast<double>(10000 - c.drift));
        PictureFollow follow;
        FollowVideo(player, follow, 10000, c.rate, 41, c.width);
        EXPECT_EQ(player.Log(), c.want) << c.what;
    }
}

TEST(FollowVideo, StoppedThePictureRunsUpToTheCursorAndStopsOnItsFrame) {
    FakeClock clock;
    RecordingPlayer player(clock);
    player.Place(9900);
    PictureFollow follow;
    for (int tick = 0; tick < 20; ++tick) {
        FollowVideo(player, follow, 10000, 0, 41, 640);
        clock.Advance(20);
    }
    EXPECT_FALSE(player.playing);
    const int64_t drift = VideoDrift(player, 10000);
    EXPECT_GE(drift, 0);
    EXPECT_LT(drift, 41);
}

// The sound's clock and the picture's never run quite alike; at normal speed the picture keeps to
// the sound by running a little faster or slower, never by a seek that would jolt it.
TEST(FollowVideo, AtNormalSpeedThePictureKeepsToASoundClockThatRunsFastOrSlow) {
    for (const double soundRate : {1.01, 0.99}) {
        FakeClock clock;
        RecordingPlayer player(clock);
        player.Place(10000);
        double sound = 10000;
        int64_t least = 0;
        int64_t most = 0;
        PictureFollow follow;
        for (int tick = 0; tick < 3000; ++tick) {  // a minute
            FollowVideo(player, follow, static_cast<int64_t>(sound), 1, 41, 640);
            clock.Advance(20);
            sound += 20 * soundRate;
            const int64_t drift = VideoDrift(player, static_cast<int64_t>(sound));
            least = std::min(least, drift);
            most = std::max(most, drift);
        }
        EXPECT_EQ(player.Log().find("seek"), std::string::npos) << soundRate << ": " << player.Log();
        EXPECT_GE(least, -5) << soundRate;
        EXPECT_LE(most, 41 + 5) << soundRate;
        EXPECT_TRUE(player.playing) << soundRate;
    }
}

// On a slow machine a seek takes longer than the lag that calls for one; aimed at the cursor, each
// would land too far behind and call for the next. The first teaches how far ahead to aim.
TEST(FollowVideo, AtNormalSpeedASlowSeekIsAimedAheadAndDoesNotCallForAnother) {
    for (const int64_t latency : {0, 200, 600}) {
        FakeClock clock;
        RecordingPlayer player(clock);
        player.seekLatencyMs = latency;
        player.Place(5000);  // far behind the sound
        int64_t sound = 10000;
        PictureFollow follow;
        int64_t last = 0;
        for (int tick = 0; tick < 500; ++tick) {  // ten seconds
            FollowVideo(player, follow, sound, 1, 41, 640);
            clock.Advance(20);
            sound += 20;
            if (tick >= 400) last = std::max(last, std::abs(VideoDrift(player, sound)));
        }
        size_t seeks = 0;
        for (const std::string& e : player.log)
            seeks += e.rfind("seek", 0) == 0;
        EXPECT_LE(seeks, 2U) << latency << ": " << player.Log();
        EXPECT_LE(last, 41) << latency;
    }
}

TEST(WMPonClick, AClickOnThePictureEditsAtThePlayCursor) {
    test::TimingRig rig;
    rig.SetSubs({{100, 300}, {500, 700}});
    rig.timeline.CursorSub = 0;
    int64_t clicks = 0;
    // Halves go to the even neighbour: 150.5 gives 150, 151.5 gives 152.
    WMPonClick(rig.engine, 0, 1505, PointerButton::Left, clicks);
    WMPonClick(rig.engine, 0, 2515, PointerButton::Right, clicks);
    EXPECT_EQ(rig.Spans()[0], (std::pair<Centis, Centis>{150, 252}));
    // With nothing in focus, or the middle button, the next subtitle is pulled to the cursor.
    rig.place.PlayPos = 4000;
    WMPonClick(rig.engine, -1, 4000, PointerButton::Left, clicks);
    EXPECT_EQ(rig.Spans()[1].first, 400);
    EXPECT_EQ(clicks, 3);
}

TEST(VideoStatusLine, ShowsThePointerThePictureAndTheDrift) {
    VideoStatus s{10, 20, 3725, 41, 5000, 5123};
    EXPECT_EQ(ScrollLockCaption(s), "x10 y20 片长1:2:5 帧长41 现在5000 目标5123 偏差123");
    s.PlayPos = 4993;
    EXPECT_EQ(ScrollLockCaption(s), "x10 y20 片长1:2:5 帧长41 现在5000 目标4993 偏差  7-");
    s.PlayPos = 17345;
    EXPECT_EQ(ScrollLockCaption(s).substr(ScrollLockCaption(s).size() - 3), "345");
}

TEST(ProgressBar, PlacesThePlayedPartAndTurnsPressesIntoJumps) {
    ProgressBarSizes bar;
    bar.PanelWidth = 652;         // a track of 600 pixels
    const Centis length = 60000;  // 10 minutes
    ProgressBarPlace p = PanelPlayPostResize(bar, length, 300000);
    EXPECT_EQ(p.TrackWidth, 600);
    EXPECT_EQ(p.PlayedWidth, 300);
    EXPECT_EQ(p.MarkerLeft, 26 + 300 - 7);
    EXPECT_EQ(PanelPlayPostResize(bar, length, 900000).PlayedWidth, 600);  // past the end
    EXPECT_EQ(PanelPlayPostResize(bar, 0, 0).PlayedWidth, 0);              // no length yet

    struct Case {
        int x;
        int64_t press;
        int64_t drag;
    };
    const Case cases[] = {
        {326, 300000, 300000},  // the middle
        {100, 74000, 74000},    //
        {700, 600000, -1},      // beyond the track: its end; a drag there does nothing
        {10, -16000, -1},       // on the left cap: below 0, which the jump takes as 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressPressTarget(bar, length, c.x, p), c.press) << c.x;
        EXPECT_EQ(ProgressDragTarget(bar, length, c.x, p), c.drag) << c.x;
    }
    EXPECT_EQ(ProgressRightCapTarget(length), 595000);
    // A long film: no overflow in the drag's arithmetic.
    EXPECT_EQ(ProgressDragTarget(bar, 2'000'000'000, 626, p), 20'000'000'000);
}

}  // namespace
}  // namespace tle
