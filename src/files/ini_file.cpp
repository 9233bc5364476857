#include "files/ini_file.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <system_error>

#include "files/atomic_file.h"
#include "files/text_codec.h"

namespace tle {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// A CR inside a line (a file with CR CR LF line ends) counts as a blank, as it shows as none.
constexpr std::string_view kBlanks = " \t\r";

// Lines are kept as the file's own bytes; only values are converted, so every line the program
// does not write stays byte for byte as it was.
struct IniText {
    std::vector<std::string> lines;
    std::string eol = "\n";
    bool bom = false;
    bool utf8 = false;  // values are UTF-8 on disk rather than the legacy code page
};

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string WriteFailure(const fs::path& path, const std::string& reason) {
    return "　　" + path.string() + " 无法写入（" + reason + "）。";
}

// A settings file is a few hundred bytes of text; anything far larger, or with NUL bytes, is some
// other file named by mistake, and is neither read as settings nor rewritten.
constexpr std::uintmax_t kMaxSettingsBytes = 1 << 20;

// The lines of a settings file's BYTES and the encoding they are read in.
IniText ParseText(std::string bytes) {
    IniText text;
    if (bytes.starts_with(kUtf8Bom)) {
        text.bom = text.utf8 = true;
        bytes.erase(0, kUtf8Bom.size());
    } else {
        text.utf8 = HasNonAscii(bytes) && IsValidUtf8(bytes);
    }
    const auto firstBreak = bytes.find('\n');
    if (firstBreak != std::string::npos && firstBreak > 0 && bytes[firstBreak - 1] == '\r') text.eol = "\r\n";
    size_t start = 0;
    while (start < bytes.size()) {
        auto end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text.lines.push_back(std::move(line));
        start = end + 1;
    }
    return text;
}

// Missing file: an empty text. Unreadable file or no settings file at all: nothing.
std::optional<IniText> LoadText(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return IniText{};
    std::string error;
    auto read = ReadFileBytes(path.string(), kMaxSettingsBytes, error);
    if (!read || read->find('\0') != std::string::npos) return std::nullopt;
    return ParseText(std::move(*read));
}

std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (!line.starts_with('[')) return std::nullopt;
    const auto close = line.find(']');
    return Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

bool IsComment(std::string_view line) {
    line = Trim(line);
    return line.starts_with(';') || line.starts_with('#');
}

// [first line after the header, end) of the first section with this name.
std::optional<std::pair<size_t, size_t>> FindSection(const IniText& text, std::string_view section) {
    for (size_t i = 0; i < text.lines.size(); ++i) {
        auto name = SectionName(text.lines[i]);
        if (!name || !EqualsNoCase(*name, section)) continue;
        size_t end = i + 1;
        while (end < text.lines.size() && !SectionName(text.lines[end]))
            ++end;
        return std::make_pair(i + 1, end);
    }
    return std::nullopt;
}

std::optional<size_t> FindKey(const IniText& text, std::pair<size_t, size_t> range, std::string_view key) {
    for (size_t i = range.first; i < range.second; ++i) {
        const std::string_view line = text.lines[i];
        const auto eq = line.find('=');
        if (eq == std::string_view::npos || IsComment(line)) continue;
        if (EqualsNoCase(Trim(line.substr(0, eq)), key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> RawValue(const IniText& text, std::string_view section, std::string_view key) {
    const auto range = FindSection(text, section);
    if (!range) return std::nullopt;
    const auto at = FindKey(text, *range, key);
    if (!at) return std::nullopt;
    const std::string_view line = text.lines[*at];
    std::string_view value = Trim(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// Quotes keep blanks at the ends and quotes around the whole value from being trimmed away.
std::string QuoteIfNeeded(std::string_view value) {
    const bool blankEnds = !value.empty() && (kBlanks.find(value.front()) != std::string_view::npos ||
                                              kBlanks.find(value.back()) != std::string_view::npos);
    const bool quotedLook =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    if (blankEnds || quotedLook) return std::string("\"").append(value).append("\"");
    return std::string(value);
}

// Makes every line UTF-8 so that a value the legacy code page cannot hold can still be stored.
bool SwitchToUtf8(IniText& text, const std::string& codePage) {
    for (auto& line : text.lines) {
        if (!HasNonAscii(line)) continue;
        // A code page that is not ASCII-compatible cannot have written a line of this file.
        if (CodePageProblem(codePage)) return false;
        auto converted = LegacyToUtf8(line, codePage);
        if (!converted || converted->find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) return false;
        line = std::move(*converted);
    }
    text.utf8 = true;
    return true;
}

void SetValue(IniText& text, std::string_view section, std::string_view key, const std::string& diskValue) {
    auto range = FindSection(text, section);
    if (!range) {
        if (!text.lines.empty() && !Trim(text.lines.back()).empty()) text.lines.emplace_back();
        text.lines.push_back(std::string("[").append(section).append("]"));
        range = std::make_pair(text.lines.size(), text.lines.size());
    }
    if (auto at = FindKey(text, *range, key)) {
        const std::string& line = text.lines[*at];
        text.lines[*at] = std::string(Trim(line.substr(0, line.find('=')))) + "=" + diskValue;
        return;
    }
    // New keys go after the section's last non-empty line, so a blank line before the next section stays.
    size_t insertAt = range->second;
    while (insertAt > range->first && Trim(text.lines[insertAt - 1]).empty())
        --insertAt;
    text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                      std::string(key) + "=" + diskValue);
}

std::string Serialize(const IniText& text) {
    std::string out = text.bom ? std::string(kUtf8Bom) : std::string();
    for (const auto& line : text.lines)
        out += line + text.eol;
    return out;
}

// Whether BYTES read back as TEXT: as many lines, in the same encoding. Bytes of a value in the legacy
// code page may hold a line break, or make the whole file well-formed UTF-8 (or stop it being so).
bool ReadsBackAs(const std::string& bytes, const IniText& text) {
    if (bytes.find('\0') != std::string::npos) return false;
    const IniText again = ParseText(bytes);
    return again.lines.size() == text.lines.size() && (again.utf8 == text.utf8 || !HasNonAscii(bytes));
}

// Replaces the file at once (never half-written); a missing folder is made first.
std::optional<std::string> ReplaceFile(const fs::path& target, const std::string& bytes) {
    std::error_code ec;
    if (!target.parent_path().empty()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) return ec.message();
    }
    return ReplaceFileAtomically(target.string(), bytes);
}

}  // namespace

IniFile::IniFile(std::filesystem::path path, std::string codePage)
    : m_path(std::move(path)), m_codePage(std::move(codePage)) {}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
    const auto text = LoadText(m_path);
    if (!text) return defaultValue;
    const auto raw = RawValue(*text, section, key);
    if (!raw || raw->empty()) return defaultValue;
    std::string_view digits = *raw;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return defaultValue;
    return value;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                const std::string& defaultValue) const {
    const auto text = LoadText(m_path);
    if (!text) return defaultValue;
    auto raw = RawValue(*text, section, key);
    if (!raw) return defaultValue;
    if (text->utf8 || !HasNonAscii(*raw)) return *raw;
    return LegacyToUtf8(*raw, m_codePage).value_or(defaultValue);
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    return WriteStrings(section, {{std::string(key), std::string(value)}});
}

bool IniFile::WriteStrings(std::string_view section,
                           const std::vector<std::pair<std::string, std::string>>& values) {
    m_lastError.clear();
    // Writing through a link keeps the link and changes the file it points to.
    const fs::path target = WriteTargetOf(m_path.string());
    // Read and written under the file's lock, so that a change another process makes at the same
    // time is neither lost nor lost to.
    FileWriteLock lock;
    std::error_code ec;
    if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), ec);
    if (auto busy = LockForWriting(target.string(), lock)) {
        m_lastError = WriteFailure(m_path, *busy);
        return false;
    }
    auto text = LoadText(target);
    if (!text) {
        m_lastError = WriteFailure(m_path, "原文件无法读取或不是设置文件");
        return false;
    }
    for (const auto& [key, value] : values) {
        if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            m_lastError = WriteFailure(m_path, "值含有换行符");
            return false;
        }
        if (!text->utf8 && HasNonAscii(value) && !Utf8ToLegacy(value, m_codePage)) {
            if (!SwitchToUtf8(*text, m_codePage)) {
                m_lastError = WriteFailure(m_path, "文字无法以" + m_codePage + "编码保存");
                return false;
            }
        }
    }
    const IniText before = *text;
    const auto apply = [&](IniText& t) {
        for (const auto& [key, value] : values) {
            std::string disk = QuoteIfNeeded(value);
            if (!t.utf8 && HasNonAscii(disk)) disk = Utf8ToLegacy(disk, m_codePage).value_or(disk);
            SetValue(t, section, key, disk);
        }
    };
    apply(*text);
    std::string bytes = Serialize(*text);
    // The file must read back in the encoding it was written in; else it is written as UTF-8.
    if (!ReadsBackAs(bytes, *text) && !before.utf8) {
        *text = before;
        if (SwitchToUtf8(*text, m_codePage)) {
            apply(*text);
            bytes = Serialize(*text);
        }
    }
    if (!ReadsBackAs(bytes, *text)) {
        m_lastError = WriteFailure(m_path, "文字无法以" + m_codePage + "编码保存");
        return false;
    }
    if (auto error = ReplaceFile(target, bytes)) {
        m_lastError = WriteFailure(m_path, *error);
        return false;
    }
    return true;
}

}  // namespace tle
