#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Text in code pages and in Unicode's forms: the conversions every reader and writer of text files
// shares (the settings file as well as the subtitle and text files).
namespace tle {

// The legacy code page when the settings hold none.
inline constexpr const char* kDefaultCodePage = "GBK";

// Why CODE_PAGE cannot serve as the legacy code page, or nothing when it can: it must be known to
// the system and ASCII-compatible (every ASCII byte the same character, so that line ends, "\N" and
// override blocks are the bytes they look like; UTF-16, UTF-32 and Shift-JIS are not).
std::optional<std::string> CodePageProblem(const std::string& codePage);

// Plain ASCII text, without NUL bytes (a sign of UTF-16 or UTF-32): itself in every code page that
// can serve, so it is read and written without one.
bool IsPlainAscii(std::string_view text);

// Codecs for the legacy code page (an iconv name such as "GBK", "CP1251" or "UTF-8"). Nothing when
// a byte sequence is invalid in the code page (reading), a character has no form in it (writing) or
// the code page cannot serve (CodePageProblem): text is never dropped or replaced silently.
std::optional<std::string> LegacyToUtf8(std::string_view bytes, const std::string& codePage);
std::optional<std::string> Utf8ToLegacy(std::string_view utf8, const std::string& codePage);

// Whether CODE_PAGE names UTF-8 itself ("utf8", "UTF-8", "utf_8").
bool IsUtf8Name(const std::string& codePage);

// Any byte outside ASCII.
bool HasNonAscii(std::string_view bytes);

// Converts BYTES between code pages with iconv, refusing anything that does not convert exactly.
// BAD_OFFSET (if given) receives the input offset where conversion stopped.
std::optional<std::string> ConvertExactly(std::string_view bytes, const char* to, const char* from,
                                          size_t* badOffset = nullptr);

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
