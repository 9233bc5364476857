/*
 * Converts text between UTF-8, UTF-16 and the legacy code pages that iconv knows. Legacy
 * conversion is strict: the code page must first pass CodePageProblem, and ConvertExactly then
 * gives the whole text or nothing. The UTF-16 conversions are lenient and put U+FFFD where the
 * input is malformed. AdvanceUtf16Units and Utf16Length judge by lead bytes alone, so they agree
 * with Utf8ToUtf16 only on valid UTF-8.
 */
#include "files/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace tle {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at I; returns its code point and advances I, or nothing (I unchanged)
// when the sequence is malformed.
std::optional<char32_t> DecodeOne(std::string_view s, size_t& i) {
    // A plain char may be signed, which would make the range tests on bytes from 0x80 up fail.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // 0xC0 and 0xC1 could only lead overlong forms of ASCII, so two-byte leads start at 0xC2.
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
        // Each continuation byte adds six bits: E4 B8 AD goes from 0x4 to 0x138 to 0x4E2D.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += len;
    return cp;
}

// The length of the sequence led by B, as far as its lead byte tells (1 for anything malformed).
size_t LeadLength(unsigned char b) {
    if (b >= 0xF0 && b <= 0xF4) return 4;
    // 0xF5 to 0xFF miss the test above and count as one byte here.
    if (b >= 0xE0) return b <= 0xEF ? 3 : 1;
    if (b >= 0xC2) return 2;
    return 1;
}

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

bool CodePageKnown(const std::string& codePage) {
    if (codePage.empty()) return false;  // iconv would take the locale's charset
    iconv_t cd = iconv_open("UTF-8", codePage.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    return true;
}

std::string UpperName(const std::string& codePage) {
    std::string n;
    for (char c : codePage)
        n += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return n;
}

// Every ASCII character must come back as the same single byte, both ways.
bool AsciiCompatible(const std::string& codePage) {
    std::string ascii;
    for (int c = 1; c < 0x80; ++c)
        ascii += static_cast<char>(c);
    // A failed conversion yields an empty optional, which never equals the string, so it counts as
    // incompatible. UTF-16 fails because its ASCII characters take two bytes.
    const auto decoded = ConvertExactly(ascii, "UTF-8", codePage.c_str());
    const auto encoded = ConvertExactly(ascii, codePage.c_str(), "UTF-8");
    return decoded == ascii && encoded == ascii;
}

}  // namespace

std::optional<std::string> ConvertExactly(std::string_view bytes, const char* to, const char* from,
                                          size_t* badOffset) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (badOffset) *badOffset = 0;
        return std::nullopt;
    }
    std::string out;
    // The size is a first guess; the extra 16 keeps the buffer from being empty, so doubling it
    // always gains room.
    out.resize(bytes.size() * 2 + 16);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    size_t produced = 0;
    bool ok = true;
    while (inLeft > 0) {
        // Recomputed on every round because a resize may have moved the buffer.
        char* outPtr = out.data() + produced;
        size_t outLeft = out.size() - produced;
        const size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        produced = out.size() - outLeft;
        if (r != static_cast<size_t>(-1)) {
            // iconv counts characters it replaced by its own guess; those are not exact.
            if (r > 0) ok = false;
            if (!ok) break;
            continue;
        }
        // The output is full, but what was converted so far stands; iconv has advanced IN, so the
        // next round resumes there.
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        ok = false;  // EILSEQ: invalid or unrepresentable; EINVAL: cut short at the end
        break;
    }
    if (ok) {
        char* outPtr = out.data() + produced;
        size_t outLeft = out.size() - produced;
        // A call without input writes the closing shift sequence that stateful encodings need.
        // Empty input skips the loop and arrives here directly.
        if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) ok = false;
        produced = out.size() - outLeft;
    }
    // On an iconv error the input pointer rests on the offending sequence, so the bytes consumed
    // are its offset. On success badOffset is left untouched.
    if (!ok && badOffset) *badOffset = bytes.size() - inLeft;
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(produced);
    return out;
}

bool IsUtf8Name(const std::string& codePage) {
    std::string n;
    for (char c : codePage) {
        if (c != '-' && c != '_') n += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return n == "UTF8";
}

bool HasNonAscii(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool IsPlainAscii(std::string_view text) {
    // A NUL byte disqualifies the text although it is ASCII; an empty text passes.
    return !HasNonAscii(text) && text.find('\0') == std::string_view::npos;
}

std::optional<std::string> CodePageProblem(const std::string& codePage) {
    if (IsUtf8Name(codePage)) return std::nullopt;
    // Asked before the ASCII test, which an unknown code page would fail too, giving the user the
    // wrong message.
    if (!CodePageKnown(codePage)) return "系统不认识代码页“" + codePage + "”";
    if (AsciiCompatible(codePage)) return std::nullopt;
    const std::string name = UpperName(codePage);
    const bool shiftJis = name.find("SHIFT") != std::string::npos || name.find("SJIS") != std::string::npos;
    return "代码页“" + codePage + "”与 ASCII 不兼容，不能用于字幕文件" +
           (shiftJis ? "（日文请用 CP932）" : "");
}

std::optional<std::string> LegacyToUtf8(std::string_view bytes, const std::string& codePage) {
    if (IsUtf8Name(codePage)) {
        if (!IsValidUtf8(bytes)) return std::nullopt;
        return std::string(bytes);
    }
    // A returned value is a complaint, so a filled optional means refusal.
    if (CodePageProblem(codePage)) return std::nullopt;
    return ConvertExactly(bytes, "UTF-8", codePage.c_str());
}

std::optional<std::string> Utf8ToLegacy(std::string_view utf8, const std::string& codePage) {
    if (IsUtf8Name(codePage)) {
        if (!IsValidUtf8(utf8)) return std::nullopt;
        return std::string(utf8);
    }
    if (CodePageProblem(codePage)) return std::nullopt;
    // One character that the code page lacks makes the whole conversion fail, so no text is
    // silently lost.
    return ConvertExactly(utf8, codePage.c_str(), "UTF-8");
}

std::optional<size_t> FirstInvalidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        // DecodeOne leaves i in place on failure, so i is the offset where the malformed sequence
        // starts.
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
            // Skips a single byte and tries again, so a cut-off E4 B8 gives two replacement
            // characters.
            ++i;
        }
        if (cp >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits give D83D and
            // lower ten bits DE00.
            cp -= 0x10000;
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
    // Three bytes per unit is the most needed, as a surrogate pair takes four bytes for its two
    // units.
    out.reserve(utf16.size() * 3);
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A surrogate without its partner would encode to bytes that DecodeOne rejects.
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
        // A four-byte character costs two units. When only one is left it is still passed whole,
        // and the min keeps the unsigned count from wrapping.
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
        // A sequence cut short may carry i past the end, which merely ends the loop.
        i += len;
    }
    return units;
}

}  // namespace tle
