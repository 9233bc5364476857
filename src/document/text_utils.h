#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/text_codec.h"

namespace tle {

// A 24-bit colour as the label fonts take it.
struct RgbColor {
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
    bool operator==(const RgbColor&) const = default;
};

// True when the text, up to its first NUL unit, holds an ideograph of U+4E00..U+9FA5.
bool IsHaveChinese(const std::u16string& s);

// The font colour that warns of an over-long subtitle: white up to 69 bytes, then yellow, orange,
// red and purple. Of a two-line text only the longer-looking half is measured.
RgbColor GetLegthColor(std::string_view str);

}  // namespace tle
