#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// True when BYTES are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
// Byte offset of the first malformed sequence, or nothing when the text is well-formed.
std::optional<size_t> FirstInvalidUtf8(std::string_view bytes);

// Conversions between UTF-8 and UTF-16. Malformed input becomes U+FFFD, so callers that must not
// lose bytes check with IsValidUtf8 first.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// The byte offset reached by walking UNITS UTF-16 code units into UTF8 from byte FROM (a character
// outside the BMP counts two units); stops at the end of the text.
size_t AdvanceUtf16Units(std::string_view utf8, size_t from, size_t units);
// How many UTF-16 code units the UTF-8 text takes.
size_t Utf16Length(std::string_view utf8);

}  // namespace tle
