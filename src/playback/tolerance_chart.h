#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "document/document.h"
#include "playback/pixel_image.h"
#include "timing/timeline.h"

namespace tle {

// What the tolerance chart shows: every subtitle as a dot placed by its in-point in the media and
// raised or lowered by how far the nearest speech onset lies from it.
struct ToleranceScene {
    std::span<const TTolerance> Tolerances;
    bool HaveSubs = false;
    bool Editing = false;       // AppState 5 or more
    bool Lit = false;           // the pointer is over the chart (LabelTolerSrt shows)
    double PlayedFraction = 0;  // the play cursor's share of the media, from the progress bar
};

// PaintBoxTolerPaint: draws the chart into PICTURE at its own size.
void PaintBoxTolerPaint(PixelImage& picture, const ToleranceScene& scene);

// The dot under the pointer at X (chart coordinates), -1 when none lies within 3 pixels. Among dots
// at the same distance the earliest wins.
int ToleranceUnderPointer(std::span<const TTolerance> tolerances, int x);

// Where the hint LabelTolerSrt shows a subtitle's text: centred on the pointer, below the chart's top
// half when the pointer is in it and at the top otherwise.
struct ToleranceHint {
    int Left = 0;
    int Top = 0;
};
ToleranceHint PlaceToleranceHint(int x, int y, int chartLeft, int chartHeight, int labelWidth,
                                 int labelHeight);

// PaintBoxTolerMouseMove in the editing state: the subtitle under the pointer becomes the focus
// (CursorSub) and its text the hint; nothing when no dot is near, and the hint hides.
struct ToleranceHover {
    int Sub = -1;
    std::string Text;
};
ToleranceHover PaintBoxTolerMouseMove(std::span<const TTolerance> tolerances, std::span<const TSub> subs,
                                      int x);

// PaintBoxTolerClick while the hint shows: the subtitle in focus becomes SubCurr and the play cursor
// jumps to its in-point. The ms to jump to, or nothing when the click does nothing.
std::optional<int64_t> PaintBoxTolerClick(bool editing, bool hintShown, int cursorSub,
                                          std::span<const TSub> subs, int& subCurr);

}  // namespace tle
