/*
 * Walks the dialogue once as UTF-8: markup is stepped over at byte level first, then one code
 * point is decoded, dropped if it is not read, and otherwise counted, with CJK ones counted a
 * second time. The speed is that count over the subtitle's duration, and the share of CJK
 * characters picks the limit it is measured against.
 */
#include "timing/reading_speed.h"

#include <algorithm>

namespace tle {
namespace {

// The next code point of TEXT from byte I (I moves past it); a malformed byte is one U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    // The lead byte gives the length and the top bits, and each following byte adds six: C3 A9
    // starts as 3 and becomes (3 << 6) | 0x29 = E9.
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t c = b;
    if (b >= 0xF0 && b < 0xF8) {
        extra = 3;
        c = b & 0x07;
    } else if (b >= 0xE0) {
        extra = 2;
        c = b & 0x0F;
    } else if (b >= 0xC0) {
        extra = 1;
        c = b & 0x1F;
    } else if (b >= 0x80) {
        ++i;
        return U'\uFFFD';
    }
    ++i;
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return U'\uFFFD';
        c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        ++i;
    }
    return c;
}

bool InRange(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

bool IsCjk(char32_t c) {
    // The kana range also holds U+30FB, which never counts because the caller asks IsNotRead
    // first.
    return InRange(c, 0x4E00, 0x9FFF) || InRange(c, 0x3400, 0x4DBF) || InRange(c, 0x20000, 0x3134F) ||
           InRange(c, 0xF900, 0xFAFF) || InRange(c, 0x3040, 0x30FF) ||  // kana
           InRange(c, 0xAC00, 0xD7AF) || InRange(c, 0x1100, 0x11FF) ||  // hangul
           c == 0x3005 || c == 0x3007;                                  // 々 〇
}

// Spaces, punctuation and symbols: nothing a viewer spells out.
bool IsNotRead(char32_t c) {
    if (c < 0x80) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        return !alnum;
    }
    return InRange(c, 0x80, 0xBF) || c == 0xD7 || c == 0xF7 ||  // Latin-1 spaces, signs, punctuation
           InRange(c, 0x2000, 0x2BFF) ||  // general punctuation, arrows, maths, symbols, ♪
           InRange(c, 0x3000, 0x3004) || InRange(c, 0x3008, 0x303F) ||  // CJK spaces and punctuation
           c == 0x30FB ||                                               // ・
           InRange(c, 0xFE10, 0xFE6F) ||                                // vertical and small forms
           InRange(c, 0xFF00, 0xFF0F) || InRange(c, 0xFF1A, 0xFF20) ||  // full-width punctuation
           InRange(c, 0xFF3B, 0xFF40) || InRange(c, 0xFF5B, 0xFF65) || InRange(c, 0xFE00, 0xFE0F) ||
           InRange(c, 0x1F000, 0x1FAFF) || c == 0xFEFF || c == 0xFFFD;  // emoji, marks
}

// Byte after a markup tag starting at I ("<i>", "</font>"), or I when none starts there.
size_t SkipTag(std::string_view text, size_t i) {
    size_t j = i + 1;
    if (j < text.size() && text[j] == '/') ++j;
    // A letter must follow "<" or "</", so "<3" and "a < b" stay text.
    if (j >= text.size() || !((text[j] >= 'a' && text[j] <= 'z') || (text[j] >= 'A' && text[j] <= 'Z')))
        return i;
    const size_t end = text.find('>', j);
    return end == std::string_view::npos ? i : end + 1;
}

}  // namespace

ReadCharacters CountReadCharacters(std::string_view text) {
    ReadCharacters n;
    size_t i = 0;
    while (i < text.size()) {
        const char b = text[i];
        if (b == '{') {
            const size_t end = text.find('}', i);
            // Without a closing brace the rest is ordinary text: "{" itself is not read, but what
            // follows is counted.
            if (end != std::string_view::npos) {
                i = end + 1;
                continue;
            }
        } else if (b == '\\' && i + 1 < text.size() &&
                   (text[i + 1] == 'N' || text[i + 1] == 'n' || text[i + 1] == 'h')) {
            // Both bytes go together, or the letter of the escape would count as read.
            i += 2;
            continue;
        } else if (b == '<') {
            const size_t next = SkipTag(text, i);
            if (next != i) {
                i = next;
                continue;
            }
        }
        const char32_t c = NextCodePoint(text, i);
        // Malformed bytes end here too, since U+FFFD is among the characters not read.
        if (IsNotRead(c)) continue;
        ++n.Count;
        if (IsCjk(c)) ++n.Cjk;
    }
    return n;
}

ReadingSpeed ReadingSpeedOf(const TSub& sub, const ReadingSpeedLimits& limits) {
    const ReadCharacters n = CountReadCharacters(sub.Dialogue);
    ReadingSpeed r;
    // Exactly half is not enough: 2 CJK characters of 4 take the Latin limit.
    r.Cjk = n.MostlyCjk();
    r.Limit = r.Cjk ? limits.Cjk : limits.Latin;
    const int64_t duration = std::max<int64_t>(int64_t{sub.TimeOut} - sub.TimeIn, 1);
    // Times are centiseconds, hence the 100: 34 characters in 200 cs give 17.0.
    r.Cps = n.Count * 100.0 / static_cast<double>(duration);
    return r;
}

}  // namespace tle
