#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tle {

// The settings file: a profile file of "[Section]" lines and "Key=Value" lines.
// Sections and keys match without regard to case (ASCII); the first of duplicate sections or keys
// wins. Integers are decimal, Booleans 1 and 0 (any other integer reads as true); a value that is
// missing or not an integer reads as the default, and so does everything in a missing or unreadable
// file. Reads go to the file each time, so edits made by hand while the program runs take effect.
//
// Every write replaces the whole file at once: the new text goes to a temporary file in the same
// folder, is flushed and then renamed over the old one, so the file is never half-written. Lines the
// program does not know (comments, other sections) are kept as they were.
//
// Text is UTF-8 in memory. On disk it is the legacy code page, except that a file which starts with
// the UTF-8 byte-order mark, or whose bytes are valid UTF-8, is read and written as UTF-8 (a file a
// Linux user edited by hand).
class IniFile {
public:
    explicit IniFile(std::filesystem::path path, std::string codePage = "GBK");

    const std::filesystem::path& Path() const { return m_path; }

    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    // The value without surrounding blanks; one pair of matching surrounding quotes is removed.
    std::string ReadString(std::string_view section, std::string_view key,
                           const std::string& defaultValue) const;

    // Each returns false when the file could not be replaced; LastError() then holds the message for
    // the user, and the file on disk is as it was.
    bool WriteInteger(std::string_view section, std::string_view key, int value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Several keys of one section in one replacement of the file, in the given order.
    bool WriteStrings(std::string_view section,
                      const std::vector<std::pair<std::string, std::string>>& values);

    // "　　" + path + " 无法写入（" + the system's reason + "）。"
    const std::string& LastError() const { return m_lastError; }

private:
    std::filesystem::path m_path;
    std::string m_codePage;
    std::string m_lastError;
};

}  // namespace tle
