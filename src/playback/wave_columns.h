#pragma once

#include <cstdint>
#include <span>

#include "playback/pixel_image.h"
#include "timing/timeline.h"
#include "timing/unsure_marks.h"

namespace tle {

// The wave's zero line: a summary value v is drawn at row 110 - v.
inline constexpr int kWaveZeroRow = 110;
// The colour of a shot change's line.
inline constexpr uint32_t kShotLine = Argb(214, 120, 255);

// What one stretch of wave-panel columns shows. Coordinates are summary points, two per point of the
// timeline; one column shows one point.
struct WaveColumns {
    std::span<const int8_t> Summary;  // upper and lower value of each point, in pairs
    std::span<const TWavSelect> WavSelect;
    std::span<const uint8_t> MagnetsIn;
    std::span<const uint8_t> MagnetsOut;
    // The subtitles and the auto-timing's marks on them: a line still where it was placed without
    // certainty is drawn amber.
    std::span<const TSub> Subs;
    std::span<const UnsureMark> Unsure;
    bool UseMagnet = true;
    std::span<const int64_t> ShotsMs;  // the picture's cuts, ms ascending: a thin line across the panel
    int64_t ViewBegin = 0;             // summary point of column 0
    int64_t Cursor = 0;
    bool ShowCursor = false;
    // The subtitle in focus, and the gaps around it that belong to it; empty when FROM > TO.
    int64_t SpanFrom = 1, SpanTo = 0;
    int64_t ZoneFrom = 1, ZoneTo = 0;
};

// Paints the columns of summary points BEGIN..END (both even, inside the summary) into PICTURE.
// Returns the subtitle under the cursor that the painting found, -1 when none.
int PaintWaveColumns(PixelImage& picture, const WaveColumns& scene, int64_t begin, int64_t end);

}  // namespace tle
