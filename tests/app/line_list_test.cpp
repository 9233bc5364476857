// The reading speed under the clock, the check after each write, its fix in the tool window and
// the list of every line, driven through the editor as the window drives them.
#include <gtest/gtest.h>

#include "app/line_list.h"
#include "audio/shot_file.h"
#include "editor_fakes.h"
#include "timing/timing_rig.h"

namespace tle::test {
namespace {

KeyEvent Key(int key, bool ctrl = false) {
    return {key, HeldKeys{false, ctrl, false}};
}

// A film whose second line reads too fast (10 ideographs in 1 s) and whose third is too short.
struct LinesFixture : EditorFixture {
    LinesFixture() {
        WriteSubtitles({{1, 1, 500, 800, "一", false},
                        {2, 2, 1000, 1100, "这一行字幕的字太多了", false},
                        {3, 3, 2000, 2050, "三", false},
                        {4, 4, 2400, 2700, "四", false}});
        Open();
        editor->FormLayoutFor(Client(1280, 800));
    }
    void TickAt(int64_t playPosMs) {
        editor->Session().Place.PlayPos = playPosMs;
        editor->Timer4ShowWavTimer();
    }
    std::vector<ProblemKind> Kinds() const {
        std::vector<ProblemKind> kinds;
        for (const Problem& p : editor->Problems())
            kinds.push_back(p.Kind);
        return kinds;
    }
};

TEST(EditorLines, TheReadingSpeedOfTheSubtitleInFocusShowsUnderTheClock) {
    LinesFixture f;
    ASSERT_EQ(f.editor->AppState(), 5);
    f.TickAt(5500);
    ASSERT_FALSE(f.host.speeds.empty());
    EXPECT_EQ(f.host.speeds.back(), (std::pair<std::string, bool>{"语速 0.3 字/秒", false}));
    f.TickAt(10500);
    EXPECT_EQ(f.host.speeds.back(), (std::pair<std::string, bool>{"语速 10.0 字/秒", true}))
        << "over the CJK limit of 9";
    const size_t told = f.host.speeds.size();
    f.TickAt(10600);
    EXPECT_EQ(f.host.speeds.size(), told) << "told only when it changes";
}

TEST(EditorLines, EveryWriteChecksTheLinesAndTheFixIsOneUndoStep) {
    LinesFixture f;
    EXPECT_EQ(f.Kinds(), (std::vector<ProblemKind>{ProblemKind::kReadingSpeed, ProblemKind::kTooShort}))
        << "checked when editing begins";
    EXPECT_EQ(f.host.shown.LabelCheckSummary, "共 2 处问题：语速 1，过短 1，过长 0，间隔 0，镜头 0");

    // An edit is checked once the autosave has written it.
    f.TickAt(25000);
    f.editor->ApplicationEvents1Message(Key('D'));  // the fourth line's out-point later by 0.2 s
    f.editor->ApplicationEvents1Message(Key('S'));  // and the whole line earlier
    ASSERT_TRUE(f.Doc().SubsDirty);
    f.editor->Timer4SaveFileTimer();
    ASSERT_FALSE(f.Doc().SubsDirty);
    const std::vector<TSub> before = f.Doc().Subs;

    f.host.whileToolsShown = [&] {
        EXPECT_TRUE(f.host.shown.ButtonFixTiming);
        f.editor->ButtonFixTimingClick();
        EXPECT_EQ(f.host.shown.MemoUnfixed, "修正了 1 条字幕。\n间隔、过短和镜头问题都已修正。");
    };
    f.editor->ImageToolClick();
    EXPECT_EQ(f.Doc().Subs[2].TimeIn, 2000);
    EXPECT_EQ(f.Doc().Subs[2].TimeOut, 2083) << "lengthened into the free space after it";
    EXPECT_EQ(f.Kinds(), (std::vector<ProblemKind>{ProblemKind::kReadingSpeed}));
    EXPECT_NE(ReadBytes(f.dir.File("film.ass")).find("0:00:20.83"), std::string::npos) << "written at once";

    EXPECT_TRUE(f.editor->ApplicationEvents1Message(Key('Z', true)));
    EXPECT_EQ(f.Doc().Subs[2].TimeOut, 2050);
    EXPECT_EQ(f.Doc().Subs[3].TimeIn, before[3].TimeIn) << "only the fix was taken back";
}

TEST(EditorLines, TheListFollowsTheFocusJumpsAndEditsTextsAsDictationDoes) {
    LinesFixture f;
    EXPECT_FALSE(f.host.shown.LineListShown);
    EXPECT_TRUE(f.editor->ApplicationEvents1Message(Key(vk::F10)));
    ASSERT_TRUE(f.host.shown.LineListShown);
    ASSERT_FALSE(f.host.lineLists.empty());
    EXPECT_TRUE(f.host.lineLists.back().Reset) << "filled when it opens";
    const LineList& lines = f.editor->Lines();
    ASSERT_EQ(lines.RowCount(), 4);
    EXPECT_EQ(lines.Cell(1, LineColumn::kIn).Text, "0:00:10.00");
    EXPECT_EQ(lines.Cell(1, LineColumn::kSpeed), (LineCell{"10.0", true}));
    EXPECT_EQ(lines.Cell(2, LineColumn::kProblems), (LineCell{"过短 0.50<0.83秒", true}));

    // The play cursor moves on: the list follows it.
    f.TickAt(5500);
    EXPECT_EQ(f.host.lineLists.back().Focus, 0);
    f.TickAt(10500);
    EXPECT_TRUE(f.host.lineLists.back().FocusMoved);
    EXPECT_EQ(f.host.lineLists.back().Focus, 1);
    const size_t told = f.host.lineLists.size();
    f.TickAt(10600);
    EXPECT_EQ(f.host.lineLists.size(), told) << "a tick without a change tells nothing";

    f.editor->LineListClick(3);
    EXPECT_EQ(f.editor->PlayPos(), 24000) << "a click jumps to the line";

    ASSERT_EQ(f.editor->LineListEditText(0), std::optional<std::string>("一"));
    f.editor->LineListTextEdited(0, "壹");
    EXPECT_EQ(f.Doc().Subs[0].Dialogue, "壹");
    EXPECT_NE(ReadBytes(f.dir.File("film.ass")).find("壹"), std::string::npos) << "saved at once";
    ASSERT_FALSE(f.host.lineLists.back().Rows.empty());
    EXPECT_EQ(f.host.lineLists.back().Rows.front(), (std::pair<int, int>{0, 0})) << "only the edited row";
    EXPECT_TRUE(f.editor->ApplicationEvents1Message(Key('Z', true)));
    EXPECT_EQ(f.Doc().Subs[0].Dialogue, "一") << "one step of undo";
    EXPECT_NE(ReadBytes(f.dir.File("film.ass")).find(",一\r\n"), std::string::npos);

    f.editor->ImageListClick();
    EXPECT_FALSE(f.host.shown.LineListShown);
}

// The film's cuts come from its companion when editing begins: the fix puts the first in-point on
// the cut two frames before it.
TEST(EditorLines, CutsOfTheShotsCompanionAreCheckedAndFixed) {
    EditorFixture f;
    WriteBytes(f.dir.File("film.shots"), ShotFileText({40.0, {4920}}, ReadBytes(f.Film()).size()));
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    ASSERT_EQ(f.editor->Problems().size(), 1u);
    EXPECT_EQ(f.editor->Problems()[0].Kind, ProblemKind::kShotChange);
    f.host.whileToolsShown = [&] { f.editor->ButtonFixTimingClick(); };
    f.editor->ImageToolClick();
    EXPECT_EQ(f.Doc().Subs[0].TimeIn, 492);
    EXPECT_TRUE(f.editor->Problems().empty());
}

// The rows an edit changed, and only those, are named at the next look.
TEST(LineListRows, AnEditNamesOnlyTheRowsItChanged) {
    TimingRig rig(100000);
    rig.SetSubs({{100, 300}, {400, 600}, {700, 900}, {1000, 1200}});
    LineList lines(rig.doc, rig.timeline);
    EXPECT_TRUE(lines.Update().Reset);
    EXPECT_TRUE(lines.Update().Empty());
    rig.timeline.CursorSub = 1;
    rig.settings.Law = 1;
    rig.engine.Move(0, 150);  // pushes the next in-point
    lines.MarkChanged();
    const LineListChange change = lines.Update();
    EXPECT_FALSE(change.Reset);
    EXPECT_EQ(change.Rows, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_TRUE(change.FocusMoved);
    EXPECT_EQ(change.Focus, 1);
    lines.SetProblems({{3, ProblemKind::kGap, 1, 2}});
    EXPECT_EQ(lines.Update().Rows, (std::vector<std::pair<int, int>>{{3, 3}}));
    rig.doc.Subs.pop_back();
    EXPECT_TRUE(lines.Update().Reset) << "a line fewer: every row anew";
}

}  // namespace
}  // namespace tle::test
