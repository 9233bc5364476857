// Files other programs (or hostile users) hand us: text the reader cannot place, code pages that are
// no code pages for text, UTF-16, odd names. Nothing the user wrote is lost, and every file we write
// opens again.
#include <unistd.h>

#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "document/document_fixture.h"
#include "document/subtitle_writer.h"
#include "document/text_file.h"
#include "document/text_utils.h"
#include "support/fake_clock.h"

namespace tle {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

Lines Texts(const std::vector<TSub>& subs) {
    Lines out;
    for (const TSub& s : subs)
        out.push_back(s.Dialogue);
    return out;
}

std::string Utf16(const std::string& utf8, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : Utf8ToUtf16(utf8)) {
        const char hi = static_cast<char>(u >> 8);
        const char lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

class HostileFiles : public ::testing::Test, public test::DocumentFixture {
protected:
    test::FakeClock clock;
    SubtitleWriter writer{doc, dialogs, clock};

    bool Save() {
        doc.SubsDirty = true;
        return writer.SubtitleSave();
    }
};

TEST_F(HostileFiles, StrayTextIsToldAtOpenAndKeptAsOrigBeforeASaveDropsIt) {
    const std::string original =
        "WEBVTT\r\n\r\n1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n\r\n2\r\n00:00:0x - bad\r\nB\r\n";
    test::WriteBytes(base + ".srt", original);
    ASSERT_TRUE(Load().ok);
    EXPECT_EQ(Texts(doc.Subs), Lines{"A"});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].rfind("　　" + base + ".srt 中有4行文字不属于任何字幕（第1行起）", 0), 0u)
        << dialogs.messages[0];
    EXPECT_NE(dialogs.messages[0].find(base + ".srt.orig"), std::string::npos);

    ASSERT_TRUE(Save());
    EXPECT_EQ(test::ReadBytes(base + ".srt.orig"), original);
    EXPECT_EQ(test::ReadBytes(base + ".srt"), "1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n\r\n");
    // Opened and saved again, the file as it first was stays: .orig is never replaced.
    ASSERT_TRUE(Load().ok);
    ASSERT_TRUE(Save());
    EXPECT_EQ(test::ReadBytes(base + ".srt.orig"), original);
    EXPECT_EQ(dialogs.messages.size(), 1u);

    // A later file with stray text gets a copy of its own beside the first.
    const std::string later = original + "tail\r\n";
    test::WriteBytes(base + ".srt", later);
    ASSERT_TRUE(Load().ok);
    ASSERT_TRUE(Save());
    EXPECT_EQ(test::ReadBytes(base + ".srt.orig"), original);
    EXPECT_EQ(test::ReadBytes(base + ".srt.orig.2"), later);
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.errors.empty());
}

// Whatever the document holds when it is saved, the file opens again as the same document.
TEST_F(HostileFiles, EveryFileWeWriteOpensAgain) {
    const struct {
        const char* name;
        Lines texts;
    } cases[] = {
        {"every subtitle deleted", {}},
        {"literal line breaks", {"a\\N\\Nb", "\\N\\Nc", "2", "d\\N3"}},
        // Read in GBK, the GBK bytes of this text would read back as UTF-8 for 你好 (found by fuzzing).
        {"GBK bytes that are UTF-8", {"浣犲ソ"}},
        {"a text that looks like a time line",
         {"00:00:09,000 --> 00:00:10,000\\Ne\\N00:00:01,000-->00:00:02,000"}},
    };
    for (const auto& c : cases) {
        test::DocumentFixture f;
        f.WriteLines(".srt", {"1", "00:00:01,000 --> 00:00:02,000", "x", ""});
        ASSERT_TRUE(f.Load().ok);
        f.doc.Subs.clear();
        for (size_t i = 0; i < c.texts.size(); ++i) {
            const auto t = static_cast<Centis>(100 * i);
            f.doc.Subs.push_back(TSub{0, 0, t, t + 50, c.texts[i], true});
        }
        SubtitleWriter w(f.doc, f.dialogs, clock);
        f.doc.SubsDirty = true;
        ASSERT_TRUE(w.SubtitleSave()) << c.name;
        ASSERT_TRUE(f.Load().ok) << c.name << ": " << (f.dialogs.errors.empty() ? "" : f.dialogs.errors[0]);
        EXPECT_EQ(Texts(f.doc.Subs), c.texts) << c.name;
        EXPECT_TRUE(f.dialogs.messages.empty()) << c.name;
    }
}

TEST_F(HostileFiles, AnEmptyOrBlankSrtOpensAsAnEmptyDocument) {
    for (const std::string bytes : {"", "\r\n", " \t\r\n\r\n   "}) {
        test::DocumentFixture f;
        test::WriteBytes(f.base + ".srt", bytes);
        ASSERT_TRUE(f.Load().ok) << "[" << bytes << "]";
        EXPECT_TRUE(f.doc.Subs.empty());
        EXPECT_EQ(f.doc.SubCurr, -1);
        EXPECT_TRUE(f.dialogs.errors.empty() && f.dialogs.messages.empty());
    }
}

// A code page in which ASCII bytes are not ASCII (UTF-16, UTF-32, Shift-JIS's yen for "\") would
// corrupt what is written: it is refused, naming the setting, and nothing is written.
TEST_F(HostileFiles, CodePagesThatAreNotAsciiCompatibleAreRefused) {
    const std::string srt = "1\n00:00:01,000 --> 00:00:02,000\n";
    const struct {
        const char* codePage;
        std::string bytes;
        const char* hint;
    } cases[] = {
        {"UTF-16LE", Utf16(srt + "x\n", false).substr(2), ""},  // ASCII with NUL bytes is no plain ASCII
        {"UTF-32", srt + "\xD6\xD0\n", ""},
        {"UCS-2", srt + "\xD6\xD0\n", ""},
        {"SHIFT_JIS", srt + "\x93\xfa\n", "日文请用 CP932"},
    };
    for (const auto& c : cases) {
        test::DocumentFixture f;
        test::WriteBytes(f.base + ".srt", c.bytes);
        f.request.CodePage = c.codePage;
        EXPECT_FALSE(f.Load().ok) << c.codePage;
        ASSERT_EQ(f.dialogs.errors.size(), 1u) << c.codePage;
        const std::string& box = f.dialogs.errors[0];
        EXPECT_NE(box.find("代码页“" + std::string(c.codePage) + "”与 ASCII 不兼容"), std::string::npos)
            << box;
        EXPECT_NE(box.find("CodePage="), std::string::npos) << box;
        EXPECT_NE(box.find(c.hint), std::string::npos) << box;
        EXPECT_EQ(test::ReadBytes(f.base + ".srt"), c.bytes);
        EXPECT_EQ(Listing(f.dir.Path()), std::set<std::string>{"film.srt"});
    }
    // Nor is a new file made in one. Plain ASCII needs no code page: it reads and saves whatever the
    // setting, so a file we wrote in ASCII always opens again.
    request.CodePage = "UTF-16LE";
    EXPECT_FALSE(Load().ok);
    EXPECT_TRUE(fs::is_empty(dir.Path()));
    WriteLines(".srt", {"1", "00:00:01,000 --> 00:00:02,000", "x"});
    ASSERT_TRUE(Load().ok);
    EXPECT_TRUE(Save());
    EXPECT_EQ(test::ReadBytes(base + ".srt"), "1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n\r\n");
}

// In CP932 (the Japanese code page as Windows has it) 0x5C is the backslash of "\N" and the blocks.
TEST_F(HostileFiles, Cp932KeepsItsBackslashes) {
    const std::string bytes =
        "[Events]\r\nDialogue: 0,0:00:01.00,0:00:02.00,,,,,,,{\\i1}\x93\xfa\\N\x96\x7b\r\n";
    test::WriteBytes(base + ".ass", bytes);
    request.CodePage = "CP932";
    ASSERT_TRUE(Load().ok);
    EXPECT_EQ(Texts(doc.Subs), Lines{"日\\N本"});
    ASSERT_TRUE(Save());
    EXPECT_EQ(test::ReadBytes(base + ".ass"), bytes);
}

// A UTF-16 file goes back as UTF-16 with its own mark, whatever the legacy code page can hold.
TEST_F(HostileFiles, Utf16FilesStayUtf16) {
    const std::string text = "مرحبا 😀 中文";
    for (const bool big : {false, true}) {
        test::DocumentFixture f;
        test::WriteBytes(f.base + ".srt",
                         Utf16("1\r\n00:00:01,000 --> 00:00:02,000\r\n" + text + "\r\n", big));
        ASSERT_TRUE(f.Load().ok);
        f.doc.Subs[0].TimeIn = 50;
        SubtitleWriter w(f.doc, f.dialogs, clock);
        f.doc.SubsDirty = true;
        ASSERT_TRUE(w.SubtitleSave()) << (f.dialogs.errors.empty() ? "" : f.dialogs.errors[0]);
        EXPECT_EQ(test::ReadBytes(f.base + ".srt"),
                  Utf16("1\r\n00:00:00,500 --> 00:00:02,000\r\n" + text + "\r\n\r\n", big));
        ASSERT_TRUE(f.Load().ok);
        EXPECT_EQ(Texts(f.doc.Subs), Lines{text});
    }
}

TEST_F(HostileFiles, OddNamesAndPaths) {
    // The longest base name the system allows beside ".srt" and ".bak" loads and saves, and old
    // work-file names in the way change nothing.
    test::DocumentFixture f;
    f.request.BaseName = f.dir.File(std::string(247, 'n'));
    test::WriteBytes(f.request.BaseName + ".srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n");
    fs::create_directory(f.request.BaseName + ".tmp");
    ASSERT_TRUE(f.Load().ok);
    SubtitleWriter w(f.doc, f.dialogs, clock);
    f.doc.SubsDirty = true;
    EXPECT_TRUE(w.SubtitleSave()) << (f.dialogs.errors.empty() ? "" : f.dialogs.errors[0]);
    EXPECT_TRUE(fs::exists(f.request.BaseName + ".srt.bak"));

    // A subtitle name that is a link to a device or a folder says what it is, and makes nothing.
    fs::create_symlink("/dev/null", base + ".srt");
    EXPECT_FALSE(Load().ok);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0],
              "　　" + base + ".srt 是一个符号链接，指向字符设备 /dev/null，不是字幕文件，请检查。");
    fs::create_directory(base + ".ass");
    EXPECT_FALSE(Load().ok);
    EXPECT_EQ(dialogs.errors[1], "　　" + base + ".ass 是一个文件夹，不是字幕文件，请检查。");
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"film.srt", "film.ass"}));
    // A real subtitle file is still found past a folder of the preferred name.
    fs::remove(base + ".srt");
    WriteLines(".srt", {"1", "00:00:01,000 --> 00:00:02,000", "found"});
    ASSERT_TRUE(Load().ok);
    EXPECT_EQ(Texts(doc.Subs), Lines{"found"});
}

}  // namespace
}  // namespace tle
