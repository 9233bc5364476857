#include "files/ini_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "support/read_only.h"
#include "support/test_paths.h"

namespace tle {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Names of everything in the folder: a write must leave no working file behind.
std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

const char* const kSample =
    "; written by hand\r\n"
    "[setup]\r\n"
    "  RHYTHM = 3 \r\n"
    "Law=-3\r\n"
    "KeyStep=15\r\n"
    "Volume=abc\r\n"
    "MinTime=12abc\r\n"
    "Huge=99999999999\r\n"
    "Plus=+5\r\n"
    "Empty=\r\n"
    "Sing=2\r\n"
    "UseMagnet=0\r\n"
    "WCWP=yes\r\n"
    "Name=\"  padded  \"\r\n"
    "\r\n"
    "[Setup]\r\n"
    "Rhythm=4\r\n"
    "[File]\r\n"
    "file1=/media/a b.mkv\r\n";

TEST(IniFile, ReadsValuesWithoutRegardToCaseAndFallsBackOnGarbage) {
    TempDir dir;
    WriteBytes(dir.File("TarvikTLE.ini"), kSample);
    IniFile ini(dir.File("TarvikTLE.ini"));
    struct Case {
        const char* section;
        const char* key;
        int expected;
    } cases[] = {
        {"Setup", "Rhythm", 3},    // blanks around key and value; the first of two sections wins
        {"SETUP", "law", -3},      // negative integers are integers
        {"Setup", "KeyStep", 15},  // the store does not clamp; the settings table does
        {"Setup", "Volume", 77},   // letters: the default
        {"Setup", "MinTime", 77},  // digits followed by letters: the default
        {"Setup", "Huge", 77},     // beyond the integer range: the default
        {"Setup", "Plus", 5},      //
        {"Setup", "Empty", 77},    //
        {"Setup", "Missing", 77},  //
        {"Other", "Rhythm", 77},   // missing section
        {"File", "File1", 77},     // a path is not an integer
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadInteger(c.section, c.key, 77), c.expected) << c.key;

    EXPECT_TRUE(ini.ReadBool("Setup", "Sing", false));  // any non-zero integer is true
    EXPECT_FALSE(ini.ReadBool("Setup", "UseMagnet", true));
    EXPECT_TRUE(ini.ReadBool("Setup", "WCWP", true));  // not an integer: the default
    EXPECT_FALSE(ini.ReadBool("Setup", "WCWP", false));
    EXPECT_EQ(ini.ReadString("FILE", "FILE1", ""), "/media/a b.mkv");
    EXPECT_EQ(ini.ReadString("Setup", "Name", ""), "  padded  ");
    EXPECT_EQ(ini.ReadString("Setup", "Nothing", "dflt"), "dflt");
}

TEST(IniFile, MissingOrUnreadableFileGivesDefaults) {
    TempDir dir;
    fs::create_directory(dir.File("folder.ini"));
    for (const std::string& path :
         {dir.File("none.ini"), dir.File("folder.ini"), dir.File("no/such/dir.ini")}) {
        IniFile ini(path);
        EXPECT_EQ(ini.ReadInteger("Setup", "Rhythm", 2), 2) << path;
        EXPECT_EQ(ini.ReadString("Setup", "SubFontName", "楷体"), "楷体") << path;
    }
}

TEST(IniFile, WriteChangesOnlyItsLineAndKeepsTheRest) {
    TempDir dir;
    const std::string path = dir.File("TarvikTLE.ini");
    WriteBytes(path, kSample);
    IniFile ini(path);

    ASSERT_TRUE(ini.WriteInteger("SETUP", "rhythm", 1));
    std::string expected = kSample;
    expected.replace(expected.find("  RHYTHM = 3 "), 13, "RHYTHM=1");
    EXPECT_EQ(ReadBytes(path), expected);

    // A new key goes to the end of its section, before the blank line that separates the next one.
    ASSERT_TRUE(ini.WriteBool("setup", "ShowSub", false));
    expected.insert(expected.find("\r\n\r\n[Setup]") + 2, "ShowSub=0\r\n");
    EXPECT_EQ(ReadBytes(path), expected);

    // A new section goes to the end of the file.
    ASSERT_TRUE(ini.WriteInteger("Count", "Keyboard", 12));
    expected += "\r\n[Count]\r\nKeyboard=12\r\n";
    EXPECT_EQ(ReadBytes(path), expected);

    EXPECT_EQ(ini.ReadInteger("Setup", "Rhythm", 9), 1);
    EXPECT_FALSE(ini.ReadBool("Setup", "ShowSub", true));
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"TarvikTLE.ini"});
}

TEST(IniFile, FirstWriteCreatesFileAndFolders) {
    TempDir dir;
    const fs::path path = dir.Path() / "config" / "tarvik" / "TarvikTLE.ini";
    IniFile ini(path);
    ASSERT_TRUE(ini.WriteStrings("File", {{"File1", "/a.mkv"}, {"File2", ""}}));
    EXPECT_EQ(ReadBytes(path), "[File]\nFile1=/a.mkv\nFile2=\n");
}

TEST(IniFile, StringsComeBackExactly) {
    TempDir dir;
    IniFile ini(dir.File("TarvikTLE.ini"));
    const std::string values[] = {
        "/home/u/my films/a \"quoted\" $HOME `x` 'y'.mkv",
        "/视频/电影 第1集.mkv",
        "  blanks at both ends  ",
        "\"looks quoted\"",
        "'single'",
        "a=b;c#d[e]",
        "",
    };
    int n = 0;
    for (const auto& value : values) {
        const std::string key = "Key" + std::to_string(n++);
        ASSERT_TRUE(ini.WriteString("File", key, value)) << value;
        EXPECT_EQ(ini.ReadString("File", key, "dflt"), value);
    }
}

TEST(IniFile, NonAsciiTextUsesTheLegacyCodePageUnlessTheFileIsUtf8) {
    TempDir dir;
    const std::string gbkKai = "\xBF\xAC\xCC\xE5";  // 楷体 in GBK
    {
        IniFile ini(dir.File("new.ini"));
        ASSERT_TRUE(ini.WriteString("Setup", "SubFontName", "楷体"));
        EXPECT_EQ(ReadBytes(dir.File("new.ini")), "[Setup]\nSubFontName=" + gbkKai + "\n");
        EXPECT_EQ(ini.ReadString("Setup", "SubFontName", ""), "楷体");
    }
    {
        // Edited by hand in a UTF-8 editor: read and written as UTF-8.
        WriteBytes(dir.File("utf8.ini"), "[Setup]\nSubFontName=仿宋\n");
        IniFile ini(dir.File("utf8.ini"));
        EXPECT_EQ(ini.ReadString("Setup", "SubFontName", ""), "仿宋");
        ASSERT_TRUE(ini.WriteString("File", "File1", "/电影.mkv"));
        EXPECT_EQ(ReadBytes(dir.File("utf8.ini")), "[Setup]\nSubFontName=仿宋\n\n[File]\nFile1=/电影.mkv\n");
    }
    {
        WriteBytes(dir.File("bom.ini"), "\xEF\xBB\xBF[Setup]\r\nRhythm=1\r\n");
        IniFile ini(dir.File("bom.ini"));
        ASSERT_TRUE(ini.WriteString("Setup", "SubFontName", "楷体"));
        EXPECT_EQ(ReadBytes(dir.File("bom.ini")), "\xEF\xBB\xBF[Setup]\r\nRhythm=1\r\nSubFontName=楷体\r\n");
    }
    {
        // A character GBK cannot hold turns the whole file into UTF-8 rather than losing it.
        WriteBytes(dir.File("mixed.ini"), "[Setup]\nSubFontName=" + gbkKai + "\n");
        IniFile ini(dir.File("mixed.ini"));
        ASSERT_TRUE(ini.WriteString("File", "File1", "/films/🎬.mkv"));
        EXPECT_EQ(ini.ReadString("Setup", "SubFontName", ""), "楷体");
        EXPECT_EQ(ini.ReadString("File", "File1", ""), "/films/🎬.mkv");
    }
}

TEST(IniFile, RefusedWriteReportsAndDamagesNothing) {
    TempDir dir;
    WriteBytes(dir.File("plain"), "not a folder");
    const std::string readOnlyFile = dir.File("ro.ini");
    WriteBytes(readOnlyFile, "[Setup]\nRhythm=1\n");
    fs::permissions(readOnlyFile, fs::perms::owner_read);
    fs::create_directory(dir.File("rodir"));
    WriteBytes(dir.File("rodir/TarvikTLE.ini"), "[Setup]\nRhythm=1\n");
    test::Unchangeable frozen(dir.File("rodir"));
    ASSERT_TRUE(frozen.Held()) << frozen.How();

    // A media file named as the settings file by mistake is neither read nor rewritten.
    WriteBytes(dir.File("film.mkv"), std::string("\x1A\x45\xDF\xA3\0\0[Setup]\nRhythm=1\n", 20));

    const std::vector<std::string> paths = {dir.File("plain/TarvikTLE.ini"), readOnlyFile,
                                            dir.File("film.mkv"), dir.File("rodir/TarvikTLE.ini")};
    for (const auto& path : paths) {
        const std::string before = fs::exists(path) ? ReadBytes(path) : "";
        const auto listing = Listing(dir.Path());
        IniFile ini(path);
        EXPECT_FALSE(ini.WriteInteger("Setup", "Rhythm", 4)) << path;
        EXPECT_TRUE(ini.LastError().starts_with("　　" + path + " 无法写入（")) << ini.LastError();
        if (!before.empty()) {
            EXPECT_EQ(ReadBytes(path), before);
        }
        EXPECT_EQ(Listing(dir.Path()), listing);
    }

    // A value with a line break would break the file: refused, nothing written.
    IniFile ini(dir.File("ok.ini"));
    EXPECT_FALSE(ini.WriteString("File", "File1", "/a\nb.mkv"));
    EXPECT_FALSE(fs::exists(dir.File("ok.ini")));
}

TEST(IniFile, WritingThroughALinkKeepsTheLink) {
    TempDir dir;
    fs::create_directory(dir.File("real"));
    WriteBytes(dir.File("real/TarvikTLE.ini"), "[Setup]\nRhythm=1\n");
    fs::create_symlink(dir.File("real/TarvikTLE.ini"), dir.File("link.ini"));
    IniFile ini(dir.File("link.ini"));
    ASSERT_TRUE(ini.WriteInteger("Setup", "Rhythm", 3));
    EXPECT_TRUE(fs::is_symlink(dir.File("link.ini")));
    EXPECT_EQ(ReadBytes(dir.File("real/TarvikTLE.ini")), "[Setup]\nRhythm=3\n");
}

// A CR inside a line shows as nothing and counts as a blank; the line stays as it was (found by
// fuzzing: its value read differently after another key was written).
TEST(IniFile, ACarriageReturnInsideALineIsABlank) {
    TempDir dir;
    const std::string path = dir.File("TarvikTLE.ini");
    WriteBytes(path, "[Setup]\nRhythm=6\r\r\nName=a b\r\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Setup", "Rhythm", 0), 6);
    EXPECT_EQ(ini.ReadString("Setup", "Name", ""), "a b");
    ASSERT_TRUE(ini.WriteInteger("Setup", "KeyStep", 2));
    EXPECT_EQ(ini.ReadInteger("Setup", "Rhythm", 0), 6);
    EXPECT_EQ(ini.ReadString("Setup", "Name", ""), "a b");
    EXPECT_EQ(ReadBytes(path), "[Setup]\nRhythm=6\r\nName=a b\r\nKeyStep=2\n");
}

// Two writers of one settings file at once (two editors, or the editor and tarvik-cli) each read
// the file, change their key and write it back: holding the file's lock, neither loses the other's.
TEST(IniFile, ConcurrentWritersLoseNoChange) {
    TempDir dir;
    const std::string path = dir.File("TarvikTLE.ini");
    WriteBytes(path, "; kept\n[Setup]\n");
    constexpr int kWrites = 40;
    const auto writer = [&](const std::string& key) {
        IniFile ini(path);
        for (int i = 1; i <= kWrites; ++i)
            ASSERT_TRUE(ini.WriteInteger("Setup", key + std::to_string(i), i)) << ini.LastError();
    };
    std::thread a(writer, "A");
    std::thread b(writer, "B");
    a.join();
    b.join();
    IniFile ini(path);
    for (int i = 1; i <= kWrites; ++i) {
        EXPECT_EQ(ini.ReadInteger("Setup", "A" + std::to_string(i), 0), i);
        EXPECT_EQ(ini.ReadInteger("Setup", "B" + std::to_string(i), 0), i);
    }
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"TarvikTLE.ini"});
}

// The settings store fuzzer's findings, kept in fuzz/regressions/ini_store: a file whose only bytes
// that are no UTF-8 go away with a write read in the legacy code page before and as UTF-8 after,
// and so did every other value with it. A write now leaves the file in the encoding it was read in
// (switching the file to UTF-8 where it must), or is refused.
TEST(IniFile, AWriteNeverChangesTheEncodingAnotherValueIsReadIn) {
    const struct {
        const char* fixture;
        const char* codePage;
        const char* value;
    } cases[] = {
        {"legacy-turns-utf8.ini", "GBK", " padded "},
        {"utf16le-reads-utf8.ini", "UTF-16LE", " padded "},
        {"utf16le-reads-utf8.ini", "UTF-16LE", "中文"},
        {"legacy-turns-utf8.ini", "GBK", "中文"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + c.codePage + " " + c.value);
        TempDir dir;
        const auto path = dir.Path() / "TarvikTLE.ini";
        const std::string input = ReadBytes(test::SourceDir() / "fuzz/regressions/ini_store" / c.fixture);
        ASSERT_FALSE(input.empty());
        WriteBytes(path, input);
        IniFile ini(path, c.codePage);
        const std::string rhythm = ini.ReadString("Setup", "Rhythm", "<none>");
        if (ini.WriteString("File", "File1", c.value)) {
            EXPECT_EQ(ini.ReadString("File", "File1", "<none>"), c.value);
            EXPECT_EQ(ini.ReadString("Setup", "Rhythm", "<none>"), rhythm);
        } else {
            EXPECT_EQ(ReadBytes(path), input);
        }
    }
}

}  // namespace
}  // namespace tle
