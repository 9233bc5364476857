#include "playback/wave_columns.h"

#include <algorithm>
#include <cstdlib>

#include "playback/wave_map.h"

namespace tle {
namespace {

constexpr uint32_t kTick = Argb(64, 64, 64);
constexpr uint32_t kMagnetIn = Argb(56, 0, 0);
constexpr uint32_t kMagnetOut = Argb(0, 32, 80);
// A subtitle the auto-timing placed without being sure: amber behind and in its wave, and a
// brighter amber wave while it is in focus.
constexpr uint32_t kUnsureGround = Argb(72, 40, 0);
constexpr uint32_t kUnsureWave = Argb(150, 100, 20);
constexpr uint32_t kUnsureFocusWave = Argb(200, 120, 0);

struct ColumnColours {
    uint32_t Upper;
    uint32_t Wave;
    uint32_t Lower;
    uint32_t Flat;
};

// The play cursor stands out whatever lies under it; elsewhere the focused subtitle shows light above
// and below its wave, and the gaps of its zone grey above the wave only. An unsure subtitle keeps
// its amber in and out of focus.
ColumnColours ColoursOf(bool nearCursor, bool covered, bool inSpan, bool inZone, bool unsure) {
    if (nearCursor) {
        const uint32_t light = covered ? Argb(248, 255, 222) : Argb(175, 164, 140);
        return {light, covered ? Argb(128, 192, 128) : Argb(32, 120, 56), light, light};
    }
    const uint32_t ground = unsure ? kUnsureGround : covered ? Argb(0, 32, 48) : Argb(0, 0, 0);
    ColumnColours c{ground,
                    unsure    ? kUnsureWave
                    : covered ? Argb(16, 72, 24)
                              : Argb(0, 64, 0),
                    ground, ground};
    if (inSpan) {
        c.Upper = c.Lower = Argb(160, 170, 160);
        if (covered) c.Wave = unsure ? kUnsureFocusWave : Argb(0, 100, 0);
        c.Flat = unsure ? kUnsureGround : Argb(0, 32, 48);
    }
    if (inZone && !covered) {
        c.Upper = Argb(98, 106, 98);
        c.Lower = c.Flat = Argb(0, 0, 0);
    }
    return c;
}

// Every 100 ms a short tick at the top and the bottom, longer every 500 ms and every second.
void PaintTicks(PixelImage& picture, int x, int64_t s) {
    const int h = picture.Height();
    // 200 summary points are a second, so 20 are 100 ms. Each further test only adds rows to the
    // shorter tick: 300 passes the first two and ends up 10 long.
    if (s % 20 != 0) return;
    picture.FillColumn(x, 0, 6, kTick);
    picture.FillColumn(x, h - 6, h, kTick);
    if (s % 100 != 0) return;
    picture.FillColumn(x, 6, 10, kTick);
    picture.FillColumn(x, h - 10, h - 6, kTick);
    if (s % 200 != 0) return;
    picture.FillColumn(x, 10, 15, kTick);
    picture.FillColumn(x, h - 15, h - 10, kTick);
}

// In-magnets rise above the middle, out-magnets hang below it; strengths of 0 and 1 draw nothing.
void PaintMagnets(PixelImage& picture, const WaveColumns& scene, int x) {
    const int mid = picture.Height() / 2;
    // Magnets are stored per timeline point: with the view at summary point 2000, column 50 reads
    // entry 1050. The two lists are checked separately, as their lengths may differ.
    const int64_t i = scene.ViewBegin / 2 + x;
    if (i < 0) return;
    const auto at = static_cast<size_t>(i);
    if (at < scene.MagnetsIn.size() && scene.MagnetsIn[at] > 1)
        picture.FillColumn(x, mid + 1 - scene.MagnetsIn[at], mid, kMagnetIn);
    if (at < scene.MagnetsOut.size() && scene.MagnetsOut[at] > 1)
        picture.FillColumn(x, mid + 1, mid + scene.MagnetsOut[at], kMagnetOut);
}

}  // namespace

int PaintWaveColumns(PixelImage& picture, const WaveColumns& scene, int64_t begin, int64_t end) {
    const int64_t lastPair = static_cast<int64_t>(scene.Summary.size()) - 2;
    if (lastPair < 0) return -1;
    const int64_t x0 = std::max<int64_t>((begin - scene.ViewBegin) / 2, 0);
    const int64_t x1 = std::min<int64_t>((end - scene.ViewBegin) / 2, picture.Width() - 1);
    int underCursor = -1;
    int64_t s = std::min(begin, lastPair);
    // The first shot change at or after the first column's point (a point is 10 ms).
    auto shot = std::lower_bound(scene.ShotsMs.begin(), scene.ShotsMs.end(), (scene.ViewBegin / 2 + x0) * 10);
    for (int64_t x = x0; x <= x1; ++x, s = std::min(s + 2, lastPair)) {
        const int col = static_cast<int>(x);
        const int sub = CoveringIn(scene.WavSelect, s / 2);
        const bool covered = sub >= 0;
        const bool nearCursor = scene.ShowCursor && std::abs(s - scene.Cursor) < 4;
        const bool inSpan = s >= scene.SpanFrom && s <= scene.SpanTo;
        const bool inZone = s >= scene.ZoneFrom && s <= scene.ZoneTo;
        const bool unsure = covered && StillUnsure(scene.Subs, scene.Unsure, static_cast<size_t>(sub));
        const ColumnColours c = ColoursOf(nearCursor, covered, inSpan, inZone, unsure);
        const int a = scene.Summary[static_cast<size_t>(s)];
        const int b = scene.Summary[static_cast<size_t>(s) + 1];
        if (a > b) {
            picture.FillColumn(col, 0, kWaveZeroRow - a, c.Upper);
            picture.FillColumn(col, kWaveZeroRow - a, kWaveZeroRow - b, c.Wave);
            picture.FillColumn(col, kWaveZeroRow - b, picture.Height(), c.Lower);
        } else {
            picture.FillColumn(col, 0, picture.Height(), c.Flat);
        }
        if (nearCursor && covered) underCursor = sub;
        PaintTicks(picture, col, s);
        if (scene.UseMagnet) PaintMagnets(picture, scene, col);
        // A cut shows in the column of the point it falls in, under the cursor only where none is.
        const int64_t pointEnd = (scene.ViewBegin / 2 + x + 1) * 10;
        bool cut = false;
        for (; shot != scene.ShotsMs.end() && *shot < pointEnd; ++shot)
            cut = true;
        if (cut && !nearCursor) picture.FillColumn(col, 0, picture.Height(), kShotLine);
    }
    return underCursor;
}

}  // namespace tle
