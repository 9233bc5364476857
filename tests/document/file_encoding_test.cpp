// A subtitle file keeps the encoding it was read in: UTF-8 without a mark (the usual case on this
// platform) goes back as UTF-8 without a mark; plain ASCII and other bytes go through the code page.
#include <filesystem>

#include <gtest/gtest.h>

#include "document/document_fixture.h"
#include "document/subtitle_writer.h"
#include "document/text_file.h"
#include "support/fake_clock.h"

namespace tle {
namespace {

using test::Ass;
using test::Dlg;

class FileEncoding : public ::testing::Test, public test::DocumentFixture {
protected:
    test::FakeClock clock;
    SubtitleWriter writer{doc, dialogs, clock};
};

TEST_F(FileEncoding, Utf8WithoutTheMarkIsWrittenBackByteForByte) {
    // LF line ends and no mark: the write gives CR LF, and otherwise the very same bytes.
    const std::string events =
        "[Script Info]\n; 字幕组\n[Events]\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
        "Dialogue: 1,0:00:00.50,0:00:01.00,Sign,,0,0,0,,{\\pos(1,2)}标牌\n"
        "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,中文 café 😀\n"
        "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,Ünïcödé\n";
    test::WriteBytes(base + ".ass", events);
    ASSERT_TRUE(Load().ok) << (dialogs.errors.empty() ? "" : dialogs.errors[0]);
    EXPECT_FALSE(doc.SubFileUtf8);
    EXPECT_EQ(doc.SubFileEncoding, TextEncoding::kUtf8);
    EXPECT_EQ(doc.Subs[0].Dialogue, "中文 café 😀");
    doc.SubsDirty = true;
    ASSERT_TRUE(writer.SubtitleSave());
    std::string expected;
    for (const std::string& line : SplitLines(events))
        expected += line + "\r\n";
    EXPECT_EQ(test::ReadBytes(base + ".ass"), expected);
    EXPECT_TRUE(dialogs.errors.empty());
}

// What a later write does with a text the user typed, by how the file was read.
TEST_F(FileEncoding, EditedTextGoesOutInTheEncodingTheFileWasReadIn) {
    const struct {
        const char* name;
        std::string bytes;
        std::string typed;
        std::string written;  // the text line as written
    } cases[] = {
        {"utf-8 without the mark", "1\n00:00:01,000 --> 00:00:02,000\n中文\n", "新😀", "新😀"},
        {"plain ascii", "1\n00:00:01,000 --> 00:00:02,000\nascii\n", "新", "\xD0\xC2"},
        {"gbk", "1\n00:00:01,000 --> 00:00:02,000\n\xD6\xD0\xCE\xC4\n", "新", "\xD0\xC2"},
        {"utf-8 with the mark",
         "\xEF\xBB\xBF"
         "1\n00:00:01,000 --> 00:00:02,000\nx\n",
         "新", "\xEF\xBB\xBF新"},
    };
    for (const auto& c : cases) {
        test::DocumentFixture f;
        test::WriteBytes(f.base + ".srt", c.bytes);
        ASSERT_TRUE(f.Load().ok) << c.name;
        f.doc.Subs[0].Dialogue = c.typed;
        f.doc.SubsDirty = true;
        SubtitleWriter w(f.doc, f.dialogs, clock);
        ASSERT_TRUE(w.SubtitleSave())
            << c.name << ": " << (f.dialogs.errors.empty() ? "" : f.dialogs.errors[0]);
        const std::string mark = c.written.rfind("\xEF\xBB\xBF", 0) == 0 ? "\xEF\xBB\xBF" : "";
        EXPECT_EQ(test::ReadBytes(f.base + ".srt"), mark + "1\r\n00:00:01,000 --> 00:00:02,000\r\n" +
                                                        c.written.substr(mark.size()) + "\r\n\r\n")
            << c.name;
    }
}

// Real files: the UTF-8 files without a mark read as UTF-8 with the default code page and are
// written back as UTF-8 without a mark; the GBK file still reads, and is written, as GBK.
TEST(FileEncodingCorpus, Utf8WithoutTheMarkAndGbkWithTheDefaultCodePage) {
    const std::filesystem::path corpus = test::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    const struct {
        const char* file;
        TextEncoding encoding;
        size_t subs;
        const char* firstText;
    } cases[] = {
        {"srt/srtpy__monsters.srt", TextEncoding::kUtf8, 3,
         "我有个点子\\NOK, look, I think I have a plan here."},
        {"srt/srtpy__monsters-win.srt", TextEncoding::kUtf8, 3,
         "我有个点子\\NOK, look, I think I have a plan here."},
        // Text after a blank line inside a subtitle belongs to it.
        {"srt/srtpy__monsters-bad-newline.srt", TextEncoding::kUtf8, 3,
         "我有个点子\\NOK, look, I think I have a plan here."},
        {"srt/srtpy__monsters-bad-order.srt", TextEncoding::kUtf8, 3, nullptr},
        {"srt/scinoephile__mnt_zho-Hans_eng.srt", TextEncoding::kUtf8, 1258, "《龙猫》"},
        {"srt/aspasia__gbk.srt", TextEncoding::kLegacy, 3, "这是中文"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path source = corpus / c.file;
        if (!std::filesystem::exists(source)) continue;
        const std::string before = test::ReadBytes(source);
        test::DocumentFixture f;
        test::WriteBytes(f.base + ".srt", before);
        ASSERT_TRUE(f.Load().ok) << c.file << ": " << (f.dialogs.errors.empty() ? "" : f.dialogs.errors[0]);
        EXPECT_FALSE(f.doc.SubFileUtf8) << c.file;
        EXPECT_EQ(f.doc.SubFileEncoding, c.encoding) << c.file;
        ASSERT_EQ(f.doc.Subs.size(), c.subs) << c.file;
        if (c.firstText) {
            EXPECT_EQ(f.doc.Subs[0].Dialogue, c.firstText) << c.file;
        }
        const std::vector<TSub> read = f.doc.Subs;

        test::FakeClock clock;
        SubtitleWriter w(f.doc, f.dialogs, clock);
        f.doc.SubsDirty = true;
        ASSERT_TRUE(w.SubtitleSave()) << c.file;
        const std::string after = test::ReadBytes(f.base + ".srt");
        EXPECT_NE(after.rfind("\xEF\xBB\xBF", 0), 0u) << c.file;
        EXPECT_EQ(DecodeTextLines(after, kDefaultCodePage).encoding, c.encoding) << c.file;
        // Read again, the texts are the same, character for character.
        ASSERT_TRUE(f.Load().ok) << c.file;
        ASSERT_EQ(f.doc.Subs.size(), read.size()) << c.file;
        for (size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(f.doc.Subs[i].Dialogue, read[i].Dialogue) << c.file << " #" << i;
    }
}

TEST_F(FileEncoding, NotQuiteUtf8GoesThroughTheCodePage) {
    // "éé" in UTF-8, then a GBK character: not UTF-8 as a whole, and valid GBK throughout.
    const std::string text = "\xC3\xA9\xC3\xA9\xD6\xD0";
    const std::string bytes = "[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,,,,,,," + text + "\n";
    test::WriteBytes(base + ".ass", bytes);
    const auto gbk = LegacyToUtf8(text, "GBK");
    ASSERT_TRUE(Load().ok);
    EXPECT_EQ(doc.SubFileEncoding, TextEncoding::kLegacy);
    ASSERT_TRUE(gbk.has_value());
    EXPECT_EQ(doc.Subs[0].Dialogue, *gbk);
    doc.SubsDirty = true;
    ASSERT_TRUE(writer.SubtitleSave());
    EXPECT_EQ(test::ReadBytes(base + ".ass"),
              "[Events]\r\nDialogue: 0,0:00:01.00,0:00:02.00,,,,,,," + text + "\r\n");
}

}  // namespace
}  // namespace tle
