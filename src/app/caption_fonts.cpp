/*
 * Scales the caption sizes to the client height.
 */
#include "app/caption_fonts.h"

#include <algorithm>
#include <cstdint>

namespace tle {

CaptionFontSizes CaptionFontsFor(int subFontSize, int clientHeight) {
    CaptionFontSizes sizes;
    // 64-bit so that the product cannot overflow; size 26 at height 720 gives 17, neighbours 13.
    const int64_t scaled = static_cast<int64_t>(subFontSize) * clientHeight / 1080;
    sizes.Current = static_cast<int>(std::clamp<int64_t>(scaled, 10, 48));
    sizes.Neighbour = std::max(static_cast<int>(0.7 * sizes.Current + 2), 9);
    sizes.UseSubFont = sizes.Current > 16;
    return sizes;
}

}  // namespace tle
