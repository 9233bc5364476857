/*
 * Turns a click on a toolbar picture into a change of the settings, and tells which pictures show
 * for given settings. The click changes the state in place but carries out nothing else: the
 * refresh, edge check, saving and repaint go back as flags for the caller to act on.
 */
#include "playback/toolbar_toggles.h"

namespace tle {
namespace {

// A play mode or the pitch mode changed: the regions follow, the cursor is brought inside them and
// the choice is kept.
ToolbarFollowUp ModesChanged(const ToolbarState& state) {
    // Any is asked here, so each case has to switch its modes before calling this.
    return {true, state.Modes.Any(), true, false};
}

// The magnets show on the wave panel and steer the regions' snapping.
ToolbarFollowUp MagnetsChanged() {
    return {true, false, true, true};
}

}  // namespace

ToolbarFollowUp ClickToolbarImage(ToolbarImage image, ToolbarState& state) {
    PlayModes& m = state.Modes;
    switch (image) {
        case ToolbarImage::kDialog:
            m.DialogOnly = true;
            return ModesChanged(state);
        case ToolbarImage::kDialogOnly:
            m = PlayModes{};
            return ModesChanged(state);
        case ToolbarImage::kFish:
            // Head and tail, like loop below, brings dialogue only with it; switching either off
            // again leaves DialogOnly set.
            m.HeadTailOnly = m.DialogOnly = true;
            return ModesChanged(state);
        case ToolbarImage::kHeadTail:
            m.HeadTailOnly = false;
            return ModesChanged(state);
        case ToolbarImage::kFlat:
            m.LoopPlay = m.DialogOnly = true;
            return ModesChanged(state);
        case ToolbarImage::kLoop:
            m.LoopPlay = false;
            return ModesChanged(state);
        case ToolbarImage::kPitch:
            state.Sing = false;
            return ModesChanged(state);
        case ToolbarImage::kRhythm:
            state.Sing = true;
            // Unlike the way back through kPitch, this asks for no edge check even while a play
            // mode is on.
            return {true, false, true, false};
        case ToolbarImage::kEye:
            state.StepDivisor = 2;
            return {};
        case ToolbarImage::kGlasses:
            state.StepDivisor = 1;
            return {};
        case ToolbarImage::kSN:
            state.UseMagnet = false;
            return MagnetsChanged();
        case ToolbarImage::kSNgray:
            state.UseMagnet = true;
            return MagnetsChanged();
    }
    return {};
}

ToolbarPictures ToolbarPicturesFor(const ToolbarState& state) {
    ToolbarPictures p;
    p.ImageDialogOnly = state.Modes.DialogOnly;
    p.ImageHeadTail = state.Modes.HeadTailOnly;
    p.ImageLoop = state.Modes.LoopPlay;
    p.ImagePitch = state.Sing;
    // The eye sets the divisor to 2, which shows the glasses; clicking those sets 1 and brings the
    // eye back.
    p.ImageGlasses = state.StepDivisor == 2;
    p.ImageSN = state.UseMagnet;
    return p;
}

}  // namespace tle
