/*
 * Checks UTF-8, converts it to and from UTF-16, measures it in UTF-16 units and picks the colour
 * that warns of long texts. Validation and Utf8ToUtf16 share the strict DecodeOne, while
 * AdvanceUtf16Units and Utf16Length look only at lead bytes through LeadLength. Their counts
 * therefore match the converted text when the input is well-formed. The functions share no mutable
 * state.
 */
#include "document/text_utils.h"

#include <algorithm>

namespace tle {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at I; returns its code point and advances I, or nothing (I unchanged)
// when the sequence is malformed.
std::optional<char32_t> DecodeOne(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // C0 and C1 could only lead overlong forms and F5 upwards only values above U+10FFFF, so they
    // are refused with the stray continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return std::nullopt;
    }
    if (i + len > s.size()) return std::nullopt;
    for (size_t k = 1; k < len; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: E4 B8 AD goes from 4 to 0x138 to 0x4E2D.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Catches what the lead byte cannot tell: E0 80 80 is overlong, ED A0 80 is the surrogate
    // D800, and F4 90 80 80 is 0x110000.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += len;
    return cp;
}

// The length of the sequence led by B, as far as its lead byte tells (1 for anything malformed).
size_t LeadLength(unsigned char b) {
    if (b >= 0xF0 && b <= 0xF4) return 4;
    if (b >= 0xE0) return b <= 0xEF ? 3 : 1;
    if (b >= 0xC2) return 2;
    // Never 0, so the loops that step by this length always move on.
    return 1;
}

// Does not check CP; Utf16ToUtf8 replaces lone surrogates before calling it.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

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
        // The part before the break is measured when the break lies past the middle, otherwise the
        // part after it: of 40 bytes with the break at offset 10, p is 11 and 40 - 12 = 28 bytes
        // count.
        measured = p > n / 2 ? p - 1 : std::min<size_t>(n - (p + 1), 2048);
    }
    const int l = static_cast<int>(measured) * 10;
    RgbColor c;
    // The steps build on each other and the last overwrites blue: 70 bytes give blue 180, 76 give
    // green 200 and blue 0, 84 give red 205, green 0 and blue 40.
    if (l > 690) c.blue = Clamp(2280 - 3 * l, 0, 255);
    if (l > 750) c.green = Clamp(2480 - 3 * l, 0, 255);
    if (l > 830) {
        c.red = Clamp(2725 - 3 * l, 64, 255);
        c.blue = Clamp(2 * (l - 820), 0, 192);
    }
    return c;
}

std::optional<size_t> FirstInvalidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        // Relies on DecodeOne leaving i at the start of a malformed sequence.
        if (!DecodeOne(bytes, i)) return i;
    }
    return std::nullopt;
}

bool IsValidUtf8(std::string_view bytes) {
    return !FirstInvalidUtf8(bytes).has_value();
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = kReplacement;
        if (auto d = DecodeOne(utf8, i)) {
            cp = *d;
        } else {
            // Skips a single byte and tries again at the next, so a cut-off E4 B8 becomes two
            // U+FFFD.
            ++i;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // Enough for the worst case: a lone unit takes up to three bytes, a surrogate pair four for
    // its two units.
    out.reserve(utf16.size() * 3);
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            // Steps over the low half, which is already part of cp.
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

size_t AdvanceUtf16Units(std::string_view utf8, size_t from, size_t units) {
    size_t i = std::min(from, utf8.size());
    while (units > 0 && i < utf8.size()) {
        const size_t len = LeadLength(static_cast<unsigned char>(utf8[i]));
        // The cap keeps units from wrapping below 0: with one unit left before a four-byte
        // character, the whole character is passed.
        units -= std::min<size_t>(units, len == 4 ? 2 : 1);
        i = std::min(i + len, utf8.size());
    }
    return i;
}

size_t Utf16Length(std::string_view utf8) {
    size_t units = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        const size_t len = LeadLength(static_cast<unsigned char>(utf8[i]));
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}

}  // namespace tle
