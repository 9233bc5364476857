/*
 * Draws one dot per tolerance around a horizontal axis at mid-height, and answers for the pointer
 * which dot it is on, where the hint goes and where a click jumps to. Painting and hit test both
 * put a dot 5 pixels right of its SitPixel, so that offset must change in both together. A dot's
 * index is also used as its subtitle's index, so the two lists have to run in the same order.
 */
#include "playback/tolerance_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tle {
namespace {

constexpr uint32_t kBackground = Argb(34, 34, 37);
constexpr uint32_t kBorder = Argb(24, 24, 24);
constexpr uint32_t kMarker = Argb(255, 255, 0);

// On the axis green, above it (the magnet lies after the in-point) red, below it blue; dimmed while
// the pointer is elsewhere.
uint32_t DotColour(int y, int axis, bool lit) {
    if (y == axis) return lit ? Argb(64, 128, 64) : Argb(32, 64, 32);
    if (y < axis) return lit ? Argb(192, 64, 64) : Argb(96, 32, 32);
    return lit ? Argb(64, 64, 255) : Argb(32, 32, 127);
}

void PaintAxes(PixelImage& p, uint32_t colour) {
    const int w = p.Width();
    const int h = p.Height();
    const int u = h / 2;
    p.Line(4, h - 10, 4, 10, colour);
    p.Line(0, 15, 4, 11, colour);
    p.Line(4, 11, 9, 16, colour);
    p.Line(0, h - 14, 4, h - 10, colour);
    p.Line(4, h - 10, 9, h - 15, colour);
    // The horizontal arrow's head reaches back to column w - 17, which at 28 is 11, just clear of
    // the vertical arrow's column 9.
    if (w < 28) return;
    p.Line(5, u, w - 11, u, colour);
    p.Line(w - 16, u - 4, w - 12, u, colour);
    p.Line(w - 12, u, w - 17, u + 5, colour);
}

// A small yellow triangle just under the axis at the play position.
void PaintPlayMarker(PixelImage& p, double playedFraction) {
    // Half played in a chart 232 wide gives 100 + 5, column 105.
    const int x = static_cast<int>(std::nearbyint(playedFraction * (p.Width() - 32))) + 5;
    const int top = p.Height() / 2 + 2;
    for (int k = 0; k <= 4; ++k)
        p.FillRect(x - k, top + k, x + k + 1, top + k + 1, kMarker);
}

}  // namespace

void PaintBoxTolerPaint(PixelImage& p, const ToleranceScene& scene) {
    const int w = p.Width();
    const int h = p.Height();
    p.FillRect(0, 1, w - 1, h - 1, kBackground);
    p.Line(0, 0, w, 0, kBorder);
    p.Line(0, h - 1, w, h - 1, kBorder);
    p.Line(w - 1, 0, w - 1, h - 1, kBorder);
    const bool data = !scene.Tolerances.empty() && scene.HaveSubs;
    PaintAxes(p, data ? Argb(127, 127, 127) : Argb(64, 64, 64));
    if (w < 40 || !scene.Editing || !data) return;
    const int u = h / 2;
    for (const TTolerance& t : scene.Tolerances) {
        const int x = t.SitPixel + 5;
        // A positive Toler raises the dot. In a chart 100 high, 60 would land on row -10 and is
        // held at 3, and -60 on row 110 and is held at 97, which keeps the dot off the border
        // lines.
        const int y = std::min(std::max(u - t.Toler, 3), h - 3);
        p.FillRect(x - 1, y - 1, x + 2, y + 2, DotColour(y, u, scene.Lit));
    }
    if (scene.Lit) PaintPlayMarker(p, scene.PlayedFraction);
}

// Needs the dots in ascending SitPixel order, because the walk ends at the first one more than 3
// pixels right of X. The strict comparison keeps the earlier of two equally near dots; a best that
// is still more than 3 away is turned down at the end.
int ToleranceUnderPointer(std::span<const TTolerance> tolerances, int x) {
    int best = -1;
    int bestDistance = 9;
    for (size_t i = 0; i < tolerances.size(); ++i) {
        const int at = tolerances[i].SitPixel + 5;
        if (at == x) return static_cast<int>(i);
        if (std::abs(at - x) < bestDistance) {
            bestDistance = std::abs(at - x);
            best = static_cast<int>(i);
        }
        if (at > x + 3) break;
    }
    return bestDistance > 3 ? -1 : best;
}

ToleranceHint PlaceToleranceHint(int x, int y, int chartLeft, int chartHeight, int labelWidth,
                                 int labelHeight) {
    ToleranceHint hint;
    hint.Left = x + 1 + chartLeft - labelWidth / 2;
    // The label goes to the half the pointer is not in: with a chart 80 high and a label of 15, a
    // pointer at row 10 puts it at 63.
    hint.Top = y < chartHeight / 2 ? chartHeight - labelHeight - 2 : 1;
    return hint;
}

ToleranceHover PaintBoxTolerMouseMove(std::span<const TTolerance> tolerances, std::span<const TSub> subs,
                                      int x) {
    ToleranceHover hover;
    hover.Sub = ToleranceUnderPointer(tolerances, x);
    // A dot without a subtitle counts as no dot, and the text stays empty.
    if (hover.Sub >= static_cast<int>(subs.size())) hover.Sub = -1;
    if (hover.Sub >= 0) hover.Text = subs[static_cast<size_t>(hover.Sub)].Dialogue;
    return hover;
}

std::optional<int64_t> PaintBoxTolerClick(bool editing, bool hintShown, int cursorSub,
                                          std::span<const TSub> subs, int& subCurr) {
    if (!editing || !hintShown || cursorSub < 0 || cursorSub >= static_cast<int>(subs.size()))
        return std::nullopt;
    subCurr = cursorSub;
    // TimeIn is in hundredths of a second, so 1234 becomes 12340 ms; it is widened before the
    // multiplication.
    return int64_t{subs[static_cast<size_t>(cursorSub)].TimeIn} * 10;
}

}  // namespace tle
