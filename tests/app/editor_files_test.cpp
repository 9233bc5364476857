// The editor's subtitle file among other editors and programs, and edits that cannot be written
// where the file is.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <numeric>

#include "editor_fakes.h"
#include "files/editor_mark.h"
#include "support/read_only.h"
#include "support/test_paths.h"

namespace tle::test {
namespace {

namespace fs = std::filesystem;

// A second editor window over the same folder, as a second start of the program would be.
struct SecondEditor {
    explicit SecondEditor(EditorOutside& first) : store(first.store) {
        editor = std::make_unique<Editor>(EditorPorts{host, host, dialogs, first.clock, store, player, sound,
                                                      first.programs, first.programs, work});
        editor->FormCreate();
    }
    CountingStore& store;
    FakeHost host;
    FakeDialogs dialogs;
    FakePlayer player;
    FakeSound sound;
    CountingWork work;
    std::unique_ptr<Editor> editor;
};

struct Editing : EditorFixture {
    Editing() {
        Open();
        editor->FormLayoutFor(Client(1280, 800));
    }
    std::string Ass() const { return dir.File("film.ass"); }
    // One step later on the first subtitle's in-point, and the autosave.
    void EditAndSave(Editor& e) {
        e.Timer4ShowWavTimer();  // the subtitle at the play cursor is in focus
        e.Session().Engine.Move(1, e.Session().Settings.KeyStep());
        e.Timer4SaveFileTimer();
    }
};

TEST(EditorFiles, ASecondEditorMayLookReadOnlyAndKeepItsEditsElsewhere) {
    Editing f;
    ASSERT_EQ(f.editor->AppState(), 5);
    SecondEditor second(f);
    second.dialogs.choice = 1;  // 只读打开
    second.editor->DropFiles({f.Film()});
    RunSetUp(*second.editor, &f.clock);
    second.editor->FormLayoutFor(Client(1280, 800));
    ASSERT_EQ(second.editor->AppState(), 5);
    ASSERT_EQ(second.dialogs.choices.size(), 1u);
    EXPECT_NE(second.dialogs.choices[0].find(f.Ass() + " 正在另一个塔维克时间轴窗口中编辑（进程 "),
              std::string::npos)
        << second.dialogs.choices[0];
    EXPECT_TRUE(second.editor->Doc().ReadOnly);
    EXPECT_NE(second.editor->View().Caption.find("（只读）"), std::string::npos);

    const std::string before = ReadBytes(f.Ass());
    f.EditAndSave(*second.editor);
    EXPECT_EQ(ReadBytes(f.Ass()), before) << "a read-only window never writes the file";
    EXPECT_TRUE(second.dialogs.errors.empty()) << "the autosave says nothing";
    // Leaving with edits offers another file for them.
    TempDir elsewhere;
    second.dialogs.saveAs = {elsewhere.File("kept.ass")};
    second.editor->TransForm1State(1);
    ASSERT_EQ(second.dialogs.questions.size(), 1u);
    EXPECT_NE(ReadBytes(elsewhere.File("kept.ass")).find("Dialogue: 0,0:00:05.20,0:00:08.20"),
              std::string::npos);
    EXPECT_EQ(ReadBytes(f.Ass()), before);
    // The first window's mark stays: it still has the file open.
    EXPECT_TRUE(EditorMark::HeldByOther(f.Ass()).has_value());
}

TEST(EditorFiles, ASecondEditorTakingTheFileOverIsFoundByTheFirstBeforeItWrites) {
    Editing f;
    SecondEditor second(f);
    second.dialogs.choice = 0;  // 接管
    second.editor->DropFiles({f.Film()});
    RunSetUp(*second.editor, &f.clock);
    second.editor->FormLayoutFor(Client(1280, 800));
    ASSERT_EQ(second.editor->AppState(), 5);
    EXPECT_FALSE(second.editor->Doc().ReadOnly);
    f.EditAndSave(*second.editor);
    const std::string theirs = ReadBytes(f.Ass());
    // The first window edits on: its write finds the second's version and asks.
    f.dialogs.choice = 1;  // 保留本程序的版本
    f.editor->Timer4ShowWavTimer();
    f.editor->Session().Engine.Move(1, f.editor->Session().Settings.KeyStep());
    f.EditAndSave(*f.editor);
    ASSERT_EQ(f.dialogs.choices.size(), 1u);
    EXPECT_EQ(ReadBytes(f.dir.File("film.other.ass")), theirs);
    EXPECT_NE(ReadBytes(f.Ass()).find("Dialogue: 0,0:00:05.40,0:00:08.40"), std::string::npos);
    // The first leaves; the mark of the window that took over stays.
    f.editor->TransForm1State(1);
    second.dialogs.choices.clear();
    SecondEditor third(f);
    third.dialogs.choice = 1;
    third.editor->DropFiles({f.Film()});
    EXPECT_EQ(third.dialogs.choices.size(), 1u);
}

TEST(EditorFiles, TheMarkOfAnEditorThatDiedCountsForNothing) {
    Editing f;
    f.editor->TransForm1State(1);
    EXPECT_FALSE(fs::exists(EditorMark::MarkName(f.Ass()))) << "leaving removes the mark";
    // What a killed editor leaves: the mark's file, held by nobody.
    WriteBytes(EditorMark::MarkName(f.Ass()), "进程 999999，主机 gone\n");
    SecondEditor second(f);
    second.editor->DropFiles({f.Film()});
    RunSetUp(*second.editor, &f.clock);
    second.editor->FormLayoutFor(Client(1280, 800));
    ASSERT_EQ(second.editor->AppState(), 5);
    EXPECT_TRUE(second.dialogs.choices.empty());
    EXPECT_FALSE(second.editor->Doc().ReadOnly);
    EXPECT_TRUE(EditorMark::HeldByOther(f.Ass()).has_value());
}

TEST(EditorFiles, TakingTheOtherVersionReadsItAndKeepsTheEditsBeside) {
    Editing f;
    f.EditAndSave(*f.editor);
    std::string theirs = ReadBytes(f.Ass());
    const size_t at = theirs.find(",,一");
    ASSERT_NE(at, std::string::npos);
    theirs.replace(at, 5, ",,another");
    WriteBytes(f.Ass(), theirs);
    f.dialogs.choice = 0;  // 载入另一个版本
    f.EditAndSave(*f.editor);
    ASSERT_EQ(f.dialogs.choices.size(), 1u);
    EXPECT_EQ(ReadBytes(f.Ass()), theirs);
    EXPECT_NE(ReadBytes(f.dir.File("film.mine.ass"))
                  .find("Dialogue: 0,0:00:05.40,0:00:08.40,Default,,0000,0000,0000,,一"),
              std::string::npos);
    EXPECT_EQ(f.Doc().Subs[0].Dialogue.View(), "another");
    EXPECT_FALSE(f.editor->History().CanUndo());
    // Leaving writes the version loaded, without a further question.
    f.editor->TransForm1State(1);
    EXPECT_EQ(f.dialogs.choices.size(), 1u);
    EXPECT_NE(ReadBytes(f.Ass()).find(",,another"), std::string::npos);
}

TEST(EditorFiles, EditsThatCannotBeWrittenAreOfferedAnotherPlaceBeforeLeaving) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "saved elsewhere" : "let go");
        Editing f;
        const std::string before = ReadBytes(f.Ass());
        TempDir elsewhere;
        {
            Unchangeable frozen(f.dir.Path());
            ASSERT_TRUE(frozen.Held()) << frozen.How();
            f.EditAndSave(*f.editor);
            EXPECT_FALSE(f.dialogs.errors.empty()) << "the failed autosave is told";
            f.dialogs.answer = keep;
            f.dialogs.saveAs = {"/nonexistent-folder/x.ass", elsewhere.File("kept.ass")};
            f.editor->TransForm1State(1);
        }
        ASSERT_FALSE(f.dialogs.questions.empty());
        EXPECT_NE(f.dialogs.questions.back().find(f.Ass() + " 的改动没能写入这个文件"), std::string::npos);
        EXPECT_EQ(ReadBytes(f.Ass()), before);
        if (keep) {
            // The first place fails and is told; the second takes the edits.
            EXPECT_EQ(f.dialogs.saveAsAsked.size(), 2u);
            EXPECT_NE(ReadBytes(elsewhere.File("kept.ass")).find("Dialogue: 0,0:00:05.20,0:00:08.20"),
                      std::string::npos);
        } else {
            EXPECT_TRUE(f.dialogs.saveAsAsked.empty());
        }
    }
}

TEST(EditorFiles, NoQuestionWhenNothingWasEdited) {
    Editing f;
    {
        Unchangeable frozen(f.dir.Path());
        ASSERT_TRUE(frozen.Held()) << frozen.How();
        f.editor->TransForm1State(1);
    }
    for (const std::string& q : f.dialogs.questions)
        EXPECT_EQ(q.find("改动未能保存"), std::string::npos) << q;
}

// The WAV changes under the editor while the sound device plays from it: cut short, the device
// reads silence past the cut and the user is told once; replaced, the sound plays on as it was.
// Editing and saving go on either way.
TEST(EditorFiles, AWavCutShortOrReplacedUnderTheEditorNeverEndsTheProgram) {
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "cut short");
        Editing f;
        ASSERT_EQ(f.editor->AppState(), 5);
        ASSERT_TRUE(f.sound.held.Mapped) << "the sound plays from the mapped file";
        const std::string wav = f.dir.File("film.wav");
        if (replace) {
            WriteBytes(wav + ".new", "RIFF");
            fs::rename(wav + ".new", wav);
        } else {
            ASSERT_EQ(::truncate(wav.c_str(), 1000), 0);
        }
        // What the device reads while it plays the whole sound.
        const std::span<const int16_t> heard = f.sound.held.Data();
        EXPECT_EQ(std::accumulate(heard.begin(), heard.end(), int64_t{0}), 0);
        f.editor->Timer4ShowWavTimer();
        f.editor->Timer4ShowWavTimer();
        if (replace) {
            EXPECT_TRUE(f.dialogs.errors.empty());
        } else {
            ASSERT_EQ(f.dialogs.errors.size(), 1u);
            EXPECT_NE(f.dialogs.errors[0].find(wav + " 在编辑时被别的程序改短了"), std::string::npos);
        }
        f.EditAndSave(*f.editor);
        EXPECT_NE(ReadBytes(f.Ass()).find("Dialogue: 0,0:00:05.20,0:00:08.20"), std::string::npos);
    }
}

}  // namespace
}  // namespace tle::test
