#include "document/text_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/test_paths.h"

namespace tle {
namespace {

using Lines = std::vector<std::string>;

TEST(TextFile, LinesEndAtCrLfLfOrCr) {
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\r\nb\r\rc", {"a", "", "b", "", "c"}},
        {"\n", {""}},
        {"x\n\n", {"x", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(TextFile, DecodesByMarkOrByTheLegacyCodePage) {
    const struct {
        std::string bytes;
        std::string codePage;
        TextEncoding encoding;
        Lines lines;
    } cases[] = {
        {"\xEF\xBB\xBF中文\r\nx", "GBK", TextEncoding::kUtf8Bom, {"中文", "x"}},
        {std::string("\xFF\xFE\x2D\x4E\x0A\x00\x61\x00", 8), "GBK", TextEncoding::kUtf16Le, {"中", "a"}},
        {std::string("\xFE\xFF\x4E\x2D\x00\x0D\x00\x61", 8), "GBK", TextEncoding::kUtf16Be, {"中", "a"}},
        {"\xD6\xD0\xCE\xC4\nabc", "GBK", TextEncoding::kLegacy, {"中文", "abc"}},
        {"\xEF\xF0\xE8", "CP1251", TextEncoding::kLegacy, {"при"}},
        // Without a mark, well-formed UTF-8 with a non-ASCII character is UTF-8 whatever the code page.
        {"\xE4\xB8\xAD", "UTF-8", TextEncoding::kUtf8, {"中"}},
        {"abc\n\xE4\xB8\xAD\xE6\x96\x87\r\n", "GBK", TextEncoding::kUtf8, {"abc", "中文"}},
        {"\xD0\xBF\xD1\x80\xD0\xB8", "NO-SUCH-CODE-PAGE", TextEncoding::kUtf8, {"при"}},
        // Plain ASCII, and bytes that are not UTF-8, go through the code page.
        {"plain\nascii", "GBK", TextEncoding::kLegacy, {"plain", "ascii"}},
        {"ok \xD6\xD0", "GBK", TextEncoding::kLegacy, {"ok 中"}},
    };
    for (const auto& c : cases) {
        TextRead r = DecodeTextLines(c.bytes, c.codePage);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.encoding, c.encoding);
        EXPECT_EQ(r.lines, c.lines);
    }
}

TEST(TextFile, RefusesBytesThatWouldNotSurviveARoundTrip) {
    const struct {
        std::string bytes;
        std::string codePage;
        std::string errorHas;
    } cases[] = {
        {"ok\nok\n\xEF\xBB", "UTF-8", "第3行"},  // cut-short UTF-8 in a UTF-8 code page
        {"\xEF\xBB\xBF"
         "a\n\xFF",
         "GBK", "第2行"},                                       // invalid UTF-8 after the mark
        {"a\nb\n\xD6", "GBK", "第3行"},                         // half a GBK character
        {"a\n\x81\x0A", "GBK", "第2行"},                        // lead byte before a line end
        {std::string("\xFF\xFE\x00\xD8", 4), "GBK", "UTF-16"},  // lone surrogate
        {"abc\xD6\xD0", "NO-SUCH-CODE-PAGE", "NO-SUCH-CODE-PAGE"},
        {"abc\xD6\xD0", "UTF-16LE", "与 ASCII 不兼容"},
        {std::string("a\0b\0", 4), "UTF-16LE", "与 ASCII 不兼容"},  // NUL bytes: no plain ASCII
    };
    for (const auto& c : cases) {
        TextRead r = DecodeTextLines(c.bytes, c.codePage);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.lines.empty());
        EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
    }
    // Plain ASCII needs no code page at all.
    for (const char* codePage : {"NO-SUCH-CODE-PAGE", "UTF-16LE", ""}) {
        EXPECT_EQ(DecodeTextLines("abc\ndef", codePage).lines, (Lines{"abc", "def"})) << codePage;
        EXPECT_EQ(EncodeTextLines({"abc"}, TextEncoding::kLegacy, codePage), "abc\r\n") << codePage;
    }
}

// Text whose bytes in the code page the reader would take for UTF-8 or for a mark would open as
// another text: it goes out as UTF-8 (marked where it begins with U+FEFF), which opens as itself.
TEST(TextFile, WrittenTextAlwaysReadsBackAsItself) {
    const struct {
        std::string line;
        TextEncoding encoding;
        const char* codePage;
        std::string bytes;
    } cases[] = {
        {"浣犲ソ", TextEncoding::kLegacy, "GBK", "浣犲ソ\r\n"},  // its GBK bytes are UTF-8 for 你好
        {"яю", TextEncoding::kLegacy, "CP1251", "яю\r\n"},       // FF FE, the UTF-16 mark
        {"п»ї", TextEncoding::kLegacy, "CP1251", "п»ї\r\n"},     // EF BB BF, the UTF-8 mark
        {"中文", TextEncoding::kLegacy, "GBK", "\xD6\xD0\xCE\xC4\r\n"},
        {"\xEF\xBB\xBFx", TextEncoding::kUtf8, "GBK", "\xEF\xBB\xBF\xEF\xBB\xBFx\r\n"},
        // Read as UTF-8, then left with ASCII and NUL bytes, which would need a code page that can
        // serve (found by fuzzing the SRT and SSA readers).
        {std::string("a\0b", 3), TextEncoding::kUtf8, "UTF-16LE",
         std::string("\xEF\xBB\xBF"
                     "a\0b\r\n",
                     8)},
    };
    for (const auto& c : cases) {
        const auto bytes = EncodeTextLines({c.line}, c.encoding, c.codePage);
        EXPECT_EQ(bytes, c.bytes) << c.line;
        EXPECT_EQ(DecodeTextLines(bytes.value_or(""), c.codePage).lines, Lines{c.line}) << c.line;
    }
}

TEST(TextFile, EncodesWithCrLfAndRefusesWhatTheCodePageCannotHold) {
    EXPECT_EQ(EncodeTextLines({"中", "a"}, TextEncoding::kUtf8Bom, "GBK"), "\xEF\xBB\xBF中\r\na\r\n");
    EXPECT_EQ(EncodeTextLines({"中", ""}, TextEncoding::kLegacy, "GBK"), "\xD6\xD0\r\n\r\n");
    EXPECT_EQ(EncodeTextLines({}, TextEncoding::kLegacy, "GBK"), "");
    size_t bad = 99;
    EXPECT_EQ(EncodeTextLines({"ok", "ok", "emoji \xF0\x9F\x98\x80"}, TextEncoding::kLegacy, "GBK", &bad),
              std::nullopt);
    EXPECT_EQ(bad, 2u);
    EXPECT_EQ(EncodeTextLines({"中"}, TextEncoding::kLegacy, "CP1251"), std::nullopt);
    // The codec pair is lossless for text the code page holds.
    const std::string gbk = "\xCB\xFE\xBF\xCB\xA1\xF5\xA1\xB0";  // 塔克□“
    EXPECT_EQ(Utf8ToLegacy(*LegacyToUtf8(gbk, "GBK"), "GBK"), gbk);
}

TEST(TextFile, ReadReportsMissingFoldersAndFarTooLargeFiles) {
    test::TempDir dir;
    TextRead r = ReadTextLines(dir.File("missing.srt"), "GBK");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "No such file or directory");
    EXPECT_FALSE(ReadTextLines(dir.Path().string(), "GBK").ok);
    const std::string huge = dir.File("huge.srt");
    test::WriteBytes(huge, "1");
    std::filesystem::resize_file(huge, 300u << 20);  // sparse: costs no disk
    r = ReadTextLines(huge, "GBK");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("文件太大"), std::string::npos);
}

}  // namespace
}  // namespace tle
