#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/shared_text.h"
#include "files/file_stamp.h"
#include "files/text_codec.h"

namespace tle {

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

// A whole file decoded to UTF-8 once, its lines viewing into that one text (a large subtitle file is
// held once, not once more per line).
class TextLines {
public:
    size_t size() const { return m_spans.size(); }
    bool empty() const { return m_spans.empty(); }
    std::string_view operator[](size_t i) const {
        return m_text.View().substr(m_spans[i].first, m_spans[i].second);
    }
    // Line I as a piece of the one text, sharing its bytes.
    SharedText Line(size_t i) const { return m_text.Piece(m_spans[i].first, m_spans[i].second); }

    bool ok = false;
    TextEncoding encoding = TextEncoding::kLegacy;
    std::string error;
    bool codePageProblem = false;

private:
    friend TextLines DecodeShared(SharedText bytes, const std::string& codePage);
    SharedText m_text;
    std::vector<std::pair<uint32_t, uint32_t>> m_spans;  // offset and length of each line
};

// Splits decoded text into lines at CR LF, LF or CR; a line end at the very end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

// Decodes a whole file's bytes: UTF-8 after its byte-order mark, UTF-16 LE/BE after theirs, UTF-8
// without a mark when the bytes are well-formed UTF-8 with a non-ASCII character, anything else in
// CODE_PAGE. Invalid UTF-8 after the mark, bytes invalid in the code page and a code page that cannot
// serve fail with the reason in ERROR, so a file is never rewritten from a lossy reading.
TextLines DecodeText(std::string bytes, const std::string& codePage);
// The same for bytes already held as a shared text: a text that needs no conversion stays in them.
TextLines DecodeShared(SharedText bytes, const std::string& codePage);
TextRead DecodeTextLines(std::string_view bytes, const std::string& codePage);
// The bytes of a file as they were read, and the stamp of the file they were read from (looked at
// before the bytes were read, so that any later change differs from it).
struct FileAsRead {
    SharedText Bytes;
    FileStamp Stamp;
};

// Reads the file at PATH and decodes it as above; a file that cannot be read fails with the reason.
// AS_READ, when given, receives the bytes and the stamp.
TextLines ReadText(const std::string& path, const std::string& codePage, FileAsRead* asRead = nullptr);
TextRead ReadTextLines(const std::string& path, const std::string& codePage);

// The bytes of LINES, each followed by CR LF, in ENCODING: UTF-8 with or without the byte-order
// mark, UTF-16 with its mark, or the legacy CODE_PAGE. Nothing when a line has a character the
// encoding cannot hold; then BAD_LINE (if given) receives the 0-based number of the first such line.
std::optional<std::string> EncodeTextLines(const std::vector<std::string>& lines, TextEncoding encoding,
                                           const std::string& codePage, size_t* badLine = nullptr);
// The same for a whole text whose lines already end in CR LF (taken, so that UTF-8 is not copied).
std::optional<std::string> EncodeText(std::string utf8, TextEncoding encoding, const std::string& codePage,
                                      size_t* badLine = nullptr);

}  // namespace tle
