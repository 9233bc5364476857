// The text tools on documents in memory: what the export, the bilingual split and the conversion
// write, how a revised TXT is read back and put over the texts, and the never-replacing write.
#include "document/text_tools.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "document/exclusive_write.h"
#include "document/subtitle_writer.h"
#include "document/time_codes.h"
#include "document_fixture.h"

namespace tle {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Text i starts at 100 + 300*i and lasts 200, so the first two run 100-300 and 400-600; the
// conversion test expects those times.
Document SrtOf(const Lines& texts) {
    Document doc;
    doc.SubFormat = kSrt;
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto in = static_cast<Centis>(100 + 300 * i);
        doc.Subs.push_back(
            TSub{static_cast<int32_t>(i + 1), static_cast<int32_t>(i + 1), in, in + 200, texts[i], false});
    }
    return doc;
}

// An ASS document as the reader makes it of the given events.
Document AssOf(const Lines& events, int layer = 0) {
    // The fixture ends with this call, so the document goes back as a copy and the tests work on
    // it in memory.
    test::DocumentFixture f;
    f.WriteLines(".ass", test::Ass(events));
    f.request.Layer = layer;
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
    // returning a Document cannot do.
    EXPECT_TRUE(f.Load().ok);
    return f.doc;
}

// An empty line inside a text, or an empty text, is written as [Empty], since a bare empty line
// ends the paragraph. In the second case one more empty line at the end raises their share from
// three in eight to four in nine; TxtEntries chooses its reading by that share. SRT breaks become
// separate lines, whereas ASS texts keep \N and their override tags.
TEST(TxtExport, OneParagraphPerText) {
    const struct {
        const char* name;
        Document doc;
        Lines expected;
    } cases[] = {
        {"SRT cut at its line breaks", SrtOf({"a\\Nb", "c"}), {"a", "b", "", "c", ""}},
        {"an empty text keeps its paragraph",
         SrtOf({"a", "", "x\\N\\Ny"}),
         {"a", "", "[Empty]", "", "x", "[Empty]", "y", "", ""}},
        {"ASS: one line of the file each, as written",
         AssOf({test::Dlg(0, "0:00:01.00", "0:00:02.00", "{\\i1}a\\Nb"),
                test::Dlg(0, "0:00:01.50", "0:00:03.00", "c")}),
         {"{\\i1}a\\Nb", "", "c", ""}},
        {"no subtitles, no lines", SrtOf({}), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxtExportLines(c.doc), c.expected) << c.name;
}

// Empty lines separate paragraphs when they are frequent: two in five or two in six are enough,
// one in four is not, and then non-empty lines are entries of their own. [Empty] turns back into
// an empty line or text in both readings.
TEST(TxtEntries, ParagraphsOrLinesByTheShareOfEmptyLines) {
    const struct {
        const char* name;
        Lines txt;
        Lines expected;
    } cases[] = {
        {"paragraphs joined with \\N", {"a", "b", "", "c", ""}, {"a\\Nb", "c"}},
        {"runs of empty lines end one paragraph", {"", "a", "", "", "b", "", ""}, {"a", "b"}},
        {"one empty line in four: lines", {"a", "b", "c", ""}, {"a", "b", "c"}},
        {"two in five: paragraphs", {"a", "b", "", "c", ""}, {"a\\Nb", "c"}},
        {"the empty-line mark", {"[Empty]", "", "x", "[Empty]", "y", ""}, {"", "x\\N\\Ny"}},
        {"the mark in lines", {"a", "[Empty]", "b"}, {"a", "", "b"}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxtEntries(c.txt), c.expected) << c.name;
}

TEST(TxtExport, ReadsBackAsTheSameTextsEvenWithLongTexts) {
    // The empty text and the one ending in \N are the delicate ones: written as bare empty lines,
    // they would be taken for separators.
    const Lines texts = {"one", "two\\Nlines", "three\\Nline\\Ntext",  "four\\Nline\\Nlong\\Ntext",
                         "",    "中文\\N",     "5\\N4\\N3\\N2\\N1\\N0"};
    EXPECT_EQ(TxtEntries(TxtExportLines(SrtOf(texts))), texts);
    // All texts of three lines: one empty line each would be read as lines.
    const Lines three = {"a\\Nb\\Nc", "d\\Ne\\Nf"};
    // Six text lines and two separators make two empty in eight, the one-in-four share that reads
    // as lines. The export has to add empty lines, or six entries would come back instead of two.
    EXPECT_EQ(TxtEntries(TxtExportLines(SrtOf(three))), three);
}

// Every text of every corpus file comes back from its own export.
TEST(TxtExport, CorpusTextsComeBack) {
    if (test::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(test::CorpusDir())) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".srt" && ext != ".ass" && ext != ".ssa") continue;
        test::DocumentFixture f;
        // Copied under the fixture's base name, which is where Load() finds its input.
        fs::copy_file(entry.path(), f.base + ext);
        if (!f.Load().ok) continue;
        Lines texts;
        // SRT exports a paragraph per subtitle, ASS one per file line of the layer. A subtitle in
        // Subs can join several file lines, so for ASS the texts to compare with are those in
        // LayerLines.
        if (f.doc.SubFormat == kSrt) {
            for (const TSub& s : f.doc.Subs)
                texts.push_back(s.Dialogue);
        } else {
            for (const TOriginal& l : f.doc.LayerLines)
                texts.push_back(l.Dialogue);
        }
        EXPECT_EQ(TxtEntries(TxtExportLines(f.doc)), texts) << entry.path();
        ++files;
    }
    // Files that fail to load are skipped above, so this floor stops the test from passing when
    // hardly a file was compared.
    EXPECT_GT(files, 20);
}

// In SRT the first line goes left whatever its script and the last goes right; lines between go
// left if they are ideographs, otherwise right. 一\N二行\Nmiddle\N thus puts 一 and 二行 on the left,
// middle and the empty last line on the right. A one-line text goes to both sides. ASS lines are
// split one by one, the first line left and the rest right, and keep their tags.
TEST(SplitBilingual, ChineseFirstLineAndIdeographLinesLeftTheRestRight) {
    const struct {
        const char* name;
        Document doc;
        Lines chs, eng;
    } cases[] = {
        {"two lines", SrtOf({"中文\\NEnglish"}), {"中文", ""}, {"English", ""}},
        {"empty second line", SrtOf({"中文\\N"}), {"中文", ""}, {"[Empty]", ""}},
        {"one line to both", SrtOf({"only"}), {"only", ""}, {"only", ""}},
        {"middle lines by their script",
         SrtOf({"一\\N二行\\Nmiddle\\N"}),
         {"一", "二行", ""},
         {"middle", "", ""}},
        {"a middle line in English keeps an empty last", SrtOf({"a\\Nb\\N"}), {"a", ""}, {"b", "", ""}},
        {"ASS: per line of the subtitle, first line left",
         AssOf({test::Dlg(1, "0:00:01.00", "0:00:03.00", "{\\b1}中\\NEn\\Nglish"),
                test::Dlg(1, "0:00:02.00", "0:00:04.00", "单行"),
                test::Dlg(1, "0:00:05.00", "0:00:06.00", "x\\N")},
               1),
         {"{\\b1}中", "", "单行", "", "x", ""},
         {"En", "glish", "", "单行", "", "", ""}},
    };
    for (const auto& c : cases) {
        const BilingualText t = SplitBilingual(c.doc);
        EXPECT_EQ(t.Chs, c.chs) << c.name;
        EXPECT_EQ(t.Eng, c.eng) << c.name;
    }
}

TEST(ConvertedLines, SrtBecomesAssWithThePanelsResolution) {
    const Lines lines = ConvertedLines(SrtOf({"a\\Nb", "c"}), 640, 360);
    const Lines header = AssHeader(640, 360);
    // Fatal, because std::equal below reads header.size() elements from lines, and the index after
    // it needs one more.
    ASSERT_EQ(lines.size(), header.size() + 2);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), lines.begin()));
    // 100 and 300 hundredths become 0:00:01.00 and 0:00:03.00. The \N stays in the text, being the
    // ASS line break.
    EXPECT_EQ(lines[header.size()], "Dialogue: 0,0:00:01.00,0:00:03.00,Default,,0000,0000,0000,,a\\Nb");
    EXPECT_EQ(lines.back(), "Dialogue: 0,0:00:04.00,0:00:06.00,Default,,0000,0000,0000,,c");
}

TEST(ConvertedLines, AssBecomesSrtWithTheClosingLines) {
    Document doc = AssOf({test::Dlg(1, "0:00:01.00", "0:00:02.00", "{\\i1}a\\Nb"),
                          test::Dlg(1, "1:02:03.45", "1:02:04.00", "late")},
                         1);
    doc.Subs[1].TimeOut += 50;  // an edit not yet written
    // The half second added above comes out as 04,500, so the times are taken from Subs, not from
    // the file lines. The tag is dropped, and the closing block follows the last subtitle with a
    // number outside the sequence. The size 1 by 1 leaves no trace in SRT.
    EXPECT_EQ(ConvertedLines(doc, 1, 1),
              (Lines{"1", "00:00:01,000 --> 00:00:02,000", "a\\Nb", "", "2", "01:02:03,450 --> 01:02:04,500",
                     "late", "", "28800", "08:00:00,000 --> 08:00:08,000", "Creater:《塔维克时间轴》",
                     "Made by Tarvik TLE 塔维克时间轴"}));
}

TEST(ApplyTxtEntries, SrtTextsReplacedAppendedAndMarked) {
    const Lines ten = {"aaaaa", "b", "c", "d", "e", "f", "g", "h", "ninth text", "j"};
    Document more = SrtOf({"1", "2", "3", "4", "5", "6", "7", "8"});
    // Eight entries replace the existing texts and two are appended. The last old subtitle ends at
    // 2400, well before ParkingTime, so the new ones start from ParkingTime + 100.
    ApplyTxtEntries(more, ten, 1);
    ASSERT_EQ(more.Subs.size(), 10u);
    for (size_t k = 0; k < 10; ++k)
        EXPECT_EQ(more.Subs[k].Dialogue, ten[k]);
    // After 8:00:01.00, as long as 20 points per byte at rhythm 1 (div 2), a second apart.
    EXPECT_EQ(more.Subs[8].TimeIn, ParkingTime + 100);
    // "ninth text" is 10 bytes long: 10 * 20 / 2 = 100.
    EXPECT_EQ(more.Subs[8].TimeOut, ParkingTime + 100 + 100);
    EXPECT_EQ(more.Subs[9].TimeIn, more.Subs[8].TimeOut + 100);
    // One byte gives 1 * 20 / 2 = 10.
    EXPECT_EQ(more.Subs[9].TimeOut, more.Subs[9].TimeIn + 10);
    EXPECT_EQ(more.Subs[9].IndexBegin, 10);

    // With fewer entries than subtitles none is removed: the two left over stay and get the
    // placeholder text.
    Document fewer = SrtOf(Lines(12, "old"));
    ApplyTxtEntries(fewer, ten, 2);
    ASSERT_EQ(fewer.Subs.size(), 12u);
    EXPECT_EQ(fewer.Subs[9].Dialogue, "j");
    EXPECT_EQ(fewer.Subs[10].Dialogue, kPlaceholderText);
    EXPECT_EQ(fewer.Subs[11].Dialogue, "■■■■");

    // A parked last subtitle: the new ones follow it.
    Document parked = SrtOf({"x"});
    parked.Subs[0].TimeIn = ParkingTime + 500;
    parked.Subs[0].TimeOut = ParkingTime + 700;
    ApplyTxtEntries(parked, {"x", "yy"}, 0);
    // The last subtitle ends at +700, already past ParkingTime, so the new one starts 100 after
    // that end. Rhythm 0 divides by 1, so the two bytes of yy last 2 * 20 = 40.
    EXPECT_EQ(parked.Subs[1].TimeIn, ParkingTime + 800);
    EXPECT_EQ(parked.Subs[1].TimeOut, ParkingTime + 840);
}

TEST(ApplyTxtEntries, AssLinesRebuiltInTheLayersForm) {
    // The two layer 2 lines make up LayerLines; the layer 0 line is not among them, so two
    // replaced and one appended give three.
    Document doc = AssOf({test::Dlg(2, "0:00:01.00", "0:00:02.00", "{\\i1}one"),
                          test::Dlg(2, "0:00:03.00", "0:00:04.00", "two"),
                          test::Dlg(0, "0:00:03.00", "0:00:04.00", "other layer")},
                         2);
    ApplyTxtEntries(doc, {"一", "二", "三"}, 4);
    ASSERT_EQ(doc.LayerLines.size(), 3u);
    // The line is rebuilt with the {\i1} block gone and the margins in four digits, while layer
    // and times stay.
    EXPECT_EQ(doc.LayerLines[0].Original, "Dialogue: 2,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,一");
    EXPECT_EQ(doc.LayerLines[1].Original, "Dialogue: 2,0:00:03.00,0:00:04.00,Default,,0000,0000,0000,,二");
    const Centis in = ParkingTime + 100;
    // The length counts UTF-8 bytes, not characters: 三 is 3 bytes, and rhythm 4 divides by 5, so 3
    // * 20 / 5 = 12.
    EXPECT_EQ(doc.LayerLines[2].Original, "Dialogue: 2," + IntToTimeAssStr(in) + "," +
                                              IntToTimeAssStr(in + 3 * 20 / 5) + "," + kNewLineFields + "三");

    // Applied again to the same document, now three lines long, one entry leaves two lines for the
    // placeholder.
    ApplyTxtEntries(doc, {"only"}, 4);
    EXPECT_EQ(doc.LayerLines[1].Dialogue, kPlaceholderText);
    EXPECT_EQ(doc.LayerLines[2].Dialogue, kPlaceholderText);
}

TEST(CreateTextFileExclusively, WritesANewFileAndNeverReplacesOne) {
    test::TempDir dir;
    const std::string target = dir.File("film.txt");
    ASSERT_EQ(CreateTextFileExclusively({"中文", ""}, target).Status, CreateStatus::kCreated);
    // New files are UTF-8 with a mark and CR LF line ends, and an empty last line still gets its
    // own line end.
    EXPECT_EQ(test::ReadBytes(target), "\xEF\xBB\xBF中文\r\n\r\n");

    EXPECT_EQ(CreateTextFileExclusively({"other"}, target).Status, CreateStatus::kExists);
    EXPECT_EQ(test::ReadBytes(target), "\xEF\xBB\xBF中文\r\n\r\n");

    // A file that appears after the check: the publishing step itself refuses.
    test::WriteBytes(dir.File("staged"), "new");
    test::WriteBytes(dir.File("late.txt"), "appeared meanwhile");
    // Calls the last step directly, since a test cannot reliably time a file to appear between the
    // check and the publishing.
    EXPECT_EQ(PublishWithoutReplacing(dir.File("staged"), dir.File("late.txt")).Status,
              CreateStatus::kExists);
    EXPECT_EQ(test::ReadBytes(dir.File("late.txt")), "appeared meanwhile");

    // A dangling link is a name taken too.
    fs::create_symlink(dir.File("nowhere"), dir.File("link.txt"));
    // fs::exists follows links and reports a dangling one as absent, so the name itself has to be
    // tested. Writing through the link would create its target, which the next check rules out.
    EXPECT_EQ(CreateTextFileExclusively({"x"}, dir.File("link.txt")).Status, CreateStatus::kExists);
    EXPECT_FALSE(fs::exists(dir.File("nowhere")));

    // Nothing of ours is left behind.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // "staged" is missing from the list although its publishing was refused: the staged file is
    // removed on that path too. The names are sorted first because directory order is unspecified.
    EXPECT_EQ(names, (Lines{"film.txt", "late.txt", "link.txt"}));
}

TEST(CreateTextFileExclusively, FailsWithTheReasonWhereNothingCanBeWritten) {
    test::TempDir dir;
    // A path that runs through a regular file cannot be opened. That must be reported as a failure
    // with a reason, not as a name already taken, and the file in the way must keep its content.
    test::WriteBytes(dir.File("folder"), "a regular file used as a folder");
    const CreateResult r = CreateTextFileExclusively({"x"}, dir.File("folder/film.txt"));
    EXPECT_EQ(r.Status, CreateStatus::kFailed);
    EXPECT_FALSE(r.Reason.empty());
    EXPECT_EQ(test::ReadBytes(dir.File("folder")), "a regular file used as a folder");
}

}  // namespace
}  // namespace tle
