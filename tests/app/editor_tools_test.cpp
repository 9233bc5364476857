// The tool window driven through the editor as the window drives it: each control's handler, what
// the window then shows, the files written, and undo and redo from the keyboard.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor_fakes.h"
#include "timing/document_files.h"

namespace tle::test {
namespace {

KeyEvent Key(int key, bool ctrl, bool shift = false) {
    return {key, HeldKeys{shift, ctrl, false}};
}

std::vector<Centis> InPoints(const std::vector<TSub>& subs) {
    std::vector<Centis> points;
    for (const TSub& s : subs)
        points.push_back(s.TimeIn);
    return points;
}

// The in-points the subtitle file holds now, read as a fresh open would.
std::vector<Centis> FileInPoints(const EditorFixture& f) {
    LoadRequest request;
    request.BaseName = f.dir.File("film");
    request.WsFileName = f.dir.File("film.ws");
    request.Reload = true;
    Document doc;
    Timeline timeline;
    FakeDialogs dialogs;
    EXPECT_TRUE(LoadSubtitles(request, doc, timeline, dialogs).ok);
    return InPoints(doc.Subs);
}

TEST(EditorTools, ShiftInTheToolWindowThenUndoAndRedoFromTheKeyboard) {
    EditorFixture f;
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    const std::vector<Centis> loaded = InPoints(f.Doc().Subs);

    f.host.whileToolsShown = [&] {
        EXPECT_TRUE(f.host.shown.ToolsWindowShown);
        EXPECT_TRUE(f.host.shown.ButtonAutoAdjBegin) << "the files are ready";
        f.editor->AlignOptionClick(false);
        EXPECT_FALSE(f.host.shown.MagnetFace);
        f.editor->InputStepChange("2");
        f.editor->ButtonSkipBClick();
        EXPECT_EQ(f.host.shown.InputStep, "0") << "the field is cleared after the shift";
    };
    f.editor->ImageToolClick();
    EXPECT_FALSE(f.host.shown.ToolsWindowShown);
    const std::vector<Centis> shifted = InPoints(f.Doc().Subs);
    EXPECT_EQ(shifted, (std::vector<Centis>{700, 1200, 2200}));
    EXPECT_EQ(FileInPoints(f), shifted) << "the batch tools write the file at once";

    // Ctrl+Z takes the shift back, and the autosave writes what it brought back.
    EXPECT_TRUE(f.editor->ApplicationEvents1Message(Key('Z', true)));
    EXPECT_EQ(InPoints(f.Doc().Subs), loaded);
    f.editor->Timer4SaveFileTimer();
    EXPECT_EQ(FileInPoints(f), loaded);
    // Nothing more to take back: the history starts with the file as editing found it.
    EXPECT_TRUE(f.editor->ApplicationEvents1Message(Key('Z', true)));
    EXPECT_EQ(InPoints(f.Doc().Subs), loaded);

    // Ctrl+Y and Ctrl+Shift+Z both redo; plain Y is not taken as a redo key (it looks for the lines
    // the auto-timing was unsure of, here none).
    EXPECT_TRUE(f.editor->ApplicationEvents1Message(Key('Y', true)));
    EXPECT_EQ(InPoints(f.Doc().Subs), shifted);
    EXPECT_TRUE(f.editor->ApplicationEvents1Message(Key('Z', true)));
    EXPECT_TRUE(f.editor->ApplicationEvents1Message(Key('Z', true, true)));
    EXPECT_EQ(InPoints(f.Doc().Subs), shifted);
    f.editor->ApplicationEvents1Message(Key('Y', false));
    EXPECT_EQ(InPoints(f.Doc().Subs), shifted);

    // Undo never crosses a file close.
    f.editor->TransForm1State(1);
    EXPECT_FALSE(f.editor->ApplicationEvents1Message(Key('Z', true))) << "no undo at home";
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    EXPECT_FALSE(f.editor->History().CanUndo());
}

TEST(EditorTools, TextToolsWriteOnceCloseTheWindowAndStayOffWhileTheirFileExists) {
    EditorFixture f;
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    const std::string txt = f.dir.File("film.txt");

    f.host.whileToolsShown = [&] {
        EXPECT_TRUE(f.host.shown.ButtonSaveAsTxt);
        EXPECT_TRUE(f.host.shown.ButtonSave2L);
        EXPECT_EQ(f.host.shown.ButtonSaveAsCaption, "转为SRT格式");
        f.editor->ButtonSaveAsTxtClick();
        EXPECT_FALSE(f.host.shown.ToolsWindowShown) << "every text tool closes the window";
    };
    f.editor->ImageToolClick();
    ASSERT_TRUE(std::filesystem::exists(txt));
    const std::string exported = ReadBytes(txt);
    EXPECT_NE(exported.find("二"), std::string::npos);

    // Next time the export is off: its file is there and is never overwritten.
    f.host.whileToolsShown = [&] {
        EXPECT_FALSE(f.host.shown.ButtonSaveAsTxt);
        f.editor->ButtonSaveAsTxtClick();
    };
    f.editor->ImageToolClick();
    EXPECT_EQ(ReadBytes(txt), exported);
    EXPECT_EQ(f.dialogs.errors.size(), 1u) << "the refusal is told";
}

TEST(EditorTools, ReloadedTextIsInTheDocumentAndTakenBackByUndo) {
    EditorFixture f;
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    const std::string revised = f.dir.File("revised.txt");
    WriteBytes(revised, "\xEF\xBB\xBFone\r\ntwo\r\nthree\r\n");

    f.host.whileToolsShown = [&] { f.editor->ButtonReLoadTxtClick(revised); };
    f.editor->ImageToolClick();
    ASSERT_EQ(f.Doc().Subs.size(), 3u);
    EXPECT_EQ(f.Doc().Subs[1].Dialogue, "two");
    EXPECT_TRUE(f.editor->FilesReady());
    EXPECT_NE(ReadBytes(f.dir.File("film.ass")).find("two"), std::string::npos) << "written at once";

    EXPECT_TRUE(f.editor->ApplicationEvents1Message(Key('Z', true)));
    EXPECT_EQ(f.Doc().Subs[1].Dialogue, "二");

    // A cancelled choice of file changes nothing and keeps the window open.
    f.host.whileToolsShown = [&] {
        f.editor->ButtonReLoadTxtClick("");
        EXPECT_TRUE(f.host.shown.ToolsWindowShown);
    };
    f.editor->ImageToolClick();
    EXPECT_EQ(f.Doc().Subs[1].Dialogue, "二");
}

TEST(EditorTools, CaptionDoubleClickOpensDictationThatSavesAtOnceAndSteps) {
    EditorFixture f;
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    ASSERT_EQ(f.Line().CursorSub, -1) << "the play cursor is before the first subtitle";

    f.host.whileToolsShown = [&] {
        EXPECT_EQ(f.host.shown.ToolsTab, 3) << "the dictation tab";
        EXPECT_EQ(f.host.shown.LabelSubCurr, "第1条") << "the next caption's subtitle";
        EXPECT_EQ(f.host.shown.EditSubText, "一");
        f.editor->EditSubTouched();
        EXPECT_TRUE(f.host.shown.ButtonSaveSub);
        f.editor->EditSubEnterKey("壹", EnterBoxes{true, false, false, true});
        EXPECT_EQ(f.host.shown.LabelSubCurr, "第2条") << "Enter saved and went on";
        EXPECT_NE(ReadBytes(f.dir.File("film.ass")).find("壹"), std::string::npos) << "saved at once";
        f.editor->ButtonPreSubClick();
        EXPECT_EQ(f.host.shown.EditSubText, "壹");
    };
    f.editor->CaptionDblClick(CaptionKind::kNext);
    EXPECT_EQ(f.host.toolsShown, 1);
    EXPECT_EQ(f.Doc().Subs[0].Dialogue, "壹");
    EXPECT_EQ(f.editor->PlayPos(), 5000) << "the play position follows the tab to its subtitle";
    EXPECT_FALSE(f.host.shown.ToolsWindowShown);
}

}  // namespace
}  // namespace tle::test
