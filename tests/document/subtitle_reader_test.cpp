/*
 * Writes subtitle or TXT files into a folder, loads them through the shared fixture and checks the
 * document that results, or the message shown when loading fails. A test sets the request (layer,
 * code page, minimum duration, saved position) before it calls Load, and then reads doc, timeline
 * and dialogs. FileLines holds the lines of an ASS or SSA file, LayerLines the dialogue of the
 * edited layer, and Subs the ordered, merged subtitles made from those. Tables of cases use a new
 * DocumentFixture for each row, so that no file or message carries over. Several tests also save
 * through SubtitleWriter, to show that what was read survives a write.
 */
#include "document/subtitle_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "document/document_fixture.h"
#include "document/subtitle_writer.h"
#include "document/text_utils.h"
#include "document/time_codes.h"
#include "support/fake_clock.h"
#include "support/read_only.h"

namespace tle {
namespace {

using test::Ass;
using test::Dlg;

// Start and end in hundredths of a second. The defaulted comparison lets a test compare a whole
// list of spans in one check.
struct Span {
    Centis in;
    Centis out;
    bool operator==(const Span&) const = default;
};

std::vector<Span> Spans(const std::vector<TSub>& subs) {
    std::vector<Span> out;
    for (const TSub& s : subs)
        out.push_back({s.TimeIn, s.TimeOut});
    return out;
}

// Texts as the document holds them, in document order, with line breaks as a literal \N.
std::vector<std::string> Texts(const std::vector<TSub>& subs) {
    std::vector<std::string> out;
    for (const TSub& s : subs)
        out.push_back(s.Dialogue);
    return out;
}

// The UTF-16 LE bytes of UTF-8 text, with the byte-order mark.
std::string Utf16Le(const std::string& utf8) {
    // FF FE is the mark for low byte first, the order the loop keeps: 中 (U+4E2D) becomes 2D 4E. A
    // character outside the BMP gives two units and so four bytes.
    std::string out = "\xFF\xFE";
    for (char16_t u : Utf8ToUtf16(utf8)) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

class Reader : public ::testing::Test, public test::DocumentFixture {};

// The files are added from the least to the most preferred and none is removed, so each load has
// one more candidate to choose from, and the last has all three.
TEST_F(Reader, PrefersAssThenSsaThenSrt) {
    WriteLines(".srt", {"1", "00:00:01,000 --> 00:00:02,000", "srt", ""});
    ASSERT_TRUE(Load().ok);
    EXPECT_EQ(doc.SubFormat, kSrt);
    WriteLines(".ssa", Ass({Dlg(0, "0:00:01.00", "0:00:02.00", "ssa")}));
    ASSERT_TRUE(Load().ok);
    EXPECT_EQ(doc.SubFormat, kSsa);
    WriteLines(".ass", Ass({Dlg(0, "0:00:01.00", "0:00:02.00", "ass")}));
    ASSERT_TRUE(Load().ok);
    EXPECT_EQ(doc.SubFormat, kAss);
    EXPECT_EQ(doc.SubFileName, base + ".ass");
    EXPECT_EQ(Texts(doc.Subs), std::vector<std::string>{"ass"});
}

// With neither a subtitle file nor a TXT in the folder, Load makes an .ass file and then has it
// open as the document.
TEST_F(Reader, NewFileGetsTheHeaderAndTheSampleLine) {
    request.PlayResX = 1024;
    request.PlayResY = 333;
    const LoadResult r = Load();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.LayerField, 0);
    EXPECT_EQ(doc.SubFormat, kAss);
    EXPECT_FALSE(doc.SubFileUtf8);
    const std::string bytes = test::ReadBytes(base + ".ass");
    // The 15 bytes are the header's first line with its CR LF. The file therefore starts without a
    // byte-order mark, in line with SubFileUtf8 being false.
    EXPECT_EQ(bytes.substr(0, 15), "[Script Info]\r\n");
    EXPECT_NE(bytes.find("PlayResX:1024\r\nPlayResY:333\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(base + ".tmp"));
    ASSERT_EQ(doc.Subs.size(), 1u);
    EXPECT_EQ(Spans(doc.Subs), (std::vector<Span>{{300, 500}}));
    EXPECT_EQ(doc.Subs[0].Dialogue, "□□“V”插入新字幕、中键插入新字幕");
    // Twenty header lines and the one sample dialogue.
    EXPECT_EQ(doc.FileLines.size(), 21u);
    EXPECT_EQ(doc.SubCurr, 0);
}

// A TXT becomes one subtitle for each line, or one for each paragraph when more than a quarter of
// its lines are empty. Lines start 300 apart and last 250; paragraphs start 500 apart, the first
// already 500 past ParkingTime, and last 300. In line mode an empty line still takes a place and
// gives an empty subtitle.
TEST_F(Reader, NewFileFromATxtInLinesOrParagraphs) {
    const struct {
        const char* name;
        std::vector<std::string> txt;
        bool bom;
        std::vector<Span> spans;
        std::vector<std::string> texts;
    } cases[] = {
        // 10 lines, 2 empty: 2 is not more than 10 div 4, so every line is a subtitle.
        {"lines",
         {"a", "", "b", "c", "", "d", "e", "f", "g", "h"},
         true,
         {{ParkingTime, ParkingTime + 250}, {ParkingTime + 300, ParkingTime + 550}},
         {"a", ""}},
        // 10 lines, 3 empty: paragraphs; a line of spaces continues a paragraph.
        {"paragraphs",
         {"a", "b", "", "c", "  ", "d", "", "", "e", "f"},
         true,
         {{ParkingTime + 500, ParkingTime + 800}, {ParkingTime + 1000, ParkingTime + 1300}},
         {"a\\Nb", "c\\N  \\Nd"}},
        // UTF-8 without the mark is read as UTF-8; the new file is ours, so it gets the mark.
        {"utf-8 without the mark",
         {"第一行😀", "第二行"},
         false,
         {{ParkingTime, ParkingTime + 250}, {ParkingTime + 300, ParkingTime + 550}},
         {"第一行😀", "第二行"}},
    };
    for (const auto& c : cases) {
        test::DocumentFixture f;
        f.WriteLines(".txt", c.txt, c.bom);
        ASSERT_TRUE(f.Load().ok) << c.name;
        EXPECT_TRUE(f.doc.SubFileUtf8) << c.name;
        EXPECT_EQ(test::ReadBytes(f.base + ".ass").substr(0, 3), "\xEF\xBB\xBF") << c.name;
        ASSERT_GE(f.doc.Subs.size(), 2u) << c.name;
        // Two subtitles are enough to show both the first start and the spacing; the rest of the
        // list is not compared.
        EXPECT_EQ(Spans({f.doc.Subs.begin(), f.doc.Subs.begin() + 2}), c.spans) << c.name;
        EXPECT_EQ(Texts({f.doc.Subs.begin(), f.doc.Subs.begin() + 2}), c.texts) << c.name;
    }
}

TEST_F(Reader, SrtEntriesTextsAndNormalisation) {
    // Hundredths of a second. The second entry lasts only 5 as written, so this minimum decides
    // its end.
    request.MinDuration = 50;
    // The "2" ends the first text without a blank line, because it is the next number and a time
    // line follows. The "3" has no time line, so it and the lines after it reach no subtitle. What
    // follows the end time of entry 4 (X1:0) is ignored, and tags such as <i> stay in the text.
    WriteLines(".srt", {"1", "00:00:00,000 --> 00:00:00,500", "first", "second", "2",
                        "00:00:00,400 --> 00:00:00,450", "next", "3", "stray", "", "garbage between entries",
                        "4", "00:00:10,000 --> 00:00:11,000 X1:0", "<i>last</i>"});
    ASSERT_TRUE(Load().ok);
    EXPECT_EQ(Texts(doc.Subs), (std::vector<std::string>{"first\\Nsecond", "next", "<i>last</i>"}));
    // The second is pushed 3 cs behind the first and given the minimum duration.
    EXPECT_EQ(Spans(doc.Subs), (std::vector<Span>{{0, 50}, {53, 103}, {1000, 1100}}));
    // The subtitle is at place 2 in Subs but carries index 3, so the two must not be taken for the
    // same number.
    EXPECT_EQ(doc.Subs[2].IndexBegin, 3);
    EXPECT_EQ(doc.Subs[2].IndexEnd, 3);
    EXPECT_FALSE(doc.SubFileUtf8);
}

// Lines are ordered by start time. Of the two that start at 1 second, the one later in the file,
// which also ends sooner, comes first.
TEST_F(Reader, AssLayerZeroIsOrderedAndNormalised) {
    request.MinDuration = 30;
    WriteLines(".ass", Ass({Dlg(0, "0:00:01.00", "0:00:02.00", "earlier in file"),
                            Dlg(0, "0:00:01.00", "0:00:01.50", "later in file"),
                            Dlg(0, "0:00:00.50", "0:00:00.60", "first")}));
    ASSERT_TRUE(Load().ok);
    EXPECT_EQ(Texts(doc.Subs), (std::vector<std::string>{"first", "later in file", "earlier in file"}));
    // 50 to 60 is stretched to the minimum of 30 and ends at 80. The line from 100 to 200 overlaps
    // the one that ends at 150, so it starts 3 later, at 153; it keeps its end because 47 is still
    // long enough.
    EXPECT_EQ(Spans(doc.Subs), (std::vector<Span>{{50, 80}, {100, 150}, {153, 200}}));
    // The final times reach the file's lines too; their text stays as read.
    const TOriginal& moved = doc.FileLines[static_cast<size_t>(doc.LayerLines[2].index)];
    EXPECT_EQ(moved.TimeIn, 153);
    EXPECT_EQ(moved.Original, Dlg(0, "0:00:01.00", "0:00:02.00", "earlier in file"));
}

// On a layer other than 0, lines that overlap or touch become one subtitle instead of being pushed
// apart. The layer 0 line between them takes no part.
TEST_F(Reader, OtherLayersMergeOverlappingAndTouchingLines) {
    WriteLines(
        ".ass",
        Ass({Dlg(1, "0:00:01.00", "0:00:03.00", "a"), Dlg(0, "0:00:00.00", "0:00:01.00", "zero"),
             Dlg(1, "0:00:02.50", "0:00:04.00", "{\\i1}b{\\i0}"), Dlg(1, "0:00:04.00", "0:00:04.50", "c"),
             Dlg(1, "0:00:06.00", "0:00:07.00", "d"), Dlg(1, "0:00:06.50", "0:00:06.60", "e")}));
    request.Layer = 1;
    const LoadResult r = Load();
    ASSERT_TRUE(r.ok);
    // Empty because the requested layer has dialogue. In the fallback test below it holds the
    // layer that was used instead.
    EXPECT_FALSE(r.LayerField.has_value());
    EXPECT_EQ(doc.EditedLayer, 1);
    // a (100 to 300) overlaps b (250 to 400), and c starts exactly where b ends, which gives 100
    // to 450. e lies inside d, so the merged end is the later one, 700, and not that of the last
    // line.
    EXPECT_EQ(Spans(doc.Subs), (std::vector<Span>{{100, 450}, {600, 700}}));
    EXPECT_EQ(Texts(doc.Subs), (std::vector<std::string>{"a\\Nb\\Nc", "d\\Ne"}));
    // SubsAsLoaded keeps the override blocks that Subs has lost, so the styling of an unedited
    // subtitle can still be found.
    EXPECT_EQ(doc.SubsAsLoaded[0].Dialogue, "a\\N{\\i1}b{\\i0}\\Nc");
    EXPECT_EQ(doc.Subs[0].IndexBegin, 0);
    // The range is inclusive and counts places in LayerLines, where the layer 0 line is absent: a,
    // b and c are 0 to 2.
    EXPECT_EQ(doc.Subs[0].IndexEnd, 2);
    EXPECT_EQ(doc.Subs[1].IndexBegin, 3);
    EXPECT_EQ(doc.Subs[1].IndexEnd, 4);
    EXPECT_EQ(doc.LayerLines[1].Dialogue, "{\\i1}b{\\i0}");
    // This index counts places in FileLines, after the eight lines that Ass() puts before the
    // events.
    EXPECT_EQ(doc.LayerLines[0].index, 8);
    EXPECT_EQ(doc.LayerLines[1].DoNotCare, "Default,,0000,0000,0000,,");
}

// Layer 3 has no lines, so the load goes down to 1, the highest below it that has some. Only one
// digit of the layer is read, which is why layer 12 counts as 1 and its line is the second
// subtitle.
TEST_F(Reader, FallsBackToTheHighestLayerBelowTheRequestedOne) {
    WriteLines(".ass",
               Ass({Dlg(0, "0:00:01.00", "0:00:02.00", "zero"), Dlg(1, "0:00:01.00", "0:00:02.00", "one"),
                    "Dialogue: 12,0:00:05.00,0:00:06.00,Default,,0,0,0,,layer 12 counts as 1"}));
    request.Layer = 3;
    const LoadResult r = Load();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.LayerField, 1);
    EXPECT_EQ(doc.EditedLayer, 1);
    EXPECT_EQ(doc.Subs.size(), 2u);
}

TEST_F(Reader, ParsesFieldsByPositionLikeTheFileHasThem) {
    WriteLines(".ssa",
               Ass({"Dialogue: Marked=0,0:00:01.00,0:00:02.00,Default,NTP,0000,0000,0000,!Effect,Hi, there",
                    "Dialogue: 0,0:00:03.00,0:00:04.00,Default,Text with too few commas"}));
    ASSERT_TRUE(Load().ok);
    ASSERT_EQ(doc.LayerLines.size(), 2u);
    EXPECT_EQ(doc.LayerLines[0].Layer, 0);  // "M" is not a digit
    // Everything between the times and the text is kept as one string, up to and including the
    // sixth comma. Later commas belong to the text, as in "Hi, there".
    EXPECT_EQ(doc.LayerLines[0].DoNotCare, "Default,NTP,0000,0000,0000,!Effect,");
    EXPECT_EQ(doc.LayerLines[0].Dialogue, "Hi, there");
    // With fewer than six commas the split comes after the last one there is, so the text is not
    // lost.
    EXPECT_EQ(doc.LayerLines[1].DoNotCare, "Default,");
    EXPECT_EQ(doc.LayerLines[1].Dialogue, "Text with too few commas");
}

// Character positions count UTF-16 units of the decoded line: a full-width colon is one character,
// a character outside the BMP is two.
TEST_F(Reader, PositionsCountUtf16Units) {
    // A full-width colon takes three bytes in UTF-8. Fixed places counted in bytes would be off by
    // two after each one.
    WriteLines(".srt", {"1", "00：00:01,000 --> 00：00:02,500", "wide colons"});
    ASSERT_TRUE(Load().ok) << (dialogs.errors.empty() ? "" : dialogs.errors[0]);
    EXPECT_EQ(Spans(doc.Subs), (std::vector<Span>{{100, 250}}));

    test::DocumentFixture f;
    f.WriteLines(".ass", Ass({"Dialogue:😀5,0:00:01.00,0:00:02.00,Default,,0,0,0,,pair before the layer",
                              "Dialogue: 0,0：00:03.00,0:00:04.00,Default,,0,0,0,,wide colon"}));
    // Counted in code points, the 5 would be character 11 and layer 5 would be found. In UTF-16
    // units the emoji takes places 10 and 11, so the load falls back to layer 0.
    f.request.Layer = 5;
    const LoadResult r = f.Load();
    ASSERT_TRUE(r.ok) << (f.dialogs.errors.empty() ? "" : f.dialogs.errors[0]);
    // Character 11 is the second half of the pair, not a digit: layer 0.
    EXPECT_EQ(r.LayerField, 0);
    EXPECT_EQ(Spans(f.doc.Subs), (std::vector<Span>{{100, 200}, {300, 400}}));
    EXPECT_EQ(f.doc.LayerLines[1].DoNotCare, "Default,,0,0,0,,");
}

TEST_F(Reader, KeepsEveryOtherLineAndTheLinesAfterTheLastDialogue) {
    std::vector<std::string> lines =
        Ass({"Comment: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,note", Dlg(0, "0:00:01.00", "0:00:02.00", "a"),
             "; trailing comment", "", "[Fonts]", "fontname: x.ttf", "", ""});
    WriteLines(".ass", lines);
    ASSERT_TRUE(Load().ok);
    // FileLines ends with the last dialogue: eight lines from Ass(), the comment and the dialogue.
    // What comes after goes to LinesAfterDialogue.
    ASSERT_EQ(doc.FileLines.size(), 10u);
    for (size_t i = 0; i < doc.FileLines.size(); ++i)
        EXPECT_EQ(doc.FileLines[i].Original, lines[i]);
    // -1 in the time and the layer marks a line that is not a dialogue.
    EXPECT_EQ(doc.FileLines[8].TimeIn, -1);
    EXPECT_EQ(doc.FileLines[8].Layer, -1);
    // The empty line between the two parts stays, while the two empty lines at the end of the file
    // are dropped.
    EXPECT_EQ(doc.LinesAfterDialogue,
              (std::vector<std::string>{"; trailing comment", "", "[Fonts]", "fontname: x.ttf"}));
}

// A block starts only at a "{" directly followed by a backslash and ends at the next "}". Comments
// in plain braces are text and stay.
TEST_F(Reader, OverrideBlocksAreRemovedAndAnUnclosedOneKeepsItsText) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"{\\i1}Hello{\\i0} world", "Hello world"},
        {"{\\pos(1,2)}{\\fad(0,0)}x", "x"},
        {"no {comment} block", "no {comment} block"},
        {"a}b{\\i1}c", "a}bc"},  // a "}" before the block does not close it
        {"keep {\\i1 unclosed", "keep {\\i1 unclosed"},
        {"{\\b1}bold {\\i1 open", "bold {\\i1 open"},
        {"{\\", "{\\"},
        // Each removal searches again from the start: a "{" before a block and a "\\" after it
        // form a new block.
        {"{{\\i1}\\b}x", "x"},
        {"a{{\\i1}b", "a{b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveOverrideBlocks(c.in), c.out) << c.in;
    // One pass over the text however many blocks it holds: a 3 MB line of blocks, and blocks that
    // each join the "{" before them with the "\" after.
    std::string blocks;
    // Five bytes a block, so 600,000 of them make 3 MB on each side of the x.
    for (int i = 0; i < 600'000; ++i)
        blocks += "{\\i1}";
    EXPECT_EQ(RemoveOverrideBlocks(blocks + "x" + blocks), "x");
    // All the opening braces come first, so each removal forms the next block: "{{\b}\b}" becomes
    // "{\b}" and then nothing. Starting again from the beginning after every removal would take
    // time that grows with the square of the length.
    std::string nested(300'000, '{');
    for (int i = 0; i < 300'000; ++i)
        nested += "\\b}";
    EXPECT_EQ(RemoveOverrideBlocks("a" + nested + "z"), "az");
}

TEST_F(Reader, RestoresTheCurrentSubtitleAndSizesTheTimeline) {
    std::vector<std::string> events;
    // One subtitle a second, each half a second long: number i covers i*100 to i*100+50, and the
    // gap after it lasts as long.
    for (int i = 0; i < 120; ++i)
        events.push_back(Dlg(0, IntToTimeAssStr(i * 100), IntToTimeAssStr(i * 100 + 50), "x"));
    WriteLines(".ass", Ass(events));
    test::WriteBytes(base + ".ws", std::string(40000, '\0'));
    const struct {
        int saved;
        int expected;
    } cases[] = {{500, 119}, {7, 7}, {0, 0}, {-3, 0}};
    // A saved position past the end is brought to the last subtitle (500 gives 119), a negative
    // one to the first.
    for (const auto& c : cases) {
        request.SavedSubCurr = c.saved;
        ASSERT_TRUE(Load().ok);
        EXPECT_EQ(doc.SubCurr, c.expected) << c.saved;
    }
    // One entry for every two bytes of the .ws file, with 1000 more at the end: 21,000 here.
    ASSERT_EQ(timeline.WavSelect.size(), 40000u / 2 + 1000);
    EXPECT_EQ(timeline.WavSelect[150].SubIndex, 1);
    // Entries stand for hundredths of a second. 150 is the end of subtitle 1 and still counts as
    // selected; 175 lies in the gap before subtitle 2.
    EXPECT_TRUE(timeline.WavSelect[150].Select);
    EXPECT_FALSE(timeline.WavSelect[175].Select);
}

// A mark at the start of the file decides the encoding before the code page is looked at: the last
// case reads as UTF-8 although CP1251 is set. The code page serves for bytes that have no mark and
// are not UTF-8.
TEST_F(Reader, ReadsLegacyAndMarkedEncodings) {
    const struct {
        const char* ext;
        std::string bytes;
        std::string codePage;
        bool utf8;
        std::string text;
    } cases[] = {
        {".srt", "1\n00:00:01,000 --> 00:00:02,000\n\xD6\xD0\xCE\xC4\n", "GBK", false, "中文"},
        {".srt",
         "\xEF\xBB\xBF"
         "1\n00:00:01,000 --> 00:00:02,000\n中文\n",
         "GBK", true, "中文"},
        {".srt", Utf16Le("1\n00:00:01,000 --> 00:00:02,000\r\n中\n"), "GBK", false, "中"},
        {".ass", "\xEF\xBB\xBF[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,中文\n", "CP1251",
         true, "中文"},
    };
    for (const auto& c : cases) {
        test::DocumentFixture f;
        test::WriteBytes(f.base + c.ext, c.bytes);
        f.request.CodePage = c.codePage;
        ASSERT_TRUE(f.Load().ok) << (f.dialogs.errors.empty() ? "" : f.dialogs.errors[0]);
        // True only for UTF-8 with its mark. The UTF-16 file also has a mark, yet leaves this
        // false.
        EXPECT_EQ(f.doc.SubFileUtf8, c.utf8);
        ASSERT_EQ(f.doc.Subs.size(), 1u) << c.bytes;
        EXPECT_EQ(f.doc.Subs[0].Dialogue, c.text);
    }
}

// Every failed load shows one box naming the file, reports failure, leaves no file behind it in the
// document and leaves every file on disk as it was.
TEST_F(Reader, FailuresAreShownAndTouchNothing) {
    const std::string twoBytes = "ab";
    const struct {
        const char* name;
        const char* ext;
        std::string bytes;
        int layer;
        std::string message;
        // Set in the two cases where the layer has no dialogue, and not where the file itself
        // cannot be read.
        bool clearsVideo;
    } cases[] = {
        {"short", ".srt", twoBytes, 0, "　　{file} 看起来字节数不对，请检查。", false},
        {"no layer", ".ass", "[Events]\r\nDialogue: 2,0:00:01.00,0:00:02.00,,,,,,,x\r\n", 1,
         "　　{file}中的1层没有可用的对白，请复核。\r　　或者请删除对应的字幕文件，让程序自动新建。", true},
        {"no dialogue", ".ssa", "[Script Info]\r\nTitle: x\r\n", 0, "　　{file}中的0层没有可用的对白", true},
        {"letter in time", ".ass", "[Events]\r\nDialogue: 0,0:0a:01.00,0:00:02.00,,,,,,,x\r\n", 0,
         "　　{file} 第2行的时间不是有效的数字", false},
        {"srt letter in time", ".srt", "1\r\n00:00:0x,000 --> 00:00:02,000\r\ntext\r\n", 0,
         "　　{file} 第2行的时间不是有效的数字", false},
        {"srt without entries", ".srt", "1\r\n00:00:01,000 - 00:00:02,000\r\ntext\r\n", 0,
         "　　{file} 中没有能读出的字幕，请检查。", false},
        {"invalid utf-8", ".srt",
         "\xEF\xBB\xBF"
         "1\r\n00:00:01,000 --> 00:00:02,000\r\n\xC3\x28\r\n",
         0, "　　{file} 无法读取（第3行不是有效的 UTF-8 文本）", false},
        {"neither utf-8 nor gbk", ".srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nabc\xFF\r\n", 0,
         "　　{file} 无法读取（第3行含有代码页“GBK”中无效的字节）", false},
        // Positions count UTF-16 units: an emoji where the comma after the start time belongs is cut
        // in half, so the end time begins with the pair's second half.
        {"pair cut by the time removal", ".ass", "[Events]\r\nDialogue: 0,0:00:01.00😀0:00:02.00,,,,,,,x\r\n",
         0, "　　{file} 第2行的时间不是有效的数字", false},
    };
    for (const auto& c : cases) {
        test::DocumentFixture f;
        const std::string file = f.base + c.ext;
        test::WriteBytes(file, c.bytes);
        f.request.Layer = c.layer;
        const LoadResult r = f.Load();
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.ClearVideoFileName, c.clearsVideo) << c.name;
        ASSERT_EQ(f.dialogs.errors.size(), 1u) << c.name;
        std::string expected = c.message;
        // Each message is written with a {file} placeholder because the folder is known only at
        // run time; 6 is the placeholder's length.
        expected.replace(expected.find("{file}"), 6, file);
        // Only the beginning is compared, since some boxes go on with advice after the part given
        // in the table.
        EXPECT_EQ(f.dialogs.errors[0].substr(0, expected.size()), expected) << c.name;
        EXPECT_TRUE(f.doc.SubFileName.empty()) << c.name;
        EXPECT_TRUE(f.doc.Subs.empty() && f.doc.FileLines.empty()) << c.name;
        EXPECT_EQ(test::ReadBytes(file), c.bytes) << c.name;
        // The file under test is still alone in the folder, so a failed load made no new .ass, no
        // copy and no work file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir.Path()), {}), 1) << c.name;
    }
}

TEST_F(Reader, ATxtThatCannotBeReadMakesNoNewFile) {
    // GB18030 with a character GBK lacks: neither UTF-8 nor GBK.
    const std::string txt =
        "ma\x81\x30\x8A\x39"
        "ana\n\xB5\xDA\xB6\xFE\xD0\xD0\n";
    // The literal above is split after \x39 because the "a" that follows would otherwise be read
    // as one more hex digit of the escape.
    test::WriteBytes(base + ".txt", txt);
    EXPECT_FALSE(Load().ok);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0].rfind("　　" + base + ".txt 无法读取（第1行", 0), 0u) << dialogs.errors[0];
    // The second paragraph tells how to read it in the right code page.
    EXPECT_NE(dialogs.errors[0].find("\r\r　　若它是别的编码"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(base + ".ass"));
    EXPECT_EQ(test::ReadBytes(base + ".txt"), txt);
    request.CodePage = "GB18030";
    ASSERT_TRUE(Load().ok);
    EXPECT_EQ(Texts(doc.Subs), (std::vector<std::string>{"mañana", "第二行"}));
    // The text came in through a legacy code page, so the new file stays in it and gets no UTF-8
    // mark.
    EXPECT_FALSE(doc.SubFileUtf8);
}

// Line c of a TXT sits at ParkingTime + 300 c; the ASS time text keeps only the last hour digit,
// so lines past 10 hours, and past 100 hours, start again from 0:00:00.00.
TEST_F(Reader, TxtLinesPastTenHoursWrapInTheTimeText) {
    std::string txt;
    // Enough for the last index to be 110,401, one past the line that starts at 100 hours.
    const int lines = 110'402;
    for (int c = 0; c < lines; ++c)
        txt += "x\n";
    test::WriteBytes(base + ".txt", txt);
    ASSERT_TRUE(Load().ok);
    const std::vector<std::string> ass = SplitLines(test::ReadBytes(base + ".ass"));
    // The twenty header lines come first, so line c of the TXT is at 20 + c in the file.
    ASSERT_EQ(ass.size(), 20u + lines);
    const struct {
        int c;
        const char* times;
    } cases[] = {
        {0, "8:00:00.00,8:00:02.50"},       {2399, "9:59:57.00,9:59:59.50"},
        {2400, "0:00:00.00,0:00:02.50"},    {110'400, "0:00:00.00,0:00:02.50"},
        {110'401, "0:00:03.00,0:00:05.50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ass[20 + static_cast<size_t>(c.c)],
                  std::string("Dialogue: 0,") + c.times + ",Default,,0000,0000,0000,,x")
            << c.c;
}

// A file of blank lines is an empty document and no error. One that has text but no readable entry
// fails instead, as in the table of failures above.
TEST_F(Reader, SrtWithoutAnyTextLoadsEmpty) {
    test::WriteBytes(base + ".srt", "\r\n\r\n   \r\n");
    ASSERT_TRUE(Load().ok);
    EXPECT_TRUE(doc.Subs.empty());
    // -1 stands for no current subtitle, since there is no valid index in an empty list.
    EXPECT_EQ(doc.SubCurr, -1);
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(Reader, UnreadableFileIsReportedAndLeftAlone) {
    WriteLines(".srt", {"1", "00:00:01,000 --> 00:00:02,000", "x"});
    ::chmod((base + ".srt").c_str(), 0);
    // Declared outside the block so that the result outlives the user object, whose life is
    // limited to the load.
    LoadResult r;
    {
        test::AsUnprivilegedUser user;  // root would read it anyway
        r = Load();
    }
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_NE(dialogs.errors[0].find(base + ".srt 无法读取（Permission denied）"), std::string::npos);
}

TEST_F(Reader, NewFileInAReadOnlyFolderFailsWithTheReason) {
    test::Unchangeable frozen(dir.Path());
    // Without the folder really being held unchangeable, the load would succeed and the checks
    // below would fail for the wrong reason.
    ASSERT_TRUE(frozen.Held()) << frozen.How();
    EXPECT_FALSE(Load().ok);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_NE(dialogs.errors[0].find("无法写入"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// A time line whose times cannot be taken as written (a sign, a minute or second of 60 or more, a
// time the format cannot hold) is stray text with the text after it: told at open, kept in .orig,
// never a changed time.
TEST_F(Reader, SrtTimesThatCannotBeTakenAsWrittenAreStray) {
    const char* bad[] = {
        "00:-5:00,004 --> 00:00:05,000", "00:00:60,000 --> 00:01:00,000", "00:61:00,000 --> 01:01:00,000",
        "99:59:59,999 --> 99:59:59,999", "0:75:00,000 --> 0:76:00,000",   "00:00:04,000 --> 00:00:+5,000",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        test::DocumentFixture f;
        f.WriteLines(".srt", {"1", "00:00:01,000 --> 00:00:02,000", "ok", "", "2", line, "bad text", "", "3",
                              "00:00:05,000 --> 00:00:06,000", "after"});
        const std::string opened = test::ReadBytes(f.base + ".srt");
        ASSERT_TRUE(f.Load().ok);
        // Only the middle entry is lost. The next one is found again by its number and time line
        // after the blank line.
        EXPECT_EQ(Texts(f.doc.Subs), (std::vector<std::string>{"ok", "after"}));
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        EXPECT_NE(f.dialogs.messages[0].find("中有3行文字不属于任何字幕（第5行起）"), std::string::npos)
            << f.dialogs.messages[0];
        test::FakeClock clock;
        SubtitleWriter writer(f.doc, f.dialogs, clock);
        f.doc.SubsDirty = true;
        ASSERT_TRUE(writer.SubtitleSave());
        // The save drops the stray lines from the .srt, so this copy is where they survive.
        EXPECT_EQ(test::ReadBytes(f.base + ".srt.orig"), opened);
    }
}

TEST_F(Reader, AssLinesWithTimesThatCannotBeTakenAsWrittenStayAsTheyAre) {
    // Ten nines read at the fixed places as 9:99:99.99, which would be written as 0:40:39.99.
    const std::string wrapping = "Dialogue: 0,9999999999,0:00:05.00,Default,,0,0,0,,nines";
    const std::string negative = "Dialogue: 0,0:-5:00.00,0:00:05.00,Default,,0,0,0,,minus";
    WriteLines(".ass", Ass({Dlg(0, "0:00:01.00", "0:00:02.00", "a"), wrapping, negative,
                            Dlg(0, "0:00:03.00", "0:00:04.00", "b")}));
    ASSERT_TRUE(Load().ok) << (dialogs.errors.empty() ? "" : dialogs.errors[0]);
    EXPECT_EQ(Texts(doc.Subs), (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // Eight lines from Ass() and the first dialogue come before, so the first of the two lines is
    // number 10.
    EXPECT_NE(dialogs.messages[0].find("中有2行对白的时间无法照原样读出（第10行起"), std::string::npos)
        << dialogs.messages[0];
    test::FakeClock clock;
    SubtitleWriter writer(doc, dialogs, clock);
    // A real change of time, so the save has to write new times for one line while it leaves the
    // two unreadable ones untouched.
    doc.Subs[0].TimeIn = 50;
    doc.SubsDirty = true;
    ASSERT_TRUE(writer.SubtitleSave());
    const std::string written = test::ReadBytes(base + ".ass");
    EXPECT_NE(written.find(wrapping + "\r\n"), std::string::npos);
    EXPECT_NE(written.find(negative + "\r\n"), std::string::npos);
    // 9 hours, 99 minutes and 99.99 seconds come to 10:40:39.99, and with only the last hour digit
    // kept that would read 0:40:39.99.
    EXPECT_EQ(written.find("0:40:39.99"), std::string::npos);
    // A reload after a rewrite does not tell again.
    request.Reload = true;
    ASSERT_TRUE(Load().ok);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// Inside a subtitle's text a number is text unless it is the next subtitle's number; only after a
// blank line does a number before a time line begin a subtitle, whatever its value.
TEST_F(Reader, ANumberInsideATextStaysText) {
    // After subtitle 1 the next number would be 2, so the 7 is text even though a time line
    // follows it. That time line then begins the second subtitle without a number of its own.
    WriteLines(".srt",
               {"1", "00:00:01,000 --> 00:00:02,000", "It costs", "7", "00:00:03,000 --> 00:00:04,000", "x"});
    ASSERT_TRUE(Load().ok);
    EXPECT_EQ(Texts(doc.Subs), (std::vector<std::string>{"It costs\\N7", "x"}));
    EXPECT_TRUE(dialogs.messages.empty());
    test::FakeClock clock;
    SubtitleWriter writer(doc, dialogs, clock);
    doc.SubsDirty = true;
    ASSERT_TRUE(writer.SubtitleSave());
    // Reading the saved file again must give the same two texts, so the 7 must not turn into a
    // subtitle number on the way through the writer.
    request.Reload = true;
    ASSERT_TRUE(Load().ok);
    EXPECT_EQ(Texts(doc.Subs), (std::vector<std::string>{"It costs\\N7", "x"}));

    // Here 5 and 9 follow blank lines, so they begin subtitles although 2 and 3 would be next.
    test::DocumentFixture f;
    f.WriteLines(".srt", {"1", "00:00:01,000 --> 00:00:02,000", "a", "", "5", "00:00:03,000 --> 00:00:04,000",
                          "b", "", "9", "00:00:05,000 --> 00:00:06,000", "c"});
    ASSERT_TRUE(f.Load().ok);
    EXPECT_EQ(Texts(f.doc.Subs), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace tle
