/*
 * Checks how an edited subtitle document is written back to disk as SRT or ASS. Most tests write a
 * small file, load it through the fixture, change the loaded subtitles and save, then compare the
 * bytes or lines on disk with what is expected. The writer works on the same document and dialogs
 * objects the fixture holds, so a change to the document after construction is seen by the next
 * save and a failure shows up in the recorded errors. Times are in centiseconds. Loading must come
 * before editing, because a save measures changes against the times as loaded.
 */
#include "document/subtitle_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "document/document_fixture.h"
#include "document/text_file.h"
#include "support/fake_clock.h"

namespace tle {
namespace {

using test::Ass;
using test::Dlg;
using Lines = std::vector<std::string>;

// Decodes the file as UTF-8 and drops the line ends, so tests built on it check content and order
// only. Tests that care about CRLF, a byte order mark or the code page compare raw bytes instead.
Lines FileLinesOf(const std::string& path) {
    return DecodeTextLines(test::ReadBytes(path), "UTF-8").lines;
}

// The document and dialogs come from a base class and the clock is declared before the writer, so
// all three exist when the writer is built from them. Reordering these members would hand the
// writer a clock that is not yet constructed.
class Writer : public ::testing::Test, public test::DocumentFixture {
protected:
    test::FakeClock clock;
    SubtitleWriter writer{doc, dialogs, clock};

    // Sets by hand the marks an edit leaves behind. SubsDirty is what makes the autosave timer
    // write; an explicit SubtitleSave writes without it, which is why several tests skip this
    // call.
    void Edit() {
        doc.SubsDirty = true;
        for (TSub& s : doc.Subs)
            s.Changed = true;
    }
};

TEST(AssHeader, TakesTheFilmsSizeAndScalesTheStyles) {
    // Expected values come from the drawn size 982x241. For 640x360 the vertical factor is
    // 360/241, so font 32 gives 47.8, written 48, and outline 3 gives 4.48, written 4. The
    // horizontal factor is 640/982, so side margin 440 gives 286.8, written 287.
    const struct {
        int width, height;
        const char* playRes;
        const char* logo;
        const char* dflt;
    } cases[] = {
        // The size the styles were drawn for: the header as drawn.
        {982, 241, "PlayResX:982|PlayResY:241",
         "Style: "
         "Logo,楷体,32,&H00000060,&HF0000000,&H00FFFFFF,&H002F2F2F,-1,0,0,0,100,100,0,0.00,1,4,0,1,440,40,80,"
         "1",
         "Style: "
         "Default,黑体,24,&H00F0F0F0,&HF0000000,&H00101010,&HF0000000,-1,0,0,0,100,100,0,0.00,1,3,0,2,0,0,50,"
         "134"},
        // Sizes, outlines and the vertical margin with the height, the side margins with the width.
        {640, 360, "PlayResX:640|PlayResY:360",
         "Style: "
         "Logo,楷体,48,&H00000060,&HF0000000,&H00FFFFFF,&H002F2F2F,-1,0,0,0,100,100,0,0.00,1,6,0,1,287,26,"
         "120,1",
         "Style: "
         "Default,黑体,36,&H00F0F0F0,&HF0000000,&H00101010,&HF0000000,-1,0,0,0,100,100,0,0.00,1,4,0,2,0,0,75,"
         "134"},
        {1920, 1080, "PlayResX:1920|PlayResY:1080",
         "Style: "
         "Logo,楷体,143,&H00000060,&HF0000000,&H00FFFFFF,&H002F2F2F,-1,0,0,0,100,100,0,0.00,1,18,0,1,860,78,"
         "359,1",
         "Style: "
         "Default,黑体,108,&H00F0F0F0,&HF0000000,&H00101010,&HF0000000,-1,0,0,0,100,100,0,0.00,1,13,0,2,0,0,"
         "224,134"},
        // A tiny picture keeps a font of at least 1.
        {10, 10, "PlayResX:10|PlayResY:10",
         "Style: "
         "Logo,楷体,1,&H00000060,&HF0000000,&H00FFFFFF,&H002F2F2F,-1,0,0,0,100,100,0,0.00,1,0,0,1,4,0,3,1",
         "Style: "
         "Default,黑体,1,&H00F0F0F0,&HF0000000,&H00101010,&HF0000000,-1,0,0,0,100,100,0,0.00,1,0,0,2,0,0,2,"
         "134"},
        // No picture (a sound file): the header as drawn.
        {0, 0, "PlayResX:982|PlayResY:241",
         "Style: "
         "Logo,楷体,32,&H00000060,&HF0000000,&H00FFFFFF,&H002F2F2F,-1,0,0,0,100,100,0,0.00,1,4,0,1,440,40,80,"
         "1",
         "Style: "
         "Default,黑体,24,&H00F0F0F0,&HF0000000,&H00101010,&HF0000000,-1,0,0,0,100,100,0,0.00,1,3,0,2,0,0,50,"
         "134"},
    };
    for (const auto& c : cases) {
        const Lines h = AssHeader(c.width, c.height);
        // Stops the test here if the header has another length, since the fixed indexes below
        // would otherwise read the wrong line or run past the end.
        ASSERT_EQ(h.size(), 20u);
        EXPECT_EQ(h[9] + "|" + h[10], c.playRes) << c.width;
        EXPECT_EQ(h[15], c.logo) << c.width;
        EXPECT_EQ(h[16], c.dflt) << c.width;
    }
}

// The file's own numbers 7 and 8 are not kept: subtitles are renumbered from 1 in the order
// written.
TEST_F(Writer, SrtIsWrittenWholeWithNumbersTimesAndSplitLines) {
    WriteLines(".srt", {"7", "00:00:01,000 --> 00:00:02,500", "a", "b", "", "8",
                        "00:00:03,000 --> 00:00:04,000", ""});
    ASSERT_TRUE(Load().ok);
    // A subtitle without text still keeps its number and times. It is written as one empty text
    // line followed by the blank separator, hence the three line ends in a row at the end of the
    // expected bytes.
    doc.Subs[1].Dialogue = "";
    Edit();
    ASSERT_TRUE(writer.SubtitleSave());
    EXPECT_FALSE(doc.SubsDirty);
    EXPECT_EQ(
        test::ReadBytes(base + ".srt"),
        "1\r\n00:00:01,000 --> 00:00:02,500\r\na\r\nb\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\n\r\n\r\n");
    EXPECT_FALSE(std::filesystem::exists(base + ".tmp"));
}

TEST_F(Writer, AssKeepsOtherLinesAndMovesTheEditedLayerToTheEnd) {
    const Lines events = {Dlg(1, "0:00:05.00", "0:00:06.00", "one-b"),
                          Dlg(0, "0:00:03.00", "0:00:04.00", "{\\i1}late"),
                          "Comment: 0,0:00:00.00,0:00:00.00,Default,,0,0,0,,note",
                          "Dialogue: 0,0:00:01.00,0:00:02.00,Sign,Actor,0010,0020,0030,fx,early",
                          Dlg(1, "0:00:00.50", "0:00:01.00", "one-a")};
    WriteLines(".ass", Ass(events));
    ASSERT_TRUE(Load().ok);
    Edit();
    ASSERT_TRUE(writer.SubtitleSave());
    Lines expected = Ass({events[0], events[2], events[4]});
    expected.push_back("Dialogue: 0,0:00:01.00,0:00:02.00,Sign,Actor,0010,0020,0030,fx,early");
    expected.push_back(Dlg(0, "0:00:03.00", "0:00:04.00", "{\\i1}late"));
    EXPECT_EQ(FileLinesOf(base + ".ass"), expected);
}

// Each original line is placed by its offset from the loaded in-point times new span over loaded
// span. Loaded as 100-400 and stretched to 100-700 the factor is 600/300 = 2, so line b, 150 after
// the start and 150 long, lands on 100 + 300 = 400 and ends at 700.
TEST_F(Writer, MergedSubtitleLinesShiftAndStretchWithIt) {
    const struct {
        const char* name;
        Centis in, out;
        Lines lines;
    } cases[] = {
        {"moved by one second",
         200,
         500,
         {Dlg(1, "0:00:02.00", "0:00:04.00", "a"), Dlg(1, "0:00:03.50", "0:00:05.00", "b")}},
        {"stretched to 1-7 s",
         100,
         700,
         {Dlg(1, "0:00:01.00", "0:00:05.00", "a"), Dlg(1, "0:00:04.00", "0:00:07.00", "b")}},
        {"moved past ten hours",
         3600100,
         3600400,
         {Dlg(1, "0:00:01.00", "0:00:03.00", "a"), Dlg(1, "0:00:02.50", "0:00:04.00", "b")}},
    };
    for (const auto& c : cases) {
        // A fresh document for each case, so the times and the snapshot left by one save do not
        // feed into the next.
        test::DocumentFixture f;
        f.WriteLines(".ass",
                     Ass({Dlg(1, "0:00:01.00", "0:00:03.00", "a"), Dlg(1, "0:00:02.50", "0:00:04.00", "b")}));
        f.request.Layer = 1;
        ASSERT_TRUE(f.Load().ok);
        // The two lines overlap and load as a single subtitle, so the save has to spread one pair
        // of times back over two file lines.
        ASSERT_EQ(f.doc.Subs.size(), 1u);
        f.doc.Subs[0].TimeIn = c.in;
        f.doc.Subs[0].TimeOut = c.out;
        f.doc.SubsDirty = true;
        SubtitleWriter w(f.doc, f.dialogs, clock);
        ASSERT_TRUE(w.SubtitleSave()) << c.name;
        const Lines written = FileLinesOf(f.base + ".ass");
        EXPECT_EQ(Lines(written.end() - 2, written.end()), c.lines) << c.name;
        // The loaded snapshot follows, so the next write measures from here.
        EXPECT_EQ(f.doc.SubsAsLoaded[0].TimeIn, c.in);
        // With a stale snapshot a second save would apply the same shift or stretch again to lines
        // that already carry it.
        EXPECT_EQ(f.doc.SubsAsLoaded[0].TimeOut, c.out);
    }
}

// The factor is held as a single-precision float and the products rounded half to even: 0.1 as a
// float is a little above 0.1, so 5 x 0.1 rounds up to 1 where the exact 0.5 would round to 0.
TEST_F(Writer, TheStretchFactorIsASingleFloat) {
    WriteLines(".ass",
               Ass({Dlg(1, "0:00:01.00", "0:00:01.50", "a"), Dlg(1, "0:00:01.05", "0:00:02.00", "b")}));
    request.Layer = 1;
    ASSERT_TRUE(Load().ok);
    ASSERT_EQ(doc.Subs.size(), 1u);
    doc.Subs[0].TimeOut = 110;  // 100-200 shrunk to 100-110: factor 0.1
    ASSERT_TRUE(writer.SubtitleSave());
    const Lines written = FileLinesOf(base + ".ass");
    // Line b ends at 1.11, past the subtitle's own end of 1.10, because in-point and length are
    // rounded separately: the offset 5 becomes 1, giving 101, and the length 95 becomes 9.5,
    // rounded to 10, giving 111.
    EXPECT_EQ(Lines(written.end() - 2, written.end()),
              (Lines{Dlg(1, "0:00:01.00", "0:00:01.05", "a"), Dlg(1, "0:00:01.01", "0:00:01.11", "b")}));
}

// A loaded span of 100-100 gives no factor to scale by, as it would mean dividing by zero. Each
// line then takes the subtitle's whole new span, 200-300.
TEST_F(Writer, MergedSubtitleWithAZeroLoadedSpanTakesItsNewSpan) {
    WriteLines(".ass",
               Ass({Dlg(2, "0:00:01.00", "0:00:01.00", "a"), Dlg(2, "0:00:01.00", "0:00:01.00", "b")}));
    request.Layer = 2;
    ASSERT_TRUE(Load().ok);
    ASSERT_EQ(doc.Subs.size(), 1u);
    doc.Subs[0].TimeIn = 200;
    doc.Subs[0].TimeOut = 300;
    ASSERT_TRUE(writer.SubtitleSave());
    const Lines written = FileLinesOf(base + ".ass");
    EXPECT_EQ(Lines(written.end() - 2, written.end()),
              (Lines{Dlg(2, "0:00:02.00", "0:00:03.00", "a"), Dlg(2, "0:00:02.00", "0:00:03.00", "b")}));
}

TEST_F(Writer, LinesWithTheSameInPointKeepTheirFileOrderSoSavesAreStable) {
    const Lines events = {Dlg(1, "0:00:01.00", "0:00:02.00", "first"),
                          Dlg(1, "0:00:01.00", "0:00:03.00", "second"),
                          Dlg(1, "0:00:00.50", "0:00:01.00", "before")};
    WriteLines(".ass", Ass(events));
    request.Layer = 1;
    ASSERT_TRUE(Load().ok);
    // When merged, lines with equal in-points are joined with the later file line first. Writing
    // them back in that joined order would swap them in the file at each load and save, so the
    // writer has to restore the file order.
    EXPECT_EQ(doc.Subs[0].Dialogue, "before\\Nsecond\\Nfirst");
    ASSERT_TRUE(writer.SubtitleSave());
    const Lines written = FileLinesOf(base + ".ass");
    EXPECT_EQ(Lines(written.end() - 3, written.end()), (Lines{events[2], events[0], events[1]}));
    ASSERT_TRUE(Load().ok);
    EXPECT_EQ(doc.Subs[0].Dialogue, "before\\Nsecond\\Nfirst");
    ASSERT_TRUE(writer.SubtitleSave());
    EXPECT_EQ(FileLinesOf(base + ".ass"), written);
}

// Lines whose in-points become equal only at the save (a scale collapsing them onto one time) go out
// in their file order too, not reversed; in a layer the load does not normalise, the next load and
// save keep that order.
TEST_F(Writer, LinesThatMeetOnlyAtTheSaveKeepTheirFileOrder) {
    const struct {
        const char* name;
        int layer;
        Lines events;
    } cases[] = {
        {"one line per subtitle",
         0,
         {Dlg(0, "0:00:01.00", "0:00:02.00", "first"), Dlg(0, "0:00:03.00", "0:00:04.00", "second")}},
        {"lines of one merged subtitle",
         1,
         {Dlg(1, "0:00:01.00", "0:00:03.00", "first"), Dlg(1, "0:00:02.50", "0:00:04.00", "second")}},
    };
    for (const auto& c : cases) {
        test::DocumentFixture f;
        f.WriteLines(".ass", Ass(c.events));
        f.request.Layer = c.layer;
        ASSERT_TRUE(f.Load().ok) << c.name;
        // In layer 0 this puts two separate subtitles on the same times; in layer 1 it shrinks the
        // one merged subtitle from 300 centiseconds to 1.
        for (TSub& s : f.doc.Subs) {  // everything onto 1.00 s
            s.TimeIn = 100;
            s.TimeOut = 101;
        }
        SubtitleWriter w(f.doc, f.dialogs, clock);
        ASSERT_TRUE(w.SubtitleSave()) << c.name;
        const Lines written = FileLinesOf(f.base + ".ass");
        // Two events follow eight lines of header, so the dialogue lines sit at indexes 8 and 9.
        ASSERT_EQ(written.size(), 10u) << c.name;
        EXPECT_NE(written[8].find(",first"), std::string::npos) << c.name;
        EXPECT_NE(written[9].find(",second"), std::string::npos) << c.name;
        if (c.layer == 0) continue;  // layer 0 is normalised by the next load: the later line first
        ASSERT_TRUE(f.Load().ok);
        ASSERT_TRUE(w.SubtitleSave());
        EXPECT_EQ(FileLinesOf(f.base + ".ass"), written) << c.name;
    }
}

TEST_F(Writer, WithSubsEmptiedTheFileIsReproduced) {
    WriteLines(".ass",
               Ass({Dlg(0, "0:00:03.00", "0:00:04.00", "b"), Dlg(0, "0:00:01.00", "0:00:02.00", "a")}));
    ASSERT_TRUE(Load().ok);
    // The first save already sorts the lines and settles the line ends, so its output, not the
    // hand-written input, is the reference for the second save.
    ASSERT_TRUE(writer.SubtitleSave());
    const std::string first = test::ReadBytes(base + ".ass");
    // With no subtitles left to write from, the dialogue lines have to come from what the document
    // remembers of the file; an empty list must not wipe the layer from disk.
    doc.Subs.clear();
    ASSERT_TRUE(writer.SubtitleSave());
    EXPECT_EQ(test::ReadBytes(base + ".ass"), first);
}

// A byte order mark wins over the requested code page: the first case asks for GBK yet stays UTF-8
// with its mark. Without one, the requested page is used both ways and the text bytes return
// unchanged. Line ends become CRLF in all three cases.
TEST_F(Writer, KeepsTheEncodingItWasReadIn) {
    const struct {
        std::string bytes;
        std::string codePage;
        std::string written;
    } cases[] = {
        {"\xEF\xBB\xBF[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,,,,,,,中\n", "GBK",
         "\xEF\xBB\xBF[Events]\r\nDialogue: 0,0:00:01.00,0:00:02.00,,,,,,,中\r\n"},
        {"[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,,,,,,,\xD6\xD0\n", "GBK",
         "[Events]\r\nDialogue: 0,0:00:01.00,0:00:02.00,,,,,,,\xD6\xD0\r\n"},
        {"[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,,,,,,,\xEF\xF0\n", "CP1251",
         "[Events]\r\nDialogue: 0,0:00:01.00,0:00:02.00,,,,,,,\xEF\xF0\r\n"},
    };
    for (const auto& c : cases) {
        test::DocumentFixture f;
        test::WriteBytes(f.base + ".ass", c.bytes);
        f.request.CodePage = c.codePage;
        ASSERT_TRUE(f.Load().ok);
        SubtitleWriter w(f.doc, f.dialogs, clock);
        ASSERT_TRUE(w.SubtitleSave());
        EXPECT_EQ(test::ReadBytes(f.base + ".ass"), c.written);
    }
}

TEST_F(Writer, KeepsTheFileAsOpenedOnceAndNeverUsesALeftoverWorkFile) {
    const std::string original = "1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n";
    test::WriteBytes(base + ".srt", original);
    test::WriteBytes(base + ".tmp", "stale work file");
    std::filesystem::create_directory(base + ".srt.tmp");  // names once used for work files
    ASSERT_TRUE(Load().ok);
    doc.Subs[0].TimeIn = 50;
    ASSERT_TRUE(writer.SubtitleSave());
    EXPECT_EQ(test::ReadBytes(base + ".srt.bak"), original);
    EXPECT_EQ(FileLinesOf(base + ".srt")[1], "00:00:00,500 --> 00:00:02,000");
    // A second edit and save shows that the backup is made once; copying again would replace the
    // user's original with the editor's first output.
    doc.Subs[0].TimeIn = 60;
    ASSERT_TRUE(writer.SubtitleSave());
    EXPECT_EQ(test::ReadBytes(base + ".srt.bak"), original);
    // A reload of a file the editor wrote itself keeps the backup of the file as the user opened it.
    request.Reload = true;
    ASSERT_TRUE(Load().ok);
    ASSERT_TRUE(writer.SubtitleSave());
    EXPECT_EQ(test::ReadBytes(base + ".srt.bak"), original);
    // Every write has a work file of its own: what else lies in the folder is neither used nor touched.
    EXPECT_EQ(test::ReadBytes(base + ".tmp"), "stale work file");
    EXPECT_TRUE(std::filesystem::is_directory(base + ".srt.tmp"));
    // The four entries are the subtitle file, its backup, the stale work file and the directory,
    // so no work file of the writer's own is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 4);
}

// Sections after the last dialogue line must stay behind it. If the edited layer were simply
// appended to the end of the file, its lines would land inside [Fonts].
TEST_F(Writer, WritesTheLinesAfterTheLastDialogueBackAfterTheEditedLayer) {
    WriteLines(".ass", Ass({Dlg(0, "0:00:03.00", "0:00:04.00", "b"), Dlg(0, "0:00:01.00", "0:00:02.00", "a"),
                            "", "[Fonts]", "fontname: a.ttf", "", ""}));
    ASSERT_TRUE(Load().ok);
    ASSERT_TRUE(writer.SubtitleSave());
    const Lines written = FileLinesOf(base + ".ass");
    EXPECT_EQ(Lines(written.end() - 5, written.end()),
              (Lines{Dlg(0, "0:00:01.00", "0:00:02.00", "a"), Dlg(0, "0:00:03.00", "0:00:04.00", "b"), "",
                     "[Fonts]", "fontname: a.ttf"}));
}

TEST_F(Writer, TextTheCodePageCannotHoldLeavesTheFileAndTheDocumentDirty) {
    const std::string original = "1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n";
    test::WriteBytes(base + ".srt", original);
    ASSERT_TRUE(Load().ok);
    // A UTF-8 emoji that GBK has no bytes for. It sits on the third line of the SRT block, after
    // number and times, which is the line the message names.
    doc.Subs[0].Dialogue = "smile \xF0\x9F\x98\x80";
    Edit();
    EXPECT_FALSE(writer.SubtitleSave());
    EXPECT_TRUE(doc.SubsDirty);
    EXPECT_EQ(test::ReadBytes(base + ".srt"), original);
    // Refused before anything is written: not even the copy of the file as opened.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    // The backup stays due, so the first save that succeeds can still keep the file as it was
    // opened.
    EXPECT_TRUE(doc.BackupPending);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    // rfind with position 0 matches only at the very start, so this checks the beginning of the
    // message and leaves the rest free.
    EXPECT_EQ(
        dialogs.errors[0].rfind("　　" + base + ".srt 未能保存：第3行含有代码页“GBK”无法表示的字符。", 0), 0u)
        << dialogs.errors[0];
}

TEST_F(Writer, AutosaveTellsOnceThenRetriesQuietlyAndTellsAgainAfterAMinute) {
    WriteLines(".srt", {"1", "00:00:01,000 --> 00:00:02,000", "x", ""});
    ASSERT_TRUE(Load().ok);
    int rebuilt = 0;
    writer.SetAfterSave([&] { ++rebuilt; });
    writer.Timer4SaveFileTimer();  // nothing changed: no write
    EXPECT_EQ(rebuilt, 0);
    EXPECT_FALSE(std::filesystem::exists(base + ".srt.bak"));

    ::chmod((base + ".srt").c_str(), 0444);  // a read-only file is not replaced
    doc.Subs[0].TimeIn = 10;
    Edit();
    // Ten ticks at 0, 5, ... 45 s: each one tries to save and fails, but only the first shows a
    // box.
    for (int tick = 0; tick < 10; ++tick) {
        writer.Timer4SaveFileTimer();
        clock.Advance(5000);
    }
    EXPECT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(doc.SubsDirty);
    // These ticks fall at 50, 55 and 60 s, and the last reaches the full minute since the first
    // box.
    for (int tick = 0; tick < 3; ++tick) {
        writer.Timer4SaveFileTimer();
        clock.Advance(5000);
    }
    EXPECT_EQ(dialogs.errors.size(), 2u);  // 60 s after the first box
    EXPECT_NE(dialogs.errors[0].find("无法写入"), std::string::npos);

    ::chmod((base + ".srt").c_str(), 0644);
    writer.Timer4SaveFileTimer();
    EXPECT_FALSE(doc.SubsDirty);
    EXPECT_EQ(FileLinesOf(base + ".srt")[1], "00:00:00,100 --> 00:00:02,000");
    // Ten and three failed ticks plus the successful one make 14; the first tick, with nothing to
    // save, did not count.
    EXPECT_EQ(rebuilt, 14);  // the tolerance chart is rebuilt after every attempt
    // After a success the next failure is told at once again.
    ::chmod((base + ".srt").c_str(), 0444);
    Edit();
    writer.Timer4SaveFileTimer();
    // The clock stands at 65 s, only 5 s after the second box, so this box appears only because
    // the success in between ended the quiet minute.
    EXPECT_EQ(dialogs.errors.size(), 3u);
}

// The clock does not move between the two calls, so the quiet minute of the autosave does not
// apply to a save the user asked for.
TEST_F(Writer, AnExplicitSaveAlwaysTellsItsFailure) {
    WriteLines(".srt", {"1", "00:00:01,000 --> 00:00:02,000", "x", ""});
    ASSERT_TRUE(Load().ok);
    ::chmod((base + ".srt").c_str(), 0444);
    EXPECT_FALSE(writer.SubtitleSave());
    EXPECT_FALSE(writer.SubtitleSave());
    EXPECT_EQ(dialogs.errors.size(), 2u);
}

// The minutes field "0x" makes the load fail. Even with the document marked dirty, the save must
// refuse, or the user's file would be replaced by the little that was loaded.
TEST_F(Writer, AFailedLoadLeavesNothingToWrite) {
    const std::string broken = "[Events]\r\nDialogue: 0,0:0x:01.00,0:00:02.00,,,,,,,x\r\n";
    test::WriteBytes(base + ".ass", broken);
    EXPECT_FALSE(Load().ok);
    Edit();
    EXPECT_FALSE(writer.SubtitleSave());
    EXPECT_EQ(test::ReadBytes(base + ".ass"), broken);
}

}  // namespace
}  // namespace tle
