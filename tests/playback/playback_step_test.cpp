#include <gtest/gtest.h>

#include <algorithm>

#include "playback/playback_rig.h"

namespace tle {
namespace {

using test::PlaybackRig;

// Play at RATE from AT ms of a 100 s film with no subtitles, so no play region moves the cursor; the
// previous tick was just now and the sound runs from AT.
void StartAt(PlaybackRig& rig, double rate, bool sing, int64_t at = 10000) {
    rig.settings.Sing = sing;
    rig.playback.PlayRate = rate;
    rig.playback.LastStepMs = rig.clock.now;
    rig.PlayPos() = at;
    rig.sound.SetPositionMs(at);
    rig.sound.SetFrequency(sing ? std::abs(rate) * 48000 : 48000);
    rig.sound.Start();
}

TEST(PlaybackStep, TheCursorMovesAtTheRateInRealTimeWhateverTheTimer) {
    struct Case {
        double rate;
        bool sing;
        double wantFrequency;
    };
    const Case cases[] = {
        {1, true, 48000},      // what is heard
        {1, false, 48000},     // normal speed is the same in both modes
        {2, true, 96000},      // pitch mode forward: heard at twice the frequency
        {0.5, true, 24000},    //
        {-1, true, 48000},     // backwards the cursor is stepped by the time that passed
        {-0.5, true, 24000},   //
        {0.5, false, 48000},   // jump mode: the sound keeps its own pitch
        {0.48, false, 48000},  // parts of a millisecond add up
        {-2, false, 48000},    //
        {3, false, 48000},     //
    };
    for (const Case& c : cases) {
        for (const int tickMs : {8, 20, 25, 40}) {
            PlaybackRig rig;
            StartAt(rig, c.rate, c.sing);
            rig.Run(1000, tickMs);
            const auto want = static_cast<int64_t>(10000 + c.rate * 1000);
            EXPECT_NEAR(rig.PlayPos(), want, 1)
                << "rate " << c.rate << (c.sing ? " pitch" : " jump") << ", " << tickMs << " ms ticks";
            EXPECT_DOUBLE_EQ(rig.sound.Frequency(), c.wantFrequency) << "rate " << c.rate;
        }
    }
}

TEST(PlaybackStep, StoppedTheCursorAndTheSoundStand) {
    PlaybackRig rig;
    StartAt(rig, 0, true);
    rig.Run(500);
    EXPECT_EQ(rig.PlayPos(), 10000);
    EXPECT_FALSE(rig.sound.Playing());
}

TEST(PlaybackStep, AStallCountsAsAFewFramesAtMost) {
    PlaybackRig rig;
    StartAt(rig, -1, false);
    rig.clock.Advance(3000);
    rig.control.PlaybackStep(true);
    EXPECT_EQ(rig.PlayPos(), 10000 - 4 * 41);
}

TEST(PlaybackStep, BackwardsAndSlowlyTheSoundComesInForwardSnippetsAtTheMovingCursor) {
    for (const bool sing : {true, false}) {
        PlaybackRig rig;
        StartAt(rig, sing ? -1 : 0.3, sing);
        rig.sound.placed.clear();
        rig.Run(2000);
        const std::vector<int64_t>& at = rig.sound.placed;
        ASSERT_GT(at.size(), 5U) << sing;
        for (size_t i = 1; i < at.size(); ++i) {
            const int64_t moved = sing ? at[i - 1] - at[i] : at[i] - at[i - 1];
            // Each snippet starts on a 5 ms boundary a little further on, where the cursor has got to.
            EXPECT_GT(moved, 20) << sing;
            EXPECT_LT(moved, 200) << sing;
            EXPECT_EQ(at[i] % 5, 0);
        }
        EXPECT_LE(std::abs(rig.PlayPos() - at.back()), 2 * 41 + 20);
        EXPECT_TRUE(rig.sound.Playing());
    }
}

TEST(PlaybackStep, TheCursorNeverLeavesTheSoundItHas) {
    struct Case {
        const char* what;
        double rate;
        bool sing;
        int64_t from;
        int64_t want;
    };
    // A 100 s film whose WAV holds only 50 s.
    const Case cases[] = {
        {"backwards in pitch mode stops at 0", -1, true, 300, 0},
        {"backwards in jump mode stops at 0", -2, false, 300, 0},
        {"normal speed stops where the sound ends", 1, true, 49500, 50000},
        {"pitch mode forward stops where the sound ends", 2, true, 49500, 50000},
        {"jump mode forward stops where the sound ends", 2, false, 49500, 50000},
    };
    for (const Case& c : cases) {
        PlaybackRig rig(10000, 50000);
        StartAt(rig, c.rate, c.sing, c.from);
        rig.Run(1000);
        EXPECT_EQ(rig.PlayPos(), c.want) << c.what;
        // Held at an end, the sound is quiet instead of repeating a snippet there.
        EXPECT_FALSE(rig.sound.Playing()) << c.what;
    }
}

TEST(PlaybackStep, PastTheEndOfTheWaveTheCursorReturnsToTheStart) {
    PlaybackRig rig;
    rig.timing.timeline.WavSelect.resize(5000);  // the wave ends at 49.99 s
    StartAt(rig, 2, false, 49900);
    rig.Run(100);
    EXPECT_LT(rig.PlayPos(), 200);
}

TEST(PlaybackStep, WithoutAWindowOfOursActivePlaybackStopsAndThePictureSettles) {
    struct Case {
        double pictureMs;
        bool seeks;
    };
    for (const Case c : {Case{10020, false}, Case{10030, true}}) {
        PlaybackRig rig;
        StartAt(rig, 1, true);
        rig.player.Place(c.pictureMs);
        rig.player.playing = true;
        rig.control.PlaybackStep(false);
        EXPECT_EQ(rig.playback.PlayRate, 0);
        EXPECT_FALSE(rig.sound.Playing());
        EXPECT_FALSE(rig.player.playing);
        // More than 0.7 frames away the picture is put on the cursor.
        EXPECT_EQ(rig.player.Log(), c.seeks ? "seek 10000, pause" : "pause");
    }
}

TEST(PlaybackStep, JumpsLandInsideTheMediaAndPlay) {
    PlaybackRig rig(10000, 50000);
    rig.timing.SetSubs({{100, 300}, {500, 900}});
    struct Case {
        int64_t to, want;
    };
    for (const Case c : {Case{-500, 0}, Case{6000, 6000}, Case{80000, 50000}}) {
        rig.player.log.clear();
        rig.control.VideoGoto(c.to);
        EXPECT_EQ(rig.PlayPos(), c.want);
        EXPECT_EQ(rig.player.Log(), "seek " + std::to_string(c.want));
        EXPECT_EQ(rig.sound.placed.back(), c.want);
        EXPECT_EQ(rig.sound.Playing(), c.want < 50000);
    }
    // The regions follow the jump.
    rig.control.VideoGoto(6000);
    EXPECT_EQ(rig.playback.Regions.CurStart, 5000);
    // A media whose length is not known yet: the sound's length bounds the cursor.
    rig.timing.place.Media.MediaLength = 0;
    rig.control.VideoGoto(70000);
    EXPECT_EQ(rig.PlayPos(), 50000);
}

TEST(PlaybackStep, PlayFromHoldsNormalPlayWithThePictureThreeFramesAhead) {
    PlaybackRig rig;
    rig.playback.PlayRate = -2;
    rig.control.PlayFrom(20000);
    EXPECT_EQ(rig.playback.HoldPlay, 1);
    EXPECT_EQ(rig.playback.PlayRate, 1);
    EXPECT_EQ(rig.PlayPos(), 20000);
    EXPECT_TRUE(rig.sound.Playing());
    EXPECT_EQ(rig.player.Log(), "seek 20123, play");
    rig.player.log.clear();
    rig.control.PlaceCursor(30000, 123);
    EXPECT_EQ(rig.player.Log(), "seek 30123");
    EXPECT_EQ(rig.sound.placed.back(), 30000);
}

TEST(PlaybackStep, VolumeFromTheSliderAndTheSoundsLength) {
    EXPECT_EQ(SoundLengthMs(PcmSound{2, 44100, std::vector<int16_t>(2 * 44100 * 3 + 2 * 44)}), 3000);
    EXPECT_EQ(SoundLengthMs(PcmSound{}), 0);
    EXPECT_EQ(PlaybackVolume(4, false), 0);
    EXPECT_EQ(PlaybackVolume(2, false), -800);
    EXPECT_EQ(PlaybackVolume(0, false), -1600);
    EXPECT_EQ(PlaybackVolume(4, true), -2000);
}

}  // namespace
}  // namespace tle
