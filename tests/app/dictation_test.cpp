// The dictation tab on real files: what it shows for each subtitle, what Enter does with each
// combination of the tick boxes, a saved text in the file at once, the loop following the subtitle
// and the caption double-clicks that open it.
#include "assist/dictation.h"

#include <gtest/gtest.h>

#include "app/tools_rig.h"

namespace tle {
namespace {

using Lines = std::vector<std::string>;
using test::ToolsRig;

// Three subtitles of an ASS file; the second is made of two overlapping lines of layer 1.
bool OpenAss(ToolsRig& rig) {
    rig.request.Layer = 1;
    return rig.Open(".ass", test::Ass({test::Dlg(1, "0:00:01.00", "0:00:02.00", "{\\i1}one"),
                                       test::Dlg(1, "0:00:03.00", "0:00:05.00", "two a"),
                                       test::Dlg(1, "0:00:04.00", "0:00:06.00", "two b"),
                                       test::Dlg(1, "0:00:07.00", "0:00:08.00", "three")}));
}

TEST(DictationFace, EditableJoinedOrUnavailable) {
    ToolsRig rig;
    ASSERT_TRUE(OpenAss(rig));
    const struct {
        const char* name;
        bool ready;
        int sub;
        std::string label, text;
        bool editable, steps;
    } cases[] = {
        {"editable", true, 0, "第1条", "one", true, true},
        {"two lines of the file", true, 1, "第2条", "联合字幕应当分开编辑", false, true},
        {"files not ready", false, 0, "", "当前字幕不可用", false, false},
        {"no subtitle", true, -1, "", "当前字幕不可用", false, false},
        {"beyond the last", true, 3, "", "当前字幕不可用", false, false},
    };
    for (const auto& c : cases) {
        const DictationFace f = DictationFaceFor(rig.doc, c.ready, c.sub);
        EXPECT_EQ(f.LabelSubCurr, c.label) << c.name;
        EXPECT_EQ(f.EditSub, c.text) << c.name;
        EXPECT_EQ(f.EditSubEnabled, c.editable) << c.name;
        EXPECT_EQ(f.StepEnabled, c.steps) << c.name;
        EXPECT_FALSE(f.SaveEnabled) << c.name;
    }
}

TEST(DictationEnter, EachCombinationOfTheTickBoxes) {
    const struct {
        EnterBoxes boxes;
        int from;
        bool saved, close;
        int shown;  // the subtitle the tab shows afterwards
    } cases[] = {
        {{true, false, false, true}, 0, true, false, 1},     // the defaults: save and on
        {{true, false, false, true}, 2, true, false, 2},     // on the last: saved, the last shown again
        {{true, true, false, false}, 1, true, true, 1},      // save and close
        {{false, false, true, false}, 1, false, false, 0},   // back only
        {{false, false, true, false}, 0, false, false, 0},   // back from the first
        {{false, true, false, false}, 1, false, true, 1},    // close only
        {{false, false, false, false}, 1, false, false, 1},  // nothing ticked
    };
    for (const auto& c : cases) {
        ToolsRig rig;
        ASSERT_TRUE(rig.Open(".srt", test::SrtLines({"a", "b", "c"})));
        rig.doc.SubCurr = c.from;
        rig.actions.ImageToolClick(rig.Media(), false);
        const ToolsOutcome out = rig.actions.EditSubEnterKey("typed", c.boxes);
        const std::string what = ::testing::PrintToString(
            std::vector<bool>{c.boxes.Save, c.boxes.Close, c.boxes.Back, c.boxes.Next});
        const std::string old(1, static_cast<char>('a' + c.from));
        EXPECT_EQ(rig.doc.Subs[static_cast<size_t>(c.from)].Dialogue, c.saved ? "typed" : old) << what;
        EXPECT_EQ(test::ReadBytes(rig.base + ".srt").find("typed") != std::string::npos, c.saved) << what;
        EXPECT_EQ(out.CloseToolWindow, c.close) << what;
        ASSERT_TRUE(out.Dictation) << what;
        EXPECT_EQ(out.Dictation->Sub, c.shown) << what;
        EXPECT_EQ(rig.doc.SubCurr, c.shown) << what;
        const bool stepped = c.boxes.Back || c.boxes.Next;
        EXPECT_EQ(out.JumpToMs.has_value(), stepped) << what;
        if (stepped) {
            EXPECT_EQ(*out.JumpToMs, int64_t{rig.doc.Subs[static_cast<size_t>(c.shown)].TimeIn} * 10) << what;
        }
    }
}

TEST(DictationEnter, BackAndNextNeverBothTicked) {
    EnterBoxes b;  // Save and Next at start
    b.Back = true;
    b = CheckBoxEnter3Click(b);
    EXPECT_TRUE(b.Back && !b.Next && b.Save && !b.Close);
    b.Next = true;
    b = CheckBoxEnter4Click(b);
    EXPECT_TRUE(b.Next && !b.Back);
    b.Next = false;  // unticking one leaves the other as it is
    b = CheckBoxEnter4Click(b);
    EXPECT_TRUE(!b.Next && !b.Back);
    b.Close = true;
    b.Save = false;
    b = CheckBoxEnter3Click(b);
    EXPECT_TRUE(b.Close && !b.Save);
}

TEST(DictationSave, TheTextIsInTheFileAtOnce) {
    ToolsRig rig;
    ASSERT_TRUE(rig.Open(".srt", test::SrtLines({"a", "b"})));
    rig.doc.SubCurr = 1;
    rig.actions.ImageToolClick(rig.Media(), false);
    rig.actions.DictationTab().EditSubTouched();
    EXPECT_TRUE(rig.actions.DictationTab().Face().SaveEnabled);
    const ToolsOutcome out = rig.actions.ButtonSaveSubClick("第一行\\N第二行");
    EXPECT_FALSE(out.Dictation->SaveEnabled);
    EXPECT_FALSE(rig.doc.SubsDirty);
    EXPECT_NE(test::ReadBytes(rig.base + ".srt").find("00:00:06,000\r\n第一行\r\n第二行\r\n\r\n"),
              std::string::npos);
    EXPECT_EQ(rig.timeline.CursorSub, 1);
    EXPECT_GE(rig.views.captions, 1) << "the caption shows the new text at once";
    // A pasted line break is the subtitle's own.
    rig.actions.ButtonSaveSubClick("x\r\ny\nz");
    EXPECT_EQ(rig.doc.Subs[1].Dialogue, "x\\Ny\\Nz");
    // The save is an edit like any other.
    ASSERT_TRUE(rig.history.Undo());
    EXPECT_EQ(rig.doc.Subs[1].Dialogue, "第一行\\N第二行");
    EXPECT_NE(test::ReadBytes(rig.base + ".srt").find("第一行\r\n第二行"), std::string::npos);
}

TEST(DictationSave, AnAssLineTakesTheTypedTextInPlaceOfItsBlocks) {
    ToolsRig rig;
    ASSERT_TRUE(OpenAss(rig));
    rig.doc.SubCurr = 0;
    rig.actions.ImageToolClick(rig.Media(), false);
    rig.actions.ButtonSaveSubClick("uno");
    EXPECT_NE(test::ReadBytes(rig.base + ".ass").find(test::Dlg(1, "0:00:01.00", "0:00:02.00", "uno")),
              std::string::npos);
    EXPECT_EQ(rig.doc.SubsAsLoaded[0].Dialogue, "uno");
    // A subtitle of two lines cannot be saved; stepping onto it shows why.
    const ToolsOutcome next = rig.actions.ButtonNextSubClick();
    EXPECT_EQ(next.Dictation->EditSub, "联合字幕应当分开编辑");
    const std::string before = test::ReadBytes(rig.base + ".ass");
    rig.actions.ButtonSaveSubClick("lost");
    EXPECT_EQ(test::ReadBytes(rig.base + ".ass"), before);
}

TEST(DictationLoop, FollowsTheSubtitleTheTabShows) {
    ToolsRig rig;
    ASSERT_TRUE(rig.Open(".srt", test::SrtLines({"a", "b", "c"})));
    rig.doc.SubCurr = 0;
    rig.actions.ImageToolClick(rig.Media(), false);
    EXPECT_EQ(rig.actions.TabSheet24Show().Loop, (PlayRegion{1000, 3000}));
    EXPECT_EQ(rig.actions.ButtonNextSubClick().Loop, (PlayRegion{4000, 6000}));
    EXPECT_EQ(rig.actions.ButtonNextSubClick().Loop, (PlayRegion{7000, 9000}));
    EXPECT_EQ(rig.actions.ButtonNextSubClick().Loop, (PlayRegion{7000, 9000})) << "the last stays";
    EXPECT_EQ(rig.actions.ButtonPreSubClick().Loop, (PlayRegion{4000, 6000}));
    rig.doc.SubCurr = -1;
    rig.actions.ImageToolClick(rig.Media(), false);
    EXPECT_FALSE(rig.actions.TabSheet24Show().Loop);
    EXPECT_FALSE(rig.actions.ButtonNextSubClick().JumpToMs) << "the step buttons are disabled";
}

TEST(DictationCaptions, DoubleClicksOpenTheTabOnThatSubtitle) {
    const struct {
        CaptionKind which;
        int cursor;
        int shown;
        bool jumps;
    } cases[] = {
        {CaptionKind::kCur, 1, 1, false}, {CaptionKind::kPrev, 1, 0, true}, {CaptionKind::kNext, 1, 2, true},
        {CaptionKind::kPrev, 0, 0, true}, {CaptionKind::kNext, 2, 2, true},
    };
    for (const auto& c : cases) {
        ToolsRig rig;
        ASSERT_TRUE(rig.Open(".srt", test::SrtLines({"a", "b", "c"})));
        rig.timeline.CursorSub = c.cursor;
        rig.doc.SubCurr = 2;  // the play cursor elsewhere: the tab follows the caption
        const CaptionEdit e = rig.actions.CaptionDblClick(c.which, rig.Media(), true, false);
        EXPECT_EQ(e.CursorSub, c.shown);
        EXPECT_EQ(rig.actions.DictationTab().Face().Sub, c.shown);
        EXPECT_EQ(e.JumpToMs.has_value(), c.jumps);
        EXPECT_EQ(e.Loop->StartMs, int64_t{rig.doc.Subs[static_cast<size_t>(c.shown)].TimeIn} * 10);
        EXPECT_TRUE(e.LoopOffAfter);
        EXPECT_FALSE(e.DialogOnlyOffAfter);
        // Saved text goes to the subtitle the tab shows.
        rig.actions.ButtonSaveSubClick("new");
        EXPECT_EQ(rig.doc.Subs[static_cast<size_t>(c.shown)].Dialogue, "new");
    }
}

}  // namespace
}  // namespace tle
