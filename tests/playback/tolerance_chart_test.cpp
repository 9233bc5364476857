/*
 * Paints the tolerance chart into an image in memory and compares single pixels, then checks the
 * pointer functions, which work on the same tolerances without painting. A dot belongs 5 pixels
 * right of its SitPixel and Toler pixels above row 36. The hover lookup has to use the same shift,
 * or the hint would belong to another dot than the one pointed at. A tolerance and its subtitle
 * share one index, which ties dot, hint text and click together.
 */
#include "playback/tolerance_chart.h"

#include <gtest/gtest.h>

#include <vector>

namespace tle {
namespace {

constexpr uint32_t kBackground = Argb(34, 34, 37);
constexpr uint32_t kAxis = Argb(127, 127, 127);

TTolerance T(int pixel, int toler) {
    TTolerance t;
    t.SitPixel = pixel;
    t.Toler = static_cast<int8_t>(toler);
    return t;
}

PixelImage Paint(int w, const std::vector<TTolerance>& tolerances, bool lit, double played = 0) {
    // The starting colour is none of the chart's own, so an area left unpainted can't pass for
    // background.
    PixelImage p(w, 72, Argb(1, 2, 3));
    ToleranceScene scene;
    scene.Tolerances = tolerances;
    scene.HaveSubs = !tolerances.empty();
    scene.Editing = true;
    scene.Lit = lit;
    scene.PlayedFraction = played;
    PaintBoxTolerPaint(p, scene);
    return p;
}

TEST(ToleranceChart, DotsSitAboveOnAndBelowTheAxisAndAreClampedToTheChart) {
    const std::vector<TTolerance> tol = {T(10, 50), T(30, 0), T(50, -50), T(70, 12)};
    struct Case {
        int x, y;
        uint32_t lit, dimmed;
    };
    // Row is 36 - Toler, held to 3..69 so that the whole 3 x 3 dot stays inside the 72 rows: 12
    // gives 24, while 50 would give -14 and becomes 3. Dimmed colours are the lit ones halved,
    // rounding down, as 255 to 127.
    const Case cases[] = {
        {15, 3, Argb(192, 64, 64), Argb(96, 32, 32)},    // 50 would be above the chart: y 3
        {35, 36, Argb(64, 128, 64), Argb(32, 64, 32)},   // on a magnet: on the axis
        {55, 69, Argb(64, 64, 255), Argb(32, 32, 127)},  // -50: y 69
        {75, 24, Argb(192, 64, 64), Argb(96, 32, 32)},
    };
    const PixelImage lit = Paint(97, tol, true);
    const PixelImage dimmed = Paint(97, tol, false);
    for (const Case& c : cases) {
        // A 3 x 3 dot.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                EXPECT_EQ(lit.At(c.x + dx, c.y + dy), c.lit) << c.x;
                EXPECT_EQ(dimmed.At(c.x + dx, c.y + dy), c.dimmed) << c.x;
            }
        EXPECT_NE(lit.At(c.x + 2, c.y), c.lit) << c.x;
    }
}

TEST(ToleranceChart, FrameAndAxesAtEveryWidth) {
    const std::vector<TTolerance> tol = {T(20, 10)};
    // One width for each stage: 20 is too narrow for the horizontal axis, 30 has the axis but no
    // dots, and 97 has both.
    for (const int w : {20, 30, 97}) {
        const PixelImage p = Paint(w, tol, false);
        EXPECT_EQ(p.At(0, 0), Argb(24, 24, 24)) << w;
        EXPECT_EQ(p.At(w - 1, 30), Argb(24, 24, 24)) << w;
        EXPECT_EQ(p.At(1, 71), Argb(24, 24, 24)) << w;
        EXPECT_EQ(p.At(4, 30), kAxis) << w;  // the vertical axis
        EXPECT_EQ(p.At(2, 13), kAxis) << w;  // its upward arrow head
        EXPECT_EQ(p.At(4, 9), kBackground) << w;
        // The horizontal axis from 28 pixels on, the dots from 40.
        EXPECT_EQ(p.At(10, 36), w >= 28 ? kAxis : kBackground) << w;
        // The dot for SitPixel 20 is at column 25. In an image of 26 pixels or fewer that column
        // is the frame or lies outside, so it can't be read as chart.
        if (w > 26) {
            EXPECT_EQ(p.At(25, 26), w >= 40 ? Argb(96, 32, 32) : kBackground) << w;
        }
    }
    const PixelImage wide = Paint(97, tol, false);
    EXPECT_EQ(wide.At(97 - 12, 36), kAxis);  // the arrow's tip
    EXPECT_EQ(wide.At(97 - 13, 35), kAxis);
    EXPECT_EQ(wide.At(97 - 11, 36), kBackground);
    // Without data the axes are dark.
    EXPECT_EQ(Paint(97, {}, true).At(4, 30), Argb(64, 64, 64));
}

TEST(ToleranceChart, ThePlayPositionShowsOnlyWhileLit) {
    const std::vector<TTolerance> tol = {T(0, 0)};
    const PixelImage lit = Paint(97, tol, true, 0.5);
    const int x = 32 + 5;  // half of 97 - 32 is 32.5, which goes to the even 32
    EXPECT_EQ(lit.At(x, 38), Argb(255, 255, 0));
    // The marker widens downwards from its tip at row 38 to 4 pixels on either side at row 42.
    EXPECT_EQ(lit.At(x - 4, 42), Argb(255, 255, 0));
    EXPECT_EQ(lit.At(x + 4, 42), Argb(255, 255, 0));
    EXPECT_EQ(Paint(97, tol, false, 0.5).At(x, 38), kBackground);
}

TEST(ToleranceChart, HoverFindsTheNearestDotWithinThreePixels) {
    // The first two dots share column 15, and the lower index wins. Their differing heights play
    // no part, as the lookup gets x alone. The third is at 35, so 32 still finds it and 31
    // doesn't.
    const std::vector<TTolerance> tol = {T(10, 0), T(10, 5), T(30, 0)};
    std::vector<TSub> subs(3);
    subs[0].Dialogue = "第一";
    subs[0].TimeIn = 120;
    subs[2].Dialogue = "第三";
    struct Case {
        int x, want;
    };
    for (const Case c :
         {Case{15, 0}, Case{18, 0}, Case{19, -1}, Case{12, 0}, Case{33, 2}, Case{32, 2}, Case{31, -1}}) {
        EXPECT_EQ(ToleranceUnderPointer(tol, c.x), c.want) << c.x;
    }
    EXPECT_EQ(PaintBoxTolerMouseMove(tol, subs, 34).Text, "第三");
    EXPECT_EQ(PaintBoxTolerMouseMove(tol, subs, 25).Sub, -1);

    // The hint is centred on the pointer, hence minus half of its width 60, and goes to the half
    // the pointer isn't in: bottom for y 10, top for y 50. It therefore doesn't cover the dots
    // being pointed at.
    const ToleranceHint upper = PlaceToleranceHint(40, 10, 500, 72, 60, 14);
    EXPECT_EQ(upper.Left, 40 + 1 + 500 - 30);
    EXPECT_EQ(upper.Top, 72 - 14 - 2);
    EXPECT_EQ(PlaceToleranceHint(40, 50, 500, 72, 60, 14).Top, 1);

    int subCurr = -1;
    EXPECT_FALSE(PaintBoxTolerClick(true, false, 0, subs, subCurr).has_value());  // the hint is hidden
    EXPECT_FALSE(PaintBoxTolerClick(false, true, 0, subs, subCurr).has_value());  // not editing
    EXPECT_EQ(subCurr, -1);
    // TimeIn is in centiseconds and the jump target in milliseconds, so 120 becomes 1200. An
    // accepted click also makes the subtitle current, while the refused ones above leave subCurr
    // at -1.
    EXPECT_EQ(PaintBoxTolerClick(true, true, 0, subs, subCurr), 1200);
    EXPECT_EQ(subCurr, 0);
}

}  // namespace
}  // namespace tle
