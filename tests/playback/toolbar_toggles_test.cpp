/*
 * Clicks toolbar images one after another on a single ToolbarState and checks three results: the
 * changed state, the follow-up work the caller is told to do, and the pictures to show. The state
 * carries over from click to click, so the order of the steps is part of the expected values.
 * ClickToolbarImage changes the state and returns the follow-ups, and ToolbarPicturesFor derives
 * the pictures from the state afterwards.
 */
#include "playback/toolbar_toggles.h"

#include <gtest/gtest.h>

namespace tle {
namespace {

TEST(ToolbarToggles, EachClickSwitchesItsStateAndShowsThePictureThatTellsIt) {
    ToolbarState state;
    EXPECT_EQ(ToolbarPicturesFor(state), (ToolbarPictures{false, false, false, true, false, true}));
    struct Step {
        ToolbarImage image;
        PlayModes modes;
        bool refresh, check, save, repaint;
    };
    // Modes are listed as DialogOnly, HeadTailOnly, LoopPlay. Turning dialogue only off takes head
    // and tail with it, and that step asks for no edge check. The last step clicks kHeadTail with
    // that mode already off: it stays off, where a plain flip would turn it on.
    const Step steps[] = {
        {ToolbarImage::kFlat, {true, false, true}, true, true, true, false},  // loop brings dialogue only
        {ToolbarImage::kFish, {true, true, true}, true, true, true, false},   // head and tail too
        {ToolbarImage::kLoop, {true, true, false}, true, true, true, false},  // loop off
        {ToolbarImage::kDialogOnly, {false, false, false}, true, false, true, false},  // all off
        {ToolbarImage::kDialog, {true, false, false}, true, true, true, false},
        {ToolbarImage::kHeadTail, {true, false, false}, true, true, true, false},
    };
    for (const Step& s : steps) {
        const ToolbarFollowUp f = ClickToolbarImage(s.image, state);
        EXPECT_EQ(state.Modes.DialogOnly, s.modes.DialogOnly) << static_cast<int>(s.image);
        EXPECT_EQ(state.Modes.HeadTailOnly, s.modes.HeadTailOnly) << static_cast<int>(s.image);
        EXPECT_EQ(state.Modes.LoopPlay, s.modes.LoopPlay) << static_cast<int>(s.image);
        EXPECT_EQ(f.RefreshEdge, s.refresh);
        EXPECT_EQ(f.CheckEdge, s.check) << static_cast<int>(s.image);
        EXPECT_EQ(f.SaveSettings, s.save);
        EXPECT_EQ(f.RepaintWave, s.repaint);
    }
    EXPECT_TRUE(ToolbarPicturesFor(state).ImageDialogOnly);

    EXPECT_TRUE(ClickToolbarImage(ToolbarImage::kPitch, state).SaveSettings);
    EXPECT_FALSE(state.Sing);
    EXPECT_FALSE(ToolbarPicturesFor(state).ImagePitch);
    const ToolbarFollowUp rhythm = ClickToolbarImage(ToolbarImage::kRhythm, state);
    EXPECT_TRUE(state.Sing);
    EXPECT_FALSE(rhythm.CheckEdge);

    // The step divisor switches between 1 and 2 and is not saved, unlike the modes, pitch and
    // magnet.
    const ToolbarFollowUp eye = ClickToolbarImage(ToolbarImage::kEye, state);
    EXPECT_EQ(state.StepDivisor, 2);
    EXPECT_FALSE(eye.RefreshEdge || eye.SaveSettings);
    EXPECT_TRUE(ToolbarPicturesFor(state).ImageGlasses);
    ClickToolbarImage(ToolbarImage::kGlasses, state);
    EXPECT_EQ(state.StepDivisor, 1);

    const ToolbarFollowUp off = ClickToolbarImage(ToolbarImage::kSN, state);
    EXPECT_FALSE(state.UseMagnet);
    // The magnet click also asks for a repaint of the wave, which the six mode clicks above don't.
    EXPECT_TRUE(off.RepaintWave && off.RefreshEdge && off.SaveSettings);
    EXPECT_FALSE(ToolbarPicturesFor(state).ImageSN);
    ClickToolbarImage(ToolbarImage::kSNgray, state);
    EXPECT_TRUE(state.UseMagnet);
}

}  // namespace
}  // namespace tle
