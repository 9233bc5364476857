/*
 * Checks how the pointer's place sets the playback rate, the cursor and the mouse picture. Two
 * pure functions are tested first with tables of numbers: one turns an x position into a rate, the
 * other a rate into a cursor number. The remaining tests run whole steps through a fixture whose
 * pointer, playback and place objects live on from one call to the next. The order of calls
 * therefore matters: an early step often serves to set the place from which a later move is
 * judged.
 */
#include "input/pointer_step.h"

#include <gtest/gtest.h>

namespace tle {
namespace {

constexpr int kWidth = 1000;  // the window's centre is at x 500
constexpr int kCaptionLine = 600;

TEST(GestureRate, PauseZonePlateauAndSpeedsEitherSideOfTheCentre) {
    struct Case {
        int offsetFromCentre;
        bool gentle, offset;
        double want;
    };
    // The gentle rate is the offset / 175 / 1.67, brought 0.2 nearer to zero, and a result smaller
    // than 0.1 becomes a pause. At 87 pixels that is 0.298 - 0.2 = 0.098, so 0; at 88 it is 0.101
    // and playback creeps. The offset option adds 1.9 before the 0.2 is taken off: -468 gives
    // -1.601 + 1.9 - 0.2 = 0.099, again a pause.
    const Case cases[] = {
        {0, true, false, 0},
        {87, true, false, 0},                            // the pause zone
        {-87, true, false, 0},                           //
        {88, true, false, 88 / 175.0 / 1.67 - 0.2},      // just outside it
        {200, true, false, 200 / 175.0 / 1.67 - 0.2},    // about 0.48
        {351, true, false, 1},                           // normal speed from here
        {-351, true, false, -351 / 175.0 / 1.67 + 0.2},  // backwards; the step limits it to -1
        {0, true, true, 1},                              // offset: the centre plays normally
        {-468, true, true, 0},                           // and the pause zone moves left
        {-642, true, true, 0},                           //
        {-700, true, true, -700 / 175.0 / 1.67 + 1.9 + 0.2},
        {300, false, false, 1},    // without gentle gestures: rates from 1 to 2.5 are the plateau
        {470, false, false, 1},    //
        {525, false, false, 1.3},  // beyond it one more per 175 pixels: 3 - 0.2 - 1.5
        {700, false, false, 2.3},
    };
    for (const Case& c : cases) {
        const double got = GestureRate(kWidth / 2 + c.offsetFromCentre, kWidth, c.gentle, c.offset);
        EXPECT_NEAR(got, c.want, 1e-9)
            << c.offsetFromCentre << (c.gentle ? " gentle" : "") << (c.offset ? " offset" : "");
    }
}

TEST(SpeedCursor, TheCursorNumberTellsTheSpeed) {
    struct Case {
        double rate;
        int cursor;
    };
    // The rates come in pairs a hundredth apart, on either side of each band's edge. Exactly 0 and
    // exactly 1 have cursors of their own, 6 and 10, whereas -1 shares cursor 2 with everything
    // from -1.1 to -0.9.
    const Case cases[] = {{-9.99, 1}, {-1.11, 1}, {-1.1, 2},  {-0.9, 2}, {-0.89, 3}, {-0.61, 3}, {-0.6, 4},
                          {-0.3, 4},  {-0.29, 5}, {-0.01, 5}, {0, 6},    {0.01, 7},  {0.33, 7},  {0.34, 8},
                          {0.66, 8},  {0.67, 9},  {0.99, 9},  {1, 10},   {1.01, 11}, {9.99, 11}, {10, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(SpeedCursor(c.rate), c.cursor) << c.rate;
}

struct PointerFixture : ::testing::Test {
    PointerOutcome At(int x, int y, bool overWave = false) {
        PointerInput in;
        // A negative coordinate stands for a pointer outside the window.
        in.InClient = x >= 0 && y >= 0;
        in.X = x;
        in.Y = y;
        in.ClientWidth = kWidth;
        in.CaptionLine = kCaptionLine;
        in.OverWave = overWave;
        // Tests set backgroundDown and active before calling At, which copies them into the input
        // of each step.
        in.BackgroundDown = backgroundDown;
        in.Active = active;
        return PointerStep(pointer, playback, place, in, settings);
    }
    Pointer pointer;
    Playback playback;
    WavePanelPlace place;
    Settings settings;
    bool backgroundDown = false;
    ActiveWindow active = ActiveWindow::kMain;
};

TEST_F(PointerFixture, OverThePictureThePlaceSetsTheRateAndTheCursor) {
    PointerOutcome out = At(500 + 200, 300);
    EXPECT_NEAR(playback.PlayRate, 200 / 175.0 / 1.67 - 0.2, 1e-9);
    EXPECT_TRUE(out.InVideoArea);
    // The rate is about 0.48, inside the band from 0.34 to 0.66 that has cursor 8.
    EXPECT_EQ(out.PlayerCursor, 8);
    EXPECT_EQ(out.MouseIcon, 1);
    EXPECT_EQ(place.MouseX, 700);

    out = At(500, 300);
    EXPECT_EQ(playback.PlayRate, 0);
    EXPECT_EQ(out.PlayerCursor, 6);
    EXPECT_EQ(out.MouseIcon, 2);

    // Gentle gestures keep the rate within -1..1 far out on either side.
    out = At(0, 300);
    // x 0 lies 500 pixels left of the centre: -1.71 + 0.2 = -1.51, which the step limits to -1.
    EXPECT_EQ(playback.PlayRate, -1);
    EXPECT_EQ(out.PlayerCursor, 2);
    settings.GestureFlat = false;
    At(900, 300);
    // Without gentle gestures, 400 pixels give 400 / 175 - 0.2 = 2.09, on the plateau between 1
    // and 2.5 where the rate stays 1.
    EXPECT_NEAR(playback.PlayRate, 1, 1e-9);
}

TEST_F(PointerFixture, AHeldPlayLastsUntilThePointerMovesOn) {
    // This step comes before the hold is set, so that the next one has an earlier place to be
    // compared with.
    At(500, 300);
    playback.HoldPlay = 1;  // a key started normal play
    playback.PlayRate = 1;
    At(508, 308);  // resting: eight pixels are not a move
    EXPECT_EQ(playback.PlayRate, 1);
    EXPECT_EQ(playback.HoldPlay, 1);
    At(517, 308);
    EXPECT_EQ(playback.HoldPlay, -1);
    EXPECT_EQ(playback.PlayRate, 0);  // the pointer governs again: the centre pauses
}

TEST_F(PointerFixture, BelowTheCaptionsOnlyAHeldPlayPlays) {
    At(500, 700);
    EXPECT_EQ(playback.PlayRate, 0);
    playback.HoldPlay = 1;
    PointerOutcome out = At(510, 705);
    // The test set just HoldPlay; the rate of 1 comes from the step itself.
    EXPECT_EQ(playback.PlayRate, 1);
    EXPECT_TRUE(out.BelowCaptionLine);
    EXPECT_FALSE(out.InVideoArea);
    EXPECT_EQ(out.PlayerCursor, 0);
    At(527, 705);  // more than 16 pixels across
    EXPECT_EQ(playback.HoldPlay, -1);
    playback.HoldPlay = 1;
    backgroundDown = true;  // a scrub drag stops it at once
    // The pointer has not moved since the last step, so it is the pressed background that ends the
    // hold.
    At(527, 705);
    EXPECT_EQ(playback.HoldPlay, -1);
    EXPECT_EQ(playback.PlayRate, 0);
}

TEST_F(PointerFixture, OverTheWavePanelABriskMoveStopsAHeldPlay) {
    for (const bool clickPlay : {false, true}) {
        settings.WCWP = clickPlay;
        // Click play doubles the distances a hold survives, from 24 pixels across and 12 down to
        // 48 and 24.
        const int k = clickPlay ? 2 : 1;
        At(100, 800, true);
        playback.HoldPlay = 1;
        playback.PlayRate = 1;
        At(100 + 24 * k, 800, true);
        EXPECT_EQ(playback.PlayRate, 1) << clickPlay;
        // x is the same as in the step before, so the 13 or 25 pixels downwards end the hold.
        At(100 + 24 * k, 800 + 12 * k + 1, true);
        EXPECT_EQ(playback.PlayRate, 0) << clickPlay;
        EXPECT_EQ(playback.HoldPlay, -1) << clickPlay;
    }
}

TEST_F(PointerFixture, LeavingTheWindowPausesAndComingBackRepaintsTheWave) {
    At(700, 300);
    // Without a rate other than 0 here, the pause checked after leaving would prove nothing.
    ASSERT_NE(playback.PlayRate, 0);
    PointerOutcome out = At(-5, 300);
    EXPECT_EQ(playback.PlayRate, 0);
    EXPECT_EQ(place.MouseX, -1);
    EXPECT_EQ(place.MouseY, -1);
    EXPECT_FALSE(out.ShowWavNow);
    out = At(200, 300);
    EXPECT_TRUE(out.ShowWavNow);
    // The repaint is asked for by the first step back inside, not by the steps that follow.
    EXPECT_FALSE(At(210, 300).ShowWavNow);
}

TEST_F(PointerFixture, TheWindowsDecideWhetherTheStepRuns) {
    EXPECT_TRUE(At(700, 300).FullRepaint);  // the window's place is new
    EXPECT_FALSE(At(700, 300).FullRepaint);
    active = ActiveWindow::kTools;
    playback.PlayRate = 0.7;
    EXPECT_FALSE(At(100, 300).Ran);  // skipped while the tool window is active
    // A skipped step must leave the rate alone; x 100 would otherwise have made it negative.
    EXPECT_EQ(playback.PlayRate, 0.7);
    active = ActiveWindow::kNone;
    const PointerOutcome out = At(100, 300);
    EXPECT_TRUE(out.StopPlayback);
    EXPECT_EQ(out.MouseIcon, 1);
}

}  // namespace
}  // namespace tle
