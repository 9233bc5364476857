/*
 * Tests UTF-16 text for a Chinese ideograph and, separately, grades a subtitle's byte length into
 * a warning colour.
 */
#include "document/text_utils.h"

#include <algorithm>

namespace tle {
namespace {

uint8_t Clamp(int x, int lo, int hi) {
    return static_cast<uint8_t>(std::clamp(x, lo, hi));
}

}  // namespace

bool IsHaveChinese(const std::u16string& s) {
    for (char16_t c : s) {
        if (c == 0) return false;
        if (c >= 0x4E00 && c <= 0x9FA5) return true;
    }
    return false;
}

RgbColor GetLegthColor(std::string_view str) {
    const size_t n = str.size();
    size_t measured = n;
    const size_t brk = str.find("\\N");
    if (brk != std::string_view::npos) {
        const size_t p = brk + 1;  // 1-based
        // p + 1 counts the bytes through the end of the break, so the subtraction leaves the
        // second half's length and cannot underflow.
        measured = p > n / 2 ? p - 1 : std::min<size_t>(n - (p + 1), 2048);
    }
    const int l = static_cast<int>(measured) * 10;
    RgbColor c;
    if (l > 690) c.blue = Clamp(2280 - 3 * l, 0, 255);
    if (l > 750) c.green = Clamp(2480 - 3 * l, 0, 255);
    // Replaces the blue already clamped to 0 above: 84 bytes give l = 840, hence red 205, green 0,
    // blue 40.
    if (l > 830) {
        c.red = Clamp(2725 - 3 * l, 64, 255);
        c.blue = Clamp(2 * (l - 820), 0, 192);
    }
    return c;
}

}  // namespace tle
