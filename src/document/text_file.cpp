#include "document/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "document/text_utils.h"
#include "files/atomic_file.h"

namespace tle {
namespace {

// Subtitle and text files are a few megabytes at most; anything far larger is not one.
constexpr size_t kMaxTextFileBytes = 256 * 1024 * 1024;

// 1-based number of the line that holds byte OFFSET of an ASCII-compatible text.
size_t LineOfOffset(std::string_view bytes, size_t offset) {
    size_t line = 1;
    for (size_t i = 0; i < offset && i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
    }
    return line;
}

// Expects the bytes after the mark. badUnit receives a zero-based index in 16-bit units, so a
// surrogate pair before it counts as two.
std::optional<std::string> DecodeUtf16(std::string_view bytes, bool bigEndian, size_t& badUnit) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        // The bytes 2D 4E give 0x4E2D in little-endian order and 0x2D4E in big-endian order.
        units += static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        // A high surrogate followed by a low one is stepped over as a pair. Either one alone has
        // no valid UTF-8 form, so the text is refused.
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            ++i;
        } else if (high || low) {
            badUnit = i;
            return std::nullopt;
        }
    }
    // The loop above leaves out a last odd byte. It is reported only after the surrogate check, so
    // an earlier fault is named first; 5 bytes give two units and badUnit 2.
    if (bytes.size() % 2 != 0) {
        badUnit = units.size();
        return std::nullopt;
    }
    return Utf16ToUtf8(units);
}

template <typename Result>
Result Failed(std::string error, bool codePageProblem = false) {
    // Serves both TextLines and TextRead, leaving ok at its default. codePageProblem is set when a
    // legacy decode fails, whether the code page is unusable or the bytes are invalid in it.
    Result r;
    r.error = std::move(error);
    r.codePageProblem = codePageProblem;
    return r;
}

// Records each line as offset and length without copying, so the spans mean something only
// together with this very text. "a\r\n\r\nb" gives (0,1), (3,0) and (5,1). Offsets are 32-bit, so
// the text must stay below 4 GiB.
void SplitSpans(std::string_view text, size_t from, std::vector<std::pair<uint32_t, uint32_t>>& spans) {
    spans.reserve(static_cast<size_t>(std::count(text.begin() + static_cast<long>(from), text.end(), '\n')) +
                  1);
    size_t start = from;
    size_t i = from;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        spans.emplace_back(static_cast<uint32_t>(start), static_cast<uint32_t>(i - start));
        i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    // Only an unterminated last line is added here: "a\r\n" is one line, not two, and an empty
    // text has none.
    if (start < text.size())
        spans.emplace_back(static_cast<uint32_t>(start), static_cast<uint32_t>(text.size() - start));
}

// The UTF-8 text of BYTES in the legacy code page, or the reason it cannot be read.
std::optional<std::string> DecodeLegacy(std::string_view bytes, const std::string& codePage,
                                        std::string& error) {
    if (auto problem = CodePageProblem(codePage)) {
        error = *problem;
        return std::nullopt;
    }
    size_t bad = 0;
    auto text = IsUtf8Name(codePage) ? LegacyToUtf8(bytes, codePage)
                                     : ConvertExactly(bytes, "UTF-8", codePage.c_str(), &bad);
    if (!text) {
        if (IsUtf8Name(codePage)) bad = FirstInvalidUtf8(bytes).value_or(0);
        error =
            "第" + std::to_string(LineOfOffset(bytes, bad)) + "行含有代码页“" + codePage + "”中无效的字节";
    }
    return text;
}

// The mark goes first, then each unit in the chosen order: U+4E2D becomes 4E 2D big-endian and 2D
// 4E little-endian. Callers must check the UTF-8 beforehand, as there is no way to report a
// failure here.
std::string Utf16Bytes(std::string_view utf8, bool bigEndian) {
    const std::u16string units = Utf8ToUtf16(utf8);
    std::string out;
    out.reserve(units.size() * 2 + 2);
    out += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t u : units) {
        const auto hi = static_cast<char>(u >> 8);
        const auto lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// True when DecodeText would read BYTES as Unicode (by a mark, or as UTF-8) rather than in a code page.
bool ReadsAsUnicode(std::string_view bytes) {
    // Must accept the same bytes as the Unicode branches of DecodeShared, since EncodeText relies
    // on it to foresee how its output will be read.
    if (bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return true;
    return HasNonAscii(bytes) && IsValidUtf8(bytes);
}

// The bytes of a regular file of a settled size, read straight into one shared text without being
// set to zero first; nothing for anything else (an empty, growing or unreadable file, a special
// file), which ReadFileBytes then reads or explains.
std::optional<SharedText> ReadWholeFileShared(const std::string& path, FileStamp* stamp) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::optional<SharedText> out;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<uint64_t>(st.st_size) <= kMaxTextFileBytes) {
        const auto size = static_cast<size_t>(st.st_size);
        char* bytes = nullptr;
        SharedText text = SharedText::Uninitialised(size, bytes);
        size_t got = 0;
        while (got < size) {
            const ssize_t n = ::read(fd, bytes + got, size - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        char more = 0;
        if (got == size && ::read(fd, &more, 1) == 0) {
            if (stamp) *stamp = StampOfStat(st, 0);
            out = std::move(text);
        }
    }
    ::close(fd);
    return out;
}

}  // namespace

// Copies every line, so the result does not depend on the text's lifetime.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::pair<uint32_t, uint32_t>> spans;
    SplitSpans(text, 0, spans);
    std::vector<std::string> lines;
    lines.reserve(spans.size());
    for (const auto& [offset, length] : spans)
        lines.emplace_back(text.substr(offset, length));
    return lines;
}

// The order of the tests decides the result: a mark wins, then well-formed UTF-8 with non-ASCII
// characters, then plain ASCII, and only the rest needs the code page. A marked file with invalid
// content is refused, not tried in the code page.
TextLines DecodeShared(SharedText bytes, const std::string& codePage) {
    TextLines r;
    size_t from = 0;
    const std::string_view view = bytes.View();
    if (view.substr(0, 3) == "\xEF\xBB\xBF") {
        r.encoding = TextEncoding::kUtf8Bom;
        if (auto bad = FirstInvalidUtf8(view.substr(3))) {
            return Failed<TextLines>("第" + std::to_string(LineOfOffset(view.substr(3), *bad)) +
                                     "行不是有效的 UTF-8 文本");
        }
        r.m_text = std::move(bytes);
        from = 3;  // the mark is no part of the first line
    } else if (view.substr(0, 2) == "\xFF\xFE" || view.substr(0, 2) == "\xFE\xFF") {
        const bool big = view[0] == '\xFE';
        r.encoding = big ? TextEncoding::kUtf16Be : TextEncoding::kUtf16Le;
        size_t badUnit = 0;
        auto text = DecodeUtf16(view.substr(2), big, badUnit);
        if (!text)
            return Failed<TextLines>("第" + std::to_string(badUnit + 1) + "个字符起不是有效的 UTF-16 文本");
        r.m_text = SharedText::Adopt(std::move(*text));
    } else if (HasNonAscii(view) && IsValidUtf8(view)) {
        // Most files on this platform are UTF-8 without a mark; a legacy-encoded text of any length
        // is almost never well-formed UTF-8 by chance.
        r.encoding = TextEncoding::kUtf8;
        r.m_text = std::move(bytes);
    } else if (IsPlainAscii(view)) {
        // Plain ASCII reads the same in every usable code page, so codePage is not looked at and
        // an unusable one does not stop the file from opening.
        r.encoding = TextEncoding::kLegacy;
        r.m_text = std::move(bytes);
    } else {
        // Left here are bytes that are not valid UTF-8, and ASCII with NUL bytes.
        r.encoding = TextEncoding::kLegacy;
        std::string error;
        auto text = DecodeLegacy(view, codePage, error);
        if (!text) return Failed<TextLines>(error, true);
        r.m_text = SharedText::Adopt(std::move(*text));
    }
    // Spans are taken from the stored text, not from the view of the input, because a converted
    // text has different offsets.
    SplitSpans(r.m_text.View(), from, r.m_spans);
    r.ok = true;
    return r;
}

TextLines DecodeText(std::string bytes, const std::string& codePage) {
    return DecodeShared(SharedText::Adopt(std::move(bytes)), codePage);
}

TextRead DecodeTextLines(std::string_view bytes, const std::string& codePage) {
    const TextLines decoded = DecodeText(std::string(bytes), codePage);
    if (!decoded.ok) return Failed<TextRead>(decoded.error, decoded.codePageProblem);
    TextRead r;
    r.ok = true;
    r.encoding = decoded.encoding;
    r.lines.reserve(decoded.size());
    for (size_t i = 0; i < decoded.size(); ++i)
        r.lines.emplace_back(decoded[i]);
    return r;
}

TextLines ReadText(const std::string& path, const std::string& codePage, FileAsRead* asRead) {
    FileStamp stamp;
    std::optional<SharedText> shared = ReadWholeFileShared(path, &stamp);
    if (!shared) {
        stamp = StampOfPath(path, 0);
        std::string error;
        auto bytes = ReadFileBytes(path, kMaxTextFileBytes, error);
        if (!bytes) return Failed<TextLines>(error);
        shared = SharedText::Adopt(std::move(*bytes));
    }
    if (asRead) {
        stamp.Hash = HashOf(shared->View());
        // A file that could not be looked at is known by its bytes alone.
        if (!stamp.Known) {
            stamp.Known = true;
            stamp.Size = static_cast<int64_t>(shared->size());
        }
        asRead->Stamp = stamp;
        asRead->Bytes = *shared;
    }
    return DecodeShared(std::move(*shared), codePage);
}

TextRead ReadTextLines(const std::string& path, const std::string& codePage) {
    std::string error;
    auto bytes = ReadFileBytes(path, kMaxTextFileBytes, error);
    if (!bytes) return Failed<TextRead>(error);
    return DecodeTextLines(*bytes, codePage);
}

std::optional<std::string> EncodeText(std::string utf8, TextEncoding encoding, const std::string& codePage,
                                      size_t* badLine) {
    const auto refuse = [&](size_t offset) -> std::optional<std::string> {
        if (badLine) *badLine = LineOfOffset(utf8, offset) - 1;
        return std::nullopt;
    };
    const bool legacy = encoding == TextEncoding::kLegacy;
    if (legacy && IsPlainAscii(utf8)) return utf8;
    if (legacy && CodePageProblem(codePage)) return refuse(0);
    if (!legacy || IsUtf8Name(codePage)) {
        if (auto bad = FirstInvalidUtf8(utf8)) return refuse(*bad);
    }
    switch (encoding) {
        case TextEncoding::kUtf8Bom:
            utf8.insert(0, "\xEF\xBB\xBF");
            return utf8;
        case TextEncoding::kUtf8:
            // The mark keeps the text itself where the reader would not read it as UTF-8: a text that
            // begins with U+FEFF (taken for the mark), ASCII with NUL bytes (taken for UTF-16, which
            // needs a code page).
            if (utf8.starts_with("\xEF\xBB\xBF") || (!HasNonAscii(utf8) && !IsPlainAscii(utf8)))
                utf8.insert(0, "\xEF\xBB\xBF");
            return utf8;
        case TextEncoding::kUtf16Le:
        case TextEncoding::kUtf16Be:
            return Utf16Bytes(utf8, encoding == TextEncoding::kUtf16Be);
        case TextEncoding::kLegacy:
            break;
    }
    if (IsUtf8Name(codePage)) return EncodeText(std::move(utf8), TextEncoding::kUtf8, codePage, badLine);
    size_t bad = 0;
    auto out = ConvertExactly(utf8, codePage.c_str(), "UTF-8", &bad);
    if (!out) return refuse(bad);
    // Bytes the reader takes for UTF-8 or for a marked file would read back as another text: such a
    // text goes out as UTF-8, which reads back as itself.
    if (ReadsAsUnicode(*out)) return EncodeText(std::move(utf8), TextEncoding::kUtf8, codePage, badLine);
    return out;
}

std::optional<std::string> EncodeTextLines(const std::vector<std::string>& lines, TextEncoding encoding,
                                           const std::string& codePage, size_t* badLine) {
    // Three bytes for a possible UTF-8 mark, then two per line for CR LF: lines of 5 and 0 bytes
    // reserve 12.
    size_t total = 3;
    for (const std::string& l : lines)
        total += l.size() + 2;
    std::string text;
    text.reserve(total);
    for (const std::string& l : lines) {
        text += l;
        text += "\r\n";
    }
    return EncodeText(std::move(text), encoding, codePage, badLine);
}

}  // namespace tle
