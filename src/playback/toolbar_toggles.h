#pragma once

#include "playback/playback_state.h"

namespace tle {

// The toggle pictures of the toolbar, each pair sharing one place.
enum class ToolbarImage {
    kDialog,      // "含对白": dialogue only on
    kDialogOnly,  // "仅对白": every play mode off
    kFish,        // "含首尾": head and tail on
    kHeadTail,    // "仅首尾": head and tail off
    kFlat,        // "顺序": loop on
    kLoop,        // "循环": loop off
    kPitch,       // "变调": jump mode
    kRhythm,      // "跳跃": pitch mode
    kEye,         // "粗略": fine steps
    kGlasses,     // "精细": coarse steps
    kSN,          // "磁石开": magnets off
    kSNgray,      // "磁石关": magnets on
};

// What the toggles switch: the play modes, the pitch mode (Setup/"Sing"), the step divisor and the
// magnets (Setup/"UseMagnet").
struct ToolbarState {
    PlayModes Modes;
    bool Sing = true;
    int StepDivisor = 1;
    bool UseMagnet = true;
};

// What the click asks for after switching.
struct ToolbarFollowUp {
    bool RefreshEdge = false;
    bool CheckEdge = false;     // CheckEdge(PlayPos), only when a play mode is on
    bool SaveSettings = false;  // the settings store writes Sing and UseMagnet too
    bool RepaintWave = false;   // LastShownPos := -100 and a full repaint of the wave panel
};

ToolbarFollowUp ClickToolbarImage(ToolbarImage image, ToolbarState& state);

// Which picture of each pair shows: the one that tells the current state.
struct ToolbarPictures {
    bool ImageDialogOnly = false;  // else ImageDialog
    bool ImageHeadTail = false;    // else ImageFish
    bool ImageLoop = false;        // else ImageFlat
    bool ImagePitch = true;        // else ImageRhythm
    bool ImageGlasses = false;     // else ImageEye
    bool ImageSN = true;           // else ImageSNgray
    bool operator==(const ToolbarPictures&) const = default;
};
ToolbarPictures ToolbarPicturesFor(const ToolbarState& state);

}  // namespace tle
