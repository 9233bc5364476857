// The tool window's controls through their one call each: the batch tools with the texts of their
// fields, the faces of the tabs, and every edit taken back and redone.
#include "app/tools_window_actions.h"

#include <gtest/gtest.h>

#include "app/tools_rig.h"
#include "document/text_tools.h"
#include "document/time_codes.h"

namespace tle {
namespace {

using Lines = std::vector<std::string>;
using test::ToolsRig;

// In-points in document order, in hundredths of a second, so one comparison checks the whole
// timeline.
std::vector<Centis> Ins(const Document& doc) {
    std::vector<Centis> out;
    for (const TSub& s : doc.Subs)
        out.push_back(s.TimeIn);
    return out;
}

// The earlier shift is cut short as a whole: 3 s back would put the first subtitle at 100 - 300 =
// -200, so all three move by only 100, to 0, 300 and 600, and their spacing is kept. Refused input
// leaves the times alone and reports one error.
TEST(BatchButtons, ShiftByTheSecondsOfTheField) {
    const struct {
        const char* name;
        bool later;
        std::string field;
        std::vector<Centis> ins;  // in-points afterwards; subtitles start at 1, 4 and 7 s
        // A shift that is accepted, even by zero, resets the field to "0"; a refused text yields
        // no new value.
        std::optional<std::string> fieldAfter;
        bool error;
    } cases[] = {
        {"later", true, "3", {400, 700, 1000}, "0", false},
        {"earlier, not before the start", false, "3", {0, 300, 600}, "0", false},
        {"zero does nothing", true, "0", {100, 400, 700}, "0", false},
        {"an empty field", true, "", {100, 400, 700}, std::nullopt, true},
        {"not a number", false, "2s", {100, 400, 700}, std::nullopt, true},
        {"too many digits", true, "12345678", {100, 400, 700}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        // A fresh rig for each case, so the error count and the undo state below come from this
        // one call.
        ToolsRig rig;
        ASSERT_TRUE(rig.Open(".srt", test::SrtLines({"a", "b", "c"})));
        const ToolsOutcome out =
            c.later ? rig.actions.ButtonSkipBClick(c.field) : rig.actions.ButtonSkipRClick(c.field);
        EXPECT_EQ(Ins(rig.doc), c.ins) << c.name;
        EXPECT_EQ(out.InputStep, c.fieldAfter) << c.name;
        EXPECT_EQ(rig.dialogs.errors.size(), c.error ? 1u : 0u) << c.name;
        if (c.error) {
            EXPECT_EQ(rig.dialogs.errors[0], "　　“" + c.field + "”不是有效的整数，时轴没有改动。") << c.name;
        }
        // In the cases that shift at all, the first subtitle leaves 100 too, so its in-point alone
        // tells whether an undo step is due.
        const bool moved = c.ins.front() != 100;
        EXPECT_EQ(rig.history.CanUndo(), moved) << c.name;
        if (moved) {
            EXPECT_NE(test::ReadBytes(rig.base + ".srt").find(IntToTimeStr(c.ins[1]) + " --> "),
                      std::string::npos)
                << "written at once: " << c.name;
            EXPECT_GE(rig.views.fullRedraws, 1) << c.name;
            EXPECT_GE(rig.views.tolerances, 1) << c.name;
        }
    }
}

// A shift of a whole ASS layer, written at once: the step holds the times of the subtitles and of
// their lines, not their texts.
TEST(BatchButtons, AShiftOfEverythingIsAStepOfTimes) {
    ToolsRig rig;
    std::vector<std::string> events;
    // Each subtitle lasts 100 and starts 150 after the one before; the last, number 299, starts at
    // 100 + 150 * 299 = 44950.
    for (int i = 0; i < 300; ++i) {
        const std::string in = IntToTimeAssStr(100 + 150 * i), out = IntToTimeAssStr(200 + 150 * i);
        events.push_back(
            test::Dlg(0, in, out, "{\\i1}第" + std::to_string(i) + "句，一句不算太短的字幕文本"));
    }
    ASSERT_TRUE(rig.Open(".ass", test::Ass(events)));
    rig.actions.ButtonSkipBClick("1");
    // One step for all 300 subtitles, so the single Undo below must bring even the last one back.
    ASSERT_EQ(rig.history.History().UndoSteps(), 1u);
    // The limit grows with the number of subtitles, six Times for each plus 4096 bytes to spare,
    // and has no term for the length of their texts.
    EXPECT_LT(rig.history.History().Bytes(), 300 * 3 * 2 * sizeof(DocumentHistory::Times) + 4096);
    ASSERT_TRUE(rig.history.Undo());
    EXPECT_EQ(rig.doc.Subs[299].TimeIn, 100 + 150 * 299);
}

TEST(BatchButtons, ScaleByTheFactorOfTheFieldThenBackToOne) {
    ToolsRig rig;
    ASSERT_TRUE(rig.Open(".srt", test::SrtLines({"a", "b"})));
    // The click checks the factor itself and doesn't rely on the disabled button: 1.5 changes no
    // time and returns no new field text.
    EXPECT_FALSE(rig.actions.ButtonConvertClick("1.5").EditConvert) << "the button is disabled for it";
    EXPECT_EQ(Ins(rig.doc), (std::vector<Centis>{100, 400}));
    const ToolsOutcome out = rig.actions.ButtonConvertClick("1.25");
    // The field returns to 1.00, a factor for which the button is disabled, so a second click
    // can't scale again by 1.25.
    EXPECT_EQ(out.EditConvert, "1.00");
    // Both ends are multiplied: the second subtitle ran from 400 to 600, and 1.25 makes that 500
    // to 750.
    EXPECT_EQ(rig.doc.Subs[1].TimeIn, 500);
    EXPECT_EQ(rig.doc.Subs[1].TimeOut, 750);
    ASSERT_TRUE(rig.history.Undo());
    EXPECT_EQ(rig.doc.Subs[1].TimeOut, 600);
    EXPECT_NE(test::ReadBytes(rig.base + ".srt").find("00:00:04,000 --> 00:00:06,000"), std::string::npos)
        << "the undone scale is in the file at once";
}

TEST(BatchButtons, AlignToFreshInMagnetsOrTellWhyNot) {
    // 1000 points are 10 s of media; the .ai written below has two bytes for each point, hence its
    // 2000 bytes.
    ToolsRig rig(1000);
    ASSERT_TRUE(rig.Open(".srt", test::SrtLines({"a", "b"})));
    ASSERT_EQ(Ins(rig.doc), (std::vector<Centis>{100, 400}));
    // No .ai exists yet. The error has to name the missing file, and the times must stay as they
    // were.
    const ToolsOutcome missing = rig.actions.ButtonAutoAdjBeginClick(rig.Media());
    ASSERT_EQ(rig.dialogs.errors.size(), 1u);
    EXPECT_NE(rig.dialogs.errors[0].find(rig.base + ".ai"), std::string::npos);
    EXPECT_NE(rig.dialogs.errors[0].find("时轴没有改动"), std::string::npos);
    EXPECT_EQ(Ins(rig.doc), (std::vector<Centis>{100, 400}));

    // In-magnets (even bytes of the .ai) at 110 and 390..394; the reach at position 1 is 20 points.
    std::string ai(2000, '\0');
    // The magnet at 110 lies 10 points after the first in-point, 100; those at 390 to 394 lie 6 to
    // 10 before the second, 400. Both are within the reach of 20.
    ai[2 * 110] = 5;
    for (int p = 390; p <= 394; ++p)
        ai[static_cast<size_t>(2 * p)] = 4;
    test::WriteBytes(rig.base + ".ai", ai);
    rig.settings.AutoAdjPosition = 1;
    rig.actions.ButtonAutoAdjBeginClick(rig.Media());
    // Passes as soon as one in-point has moved; the exact landing points are not pinned here.
    EXPECT_NE(Ins(rig.doc), (std::vector<Centis>{100, 400}));
    EXPECT_TRUE(rig.history.CanUndo());
    ASSERT_TRUE(rig.history.Undo());
    EXPECT_EQ(Ins(rig.doc), (std::vector<Centis>{100, 400}));
}

TEST(TextButtons, AReloadIsTakenBackInTheFileAtOnce) {
    ToolsRig rig;
    ASSERT_TRUE(rig.Open(".srt", test::SrtLines({"old one", "old two"})));
    // Taken before the reload, so that after Undo the file can be compared byte for byte and not
    // only the document.
    const std::string before = test::ReadBytes(rig.base + ".srt");
    test::WriteBytes(rig.dir.File("new.txt"), "new one\nnew two\nnew three\n");
    EXPECT_FALSE(rig.actions.ButtonReLoadTxtClick("").CloseToolWindow) << "a cancelled choice";
    const ToolsOutcome out = rig.actions.ButtonReLoadTxtClick(rig.dir.File("new.txt"));
    EXPECT_TRUE(out.Reloaded && out.CloseToolWindow);
    // Three text lines replace two subtitles, so Undo has to restore the count as well as the
    // texts.
    ASSERT_EQ(rig.doc.Subs.size(), 3u);
    ASSERT_TRUE(rig.history.Undo());
    EXPECT_EQ(rig.doc.Subs.size(), 2u);
    EXPECT_EQ(rig.doc.Subs[0].Dialogue, "old one");
    EXPECT_EQ(test::ReadBytes(rig.base + ".srt"), before);
    ASSERT_TRUE(rig.history.Redo());
    EXPECT_EQ(rig.doc.Subs[2].Dialogue, "new three");
}

TEST(TextButtons, ExportsCloseTheWindowAndAreNoEdit) {
    ToolsRig rig;
    ASSERT_TRUE(rig.Open(".srt", test::SrtLines({"a"})));
    const ToolsOutcome exported = rig.actions.ButtonSaveAsTxtClick(rig.Media());
    EXPECT_TRUE(exported.CloseToolWindow);
    EXPECT_EQ(exported.Report, "已写入：" + rig.base + ".txt");  // said in the tips line
    // The same export again, with the .txt of the first call already in place: no report this
    // time.
    const ToolsOutcome refused = rig.actions.ButtonSaveAsTxtClick(rig.Media());
    EXPECT_TRUE(refused.CloseToolWindow) << "refused, still closes";
    EXPECT_FALSE(refused.Report);
    EXPECT_TRUE(rig.actions.ButtonSave2LClick(rig.Media()).CloseToolWindow);
    EXPECT_FALSE(rig.history.CanUndo());
    // The conversion opens the new ASS file: undo starts afresh there.
    rig.actions.ButtonConvertClick("1.1");
    // There must be something to undo before the conversion, or the failing Undo at the end would
    // prove nothing.
    ASSERT_TRUE(rig.history.CanUndo());
    const ToolsOutcome converted = rig.actions.ButtonSaveAsClick(rig.Media(), 640, 360);
    EXPECT_TRUE(converted.Reloaded);
    EXPECT_EQ(converted.Report, "已写入：" + rig.base + ".ass");
    EXPECT_EQ(rig.doc.SubFileName, rig.base + ".ass");
    EXPECT_FALSE(rig.history.Undo());
}

TEST(ToolsWindowOpen, BeforeEditingNothingActs) {
    ToolsRig rig;
    ASSERT_TRUE(rig.Open(".srt", test::SrtLines({"a"})));
    ToolsMedia home = rig.Media();
    // The document is loaded and has a subtitle; only the state in the media says that editing
    // hasn't begun, and that alone must switch everything off.
    home.AppState = 1;
    home.FilesReady = false;
    const ToolsWindowOpen open = rig.actions.ImageToolClick(home, true);
    EXPECT_FALSE(open.Text.SaveAsTxtEnabled || open.Text.Save2LEnabled || open.Text.ReLoadTxtEnabled ||
                 open.Text.SaveAsEnabled || open.Text.CutVideoEnabled || open.Text.CutVideoVisible);
    EXPECT_EQ(open.Dictation.EditSub, "当前字幕不可用");
    EXPECT_FALSE(open.Dictation.StepEnabled);
    EXPECT_FALSE(rig.actions.ButtonCutVideoClick(home).CutStarted);
}

TEST(ToolsWindowFace, BatchTabsAndFields) {
    const struct {
        bool ready, magnets;
        std::string convert;
        bool convertEnabled;
    } cases[] = {
        {true, true, "1.25", true},  {true, true, "1.5", false},   {true, true, "0.5", false},
        {true, true, "1", false},    {true, true, "1.00", false},  {true, true, "abc", false},
        {true, false, "0.96", true}, {false, true, "1.25", false},
    };
    // Scaling needs ready files and a number other than 1 that isn't too far from it: 0.96 and
    // 1.25 pass, 0.5 and 1.5 don't. The magnets only choose which set of controls shows, never
    // both.
    for (const auto& c : cases) {
        const BatchTabsFace f = BatchTabsFaceFor(c.ready, c.magnets, c.convert);
        EXPECT_EQ(f.ConvertEnabled, c.convertEnabled) << c.convert;
        EXPECT_EQ(f.MagnetControlsVisible, c.magnets);
        EXPECT_EQ(f.ShiftControlsVisible, !c.magnets);
        EXPECT_EQ(f.AlignButtonsEnabled, c.ready);
    }
    EXPECT_EQ(InputStepSeconds("0"), 0);
    // Seven digits still pass, while the shift test above has eight refused.
    EXPECT_EQ(InputStepSeconds("9999999"), 9999999);
    EXPECT_FALSE(InputStepSeconds("-1"));
    EXPECT_FALSE(InputStepSeconds(" 1"));
    // The inner call raises 10 to 60, and the outer one, given false, brings 60 back to 10.
    EXPECT_EQ(ToolsWindowTickInterval(ToolsWindowTickInterval(10, true), false), 10);
    EXPECT_EQ(ToolsWindowTickInterval(10, true), 60);
}

}  // namespace
}  // namespace tle
