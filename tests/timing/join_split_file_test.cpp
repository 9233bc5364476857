// Joining and splitting write the subtitle file and read it again: these run the real writer and
// reader on files in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "document/text_file.h"
#include "support/read_only.h"
#include "timing_rig.h"

namespace tle::test {
namespace {

// Drives the engine's join and split on a real subtitle file in a temporary folder, then checks
// the result both in the document and in the bytes on disk. A rig loads the given text, and only
// the dialogue lines of the chosen layer become subtitles; other lines must pass through a rewrite
// untouched. FocusOn has to come before each Joint or Shear, because both act on the subtitle
// under focus and play cursor, and the previous operation has shifted the indexes. Most tests join
// first and split afterwards, so the split starts from the state the join left behind.
struct FileRig : FileTimingRig {
    FileRig(const std::string& ext, const std::string& bytes, int mediaPoints,
            const std::string& codePage = "UTF-8", int layer = 0)
        : FileTimingRig(ext, bytes, mediaPoints, codePage, layer, /*minTimePosition=*/2) {}

    // Puts the focus and the play cursor on subtitle I.
    void FocusOn(int i) {
        timeline.CursorSub = i;
        // The play position counts ten units per point, and the extra point puts it strictly
        // inside the subtitle instead of on its in-point: an in-point of 400 gives 4010. Widening
        // to 64 bits comes before the multiplication.
        place.PlayPos = (int64_t{doc.Subs[static_cast<size_t>(i)].TimeIn} + 1) * 10;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const TSub& s : doc.Subs)
            out.push_back(s.Dialogue);
        return out;
    }
    // Returns decoded lines without byte order mark or line ends, so checks on those have to go
    // through ReadBytes instead.
    std::vector<std::string> FileText(const std::string& ext) const {
        return ReadTextLines(dir.File("film" + ext), "UTF-8").lines;
    }
};

// Layer 0 holds three subtitles; the Sign line on layer 1 overlaps the first in time but must
// never be joined with it. The last text contains a comma of its own, so only the first nine
// commas of a dialogue line may separate fields. There is no byte order mark at the start, which
// matters for the check after the rewrite.
const char* const kAss =
    "[Script Info]\r\nTitle: t\r\n\r\n[Events]\r\n"
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
    "Comment: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,note\r\n"
    "Dialogue: 1,0:00:00.50,0:00:02.00,Sign,,0,0,0,,sign text\r\n"
    "Dialogue: 0,0:00:01.00,0:00:03.00,Default,,0,0,0,,{\\i1}first{\\i0}\r\n"
    "Dialogue: 0,0:00:04.00,0:00:06.00,Alt,,0,0,0,,second\r\n"
    "Dialogue: 0,0:00:10.00,0:00:12.40,Default,,0,0,0,,Hello, world\r\n";

TEST(JoinSplitFiles, AssJoinKeepsOverridesAndOtherLinesThenSplitDividesTheText) {
    FileRig rig(".ass", kAss, 3000);
    ASSERT_TRUE(rig.loaded);
    ASSERT_EQ(rig.doc.Subs.size(), 3u);
    // An edit not yet written must survive the rewrite.
    rig.timeline.CursorSub = 2;
    // Style 0 moves the out-point alone, from 1240 to 1220. The file still says 12.40 at this
    // moment, so the 12.20 expected below can only come from memory.
    rig.engine.Move(0, -20);
    ASSERT_EQ(rig.doc.Subs[2].TimeOut, 1220);

    rig.FocusOn(1);
    rig.engine.Joint(1);
    EXPECT_EQ(rig.Texts(), (std::vector<std::string>{"first\\Nsecond", "Hello, world"}));
    // The joined line takes its start and style from the first subtitle and its end from the
    // second, so style Alt disappears. The override tags are absent from Dialogue in memory but
    // must still be in the file.
    EXPECT_EQ(rig.FileText(".ass"),
              (std::vector<std::string>{
                  "[Script Info]",
                  "Title: t",
                  "",
                  "[Events]",
                  "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text",
                  "Comment: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,note",
                  "Dialogue: 1,0:00:00.50,0:00:02.00,Sign,,0,0,0,,sign text",
                  "Dialogue: 0,0:00:01.00,0:00:06.00,Default,,0,0,0,,{\\i1}first{\\i0}\\Nsecond",
                  "Dialogue: 0,0:00:10.00,0:00:12.20,Default,,0,0,0,,Hello, world",
              }));
    // The rewrite adds a UTF-8 byte order mark that the input did not have.
    EXPECT_EQ(ReadBytes(rig.dir.File("film.ass")).substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(ReadBytes(rig.dir.File("film.ass.bak")), kAss);  // the file as the user opened it
    EXPECT_FALSE(std::filesystem::exists(rig.dir.File("film.tmp")));

    rig.FocusOn(1);
    rig.engine.Shear(1);
    EXPECT_EQ(rig.Texts(), (std::vector<std::string>{"first\\Nsecond", "Hello,", "world"}));
    ASSERT_EQ(rig.doc.Subs.size(), 3u);
    // The cut falls after "Hello,": 6/12 of 220 is 110, so the first part ends at 1000 + 110. The
    // second starts 4 points later, and the space at the cut is dropped.
    EXPECT_EQ(rig.doc.Subs[1].TimeOut, 1110);  // 6 of 12 units of 220 points
    EXPECT_EQ(rig.doc.Subs[2].TimeIn, 1114);
    const auto lines = rig.FileText(".ass");
    EXPECT_EQ(lines[lines.size() - 2], "Dialogue: 0,0:00:10.00,0:00:11.10,Default,,0,0,0,,Hello,");
    EXPECT_EQ(lines.back(), "Dialogue: 0,0:00:11.14,0:00:12.20,Default,,0,0,0,,world");
    EXPECT_TRUE(rig.dialogs.errors.empty());
}

// A join or split rewrites the layer as a save would write it: what follows the last dialogue line
// (another section, trailing comments) stays at the end, and two lines sharing an in-point (read as
// one subtitle, later line first) keep their file order.
TEST(JoinSplitFiles, RewriteWritesWhatASaveWould) {
    const std::string ass =
        "[Script Info]\r\nTitle: t\r\n\r\n[Events]\r\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
        "Dialogue: 1,0:00:01.00,0:00:02.00,Top,,0,0,0,,upper\r\n"
        "Dialogue: 1,0:00:01.00,0:00:02.00,Default,,0,0,0,,lower\r\n"
        "Dialogue: 1,0:00:10.00,0:00:12.40,Default,,0,0,0,,Hello, world\r\n"
        "Dialogue: 1,0:00:13.00,0:00:14.00,Default,,0,0,0,,again\r\n"
        "Comment: 0,0:00:20.00,0:00:21.00,Default,,0,0,0,,last note\r\n"
        "\r\n[Fonts]\r\nfontname: a.ttf\r\n";
    FileRig rig(".ass", ass, 3000, "UTF-8", 1);
    ASSERT_TRUE(rig.loaded);
    ASSERT_EQ(rig.doc.Subs.size(), 3u);
    // Takes the bytes the engine has just written, saves the same document through the writer and
    // expects identical bytes. It overwrites the file, which is harmless to the next step only
    // because the two outputs must agree.
    auto writtenAsASave = [&] {
        const std::string rewritten = ReadBytes(rig.dir.File("film.ass"));
        // Marking each subtitle as changed presents the whole layer to the save as edited, so the
        // comparison covers more than the lines the join or split touched.
        for (TSub& s : rig.doc.Subs)
            s.Changed = true;
        EXPECT_TRUE(rig.writer.SubtitleSave());
        EXPECT_EQ(ReadBytes(rig.dir.File("film.ass")), rewritten);
        const auto lines = rig.FileText(".ass");
        EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
                  (std::vector<std::string>{"Comment: 0,0:00:20.00,0:00:21.00,Default,,0,0,0,,last note", "",
                                            "[Fonts]", "fontname: a.ttf"}));
        // In memory the later line comes first in the shared subtitle; writing in that order would
        // swap the two lines in the file.
        EXPECT_LT(
            std::find(lines.begin(), lines.end(), "Dialogue: 1,0:00:01.00,0:00:02.00,Top,,0,0,0,,upper"),
            std::find(lines.begin(), lines.end(), "Dialogue: 1,0:00:01.00,0:00:02.00,Default,,0,0,0,,lower"));
    };

    // Joins "Hello, world" with "again", whose gap is 60 points. The pair sharing an in-point
    // stays out of the join but is still rewritten with the layer.
    rig.FocusOn(2);
    rig.engine.Joint(2);
    ASSERT_EQ(rig.doc.Subs.size(), 2u);
    EXPECT_EQ(rig.doc.Subs[1].Dialogue, "Hello, world\\Nagain");
    writtenAsASave();

    rig.FocusOn(1);
    rig.engine.Shear(1);
    ASSERT_EQ(rig.doc.Subs.size(), 3u);
    writtenAsASave();
    EXPECT_TRUE(rig.dialogs.errors.empty());
}

TEST(JoinSplitFiles, SrtJoinThenSplitAtTheLineBreak) {
    const auto path = CorpusDir() / "srt" / "srtpy__monsters.srt";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "corpus absent";
    FileRig rig(".srt", ReadBytes(path), 200000);
    ASSERT_TRUE(rig.loaded);
    ASSERT_EQ(rig.doc.Subs.size(), 3u);
    const auto texts = rig.Texts();
    rig.FocusOn(1);
    rig.engine.Joint(1);
    ASSERT_EQ(rig.doc.Subs.size(), 2u);
    EXPECT_EQ(rig.doc.Subs[0].Dialogue, texts[0] + "\\N" + texts[1]);
    EXPECT_EQ(rig.doc.Subs[1].Dialogue, texts[2]);

    rig.FocusOn(0);
    rig.engine.Shear(0);
    ASSERT_EQ(rig.doc.Subs.size(), 3u);
    EXPECT_EQ(rig.doc.Subs[0].Dialogue, "我有个点子");  // the trailing break is dropped by the file
    // The first text already had a line break of its own, and the split takes that one, not the
    // break added by the join. The parts therefore differ from the original subtitles: the rest of
    // the first text stays attached to the second.
    EXPECT_EQ(rig.doc.Subs[1].Dialogue, "OK, look, I think I have a plan here.\\N" + texts[1]);
    EXPECT_EQ(rig.doc.Subs[1].TimeIn, rig.doc.Subs[0].TimeOut + 4);
    const auto lines = rig.FileText(".srt");
    EXPECT_EQ(lines[0], "1");
    // An SRT entry starts with its number and its time line, so the text begins at index 2.
    EXPECT_EQ(lines[2], "我有个点子");
}

// A real file: every line outside the edited layer comes back unchanged, texts are joined and
// divided without loss.
TEST(JoinSplitFiles, RealAssFile) {
    const auto path = CorpusDir() / "ass" / "aegisub__ass-format-tests.ass";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "corpus absent";
    FileRig rig(".ass", ReadBytes(path), 10000);
    ASSERT_TRUE(rig.loaded);
    // Collects the source text of each line outside the edited layer, in file order, so comparing
    // two snapshots also catches lines that were moved, lost or duplicated.
    auto others = [&] {
        std::vector<std::string> out;
        for (const TOriginal& l : rig.doc.FileLines) {
            if (l.Layer != rig.doc.EditedLayer) out.push_back(l.Original);
        }
        return out;
    };
    const auto kept = others();
    const auto texts = rig.Texts();
    const size_t n = texts.size();
    rig.FocusOn(1);
    rig.engine.Joint(1);
    ASSERT_EQ(rig.doc.Subs.size(), n - 1);
    EXPECT_EQ(rig.doc.Subs[0].Dialogue, texts[0] + "\\N" + texts[1]);
    EXPECT_EQ(others(), kept);

    rig.FocusOn(0);
    rig.engine.Shear(0);
    ASSERT_EQ(rig.doc.Subs.size(), n);
    // Here the split falls exactly on the break the join inserted, so both original texts come
    // back.
    EXPECT_EQ(rig.doc.Subs[0].Dialogue, texts[0]);
    EXPECT_EQ(rig.doc.Subs[1].Dialogue, texts[1]);
    EXPECT_EQ(others(), kept);
    EXPECT_TRUE(rig.dialogs.errors.empty());
}

TEST(JoinSplitFiles, FailedRewriteLeavesFileAndDocument) {
    FileRig rig(".ass", kAss, 3000);
    // With no backup due, the first thing the rewrite can fail on is its work file.
    rig.doc.BackupPending = false;
    {
        Unchangeable frozen(rig.dir.Path());  // no work file can be made beside the subtitle file
        // Stops the test where the folder could not be locked, since the join would then succeed
        // and the checks below would mean nothing.
        ASSERT_TRUE(frozen.Held()) << frozen.How();
        rig.FocusOn(1);
        rig.engine.Joint(1);
    }
    // One failure gives one message. The join is not kept in memory either: subtitles and layer
    // lines both still count three, so they keep matching the unchanged file.
    EXPECT_EQ(rig.dialogs.errors.size(), 1u);
    EXPECT_EQ(rig.doc.Subs.size(), 3u);
    EXPECT_EQ(rig.doc.LayerLines.size(), 3u);
    EXPECT_EQ(ReadBytes(rig.dir.File("film.ass")), kAss);
}

}  // namespace
}  // namespace tle::test
