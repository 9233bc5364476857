#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tle {

// The legacy code page when the settings hold none.
inline constexpr const char* kDefaultCodePage = "GBK";

// How a text file's bytes were stored. kUtf8: no byte-order mark, but the bytes are well-formed UTF-8
// holding at least one non-ASCII character (a plain ASCII file stays kLegacy).
enum class TextEncoding { kLegacy, kUtf8Bom, kUtf8, kUtf16Le, kUtf16Be };

// A text file read as lines. On failure ERROR holds the reason (without the file name) and the
// lines are empty.
struct TextRead {
    bool ok = false;
    std::vector<std::string> lines;  // UTF-8, without line ends
    TextEncoding encoding = TextEncoding::kLegacy;
    std::string error;
    bool codePageProblem = false;  // failed only because of the legacy code page setting
};

// Codecs for the legacy code page (an iconv name such as "GBK", "CP1251" or "UTF-8"). Nothing when
// a byte sequence is invalid in the code page (reading) or a character has no form in it (writing):
// text is never dropped or replaced silently.
std::optional<std::string> LegacyToUtf8(std::string_view bytes, const std::string& codePage);
std::optional<std::string> Utf8ToLegacy(std::string_view utf8, const std::string& codePage);

// Splits decoded text into lines at CR LF, LF or CR; a line end at the very end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

// Decodes a whole file's bytes: UTF-8 after its byte-order mark, UTF-16 LE/BE after theirs, UTF-8
// without a mark when the bytes are well-formed UTF-8 with a non-ASCII character, anything else in
// CODE_PAGE. Invalid UTF-8 after the mark and bytes invalid in the code page fail with the line
// number in ERROR, so a file is never rewritten from a lossy reading.
TextRead DecodeTextLines(std::string_view bytes, const std::string& codePage);
// Reads the file at PATH and decodes it as above; a file that cannot be read fails with the reason.
TextRead ReadTextLines(const std::string& path, const std::string& codePage);

// The bytes of LINES, each followed by CR LF: UTF-8 with the byte-order mark when UTF8_BOM is set,
// else the legacy code page. Nothing when a line has a character the code page cannot hold; then
// BAD_LINE (if given) receives the 0-based number of the first such line.
std::optional<std::string> EncodeTextLines(const std::vector<std::string>& lines, bool utf8Bom,
                                           const std::string& codePage, size_t* badLine = nullptr);

// Replaces TARGET by BYTES without ever leaving half a file: writes WORK_FILE (same folder) afresh,
// flushes it to disk and renames it over TARGET; a leftover WORK_FILE is overwritten, never used.
// An existing TARGET keeps its permission bits; a read-only TARGET is refused. On failure the work
// file is removed, TARGET is as it was and the result holds the reason (strerror text).
std::optional<std::string> ReplaceFileAtomically(const std::string& target, const std::string& workFile,
                                                 std::string_view bytes);

}  // namespace tle
