// The tool window's auto-timing through the editor: a script parked at 8:00:00 placed onto a
// film's speech, taken back and given again as one step of undo; stopped half way, nothing changes.
#include <gtest/gtest.h>

#include "editor_fakes.h"
#include "support/fake_speech.h"
#include "support/spoken_film.h"

namespace tle::test {
namespace {

// An editor over a film whose sound speaks LINES with pauses, its subtitle file the lines parked
// and after them UNSPOKEN, lines the film never says.
struct AutoTimingFixture : EditorOutside {
    explicit AutoTimingFixture(const std::vector<std::string>& lines,
                               const std::vector<std::string>& unspoken = {})
        : spoken(WriteSpokenFilm(*this, lines, unspoken)) {
        editor = std::make_unique<Editor>(
            EditorPorts{host, host, dialogs, clock, store, player, sound, programs, programs, work, &synth});
        editor->FormCreate();
        editor->DropFiles({Film()});
        RunSetUp(*editor, &clock);
    }
    std::vector<TSub>& Subs() { return editor->Doc().Subs; }

    std::vector<Spoken> spoken;
    FakeSynthesizer synth;
    FakeHost host;
    std::unique_ptr<Editor> editor;
};

KeyEvent Ctrl(int key) {
    return {key, HeldKeys{false, true, false}};
}

KeyEvent Plain(int key, bool shift = false) {
    return {key, HeldKeys{shift, false, false}};
}

const std::vector<std::string> kLines = {"one small garden behind the house", "we never went back",
                                         "快点走吧我们要迟到了"};

TEST(EditorAutoTiming, PlacesTheScriptAsOneStepOfUndo) {
    AutoTimingFixture f(kLines);
    ASSERT_EQ(f.editor->AppState(), 5);
    EXPECT_TRUE(f.host.shown.ButtonAutoTime) << "the files are ready and a synthesizer is there";
    EXPECT_EQ(f.host.shown.ButtonAutoTimeCaption, "自动打轴");
    const std::vector<TSub> parked = f.Subs();
    std::vector<int> progress;
    f.synth.onSpeak = [&] {
        progress.push_back(f.editor->View().ProgressPosition);
        EXPECT_TRUE(f.editor->View().ProgressBar1);
        EXPECT_EQ(f.editor->View().ButtonAutoTimeCaption, "停止自动打轴");
        EXPECT_TRUE(f.editor->View().ToolsWorking);
        EXPECT_TRUE(f.editor->AutoTiming());
        EXPECT_NE(f.editor->View().StaticTextTips.find("自动打轴…… "), std::string::npos);
    };
    const int runs = f.work.runs;
    f.editor->ButtonAutoTimeClick();
    EXPECT_EQ(f.work.runs, runs + 1) << "the work ran aside";
    EXPECT_EQ(progress.size(), kLines.size());
    EXPECT_FALSE(f.host.shown.ProgressBar1);
    EXPECT_EQ(f.host.shown.ButtonAutoTimeCaption, "自动打轴");
    EXPECT_FALSE(f.host.shown.ToolsWorking) << "the rest of the tool window answers again";
    for (size_t k = 0; k < kLines.size(); ++k) {
        EXPECT_NEAR(f.Subs()[k].TimeOut / 100.0, f.spoken[k].end + 0.3, 0.12)
            << k << " (the out-point delay)";
    }
    EXPECT_TRUE(f.SubtitlesSaved()) << "written at once, as the batch tools write";
    EXPECT_NE(f.host.shown.StaticTextTips.find("放好了 3 条字幕"), std::string::npos)
        << f.host.shown.StaticTextTips;
    EXPECT_EQ(f.host.shown.LabelAutoTime, f.host.shown.StaticTextTips) << "the tool window says it too";
    ASSERT_EQ(f.editor->Wave().Unsure.size(), kLines.size());

    // One Ctrl+Z takes the whole placing back, one Ctrl+Y gives it again.
    const std::vector<TSub> placed = f.Subs();
    EXPECT_TRUE(f.editor->ApplicationEvents1Message(Ctrl('Z')));
    for (size_t k = 0; k < kLines.size(); ++k)
        EXPECT_EQ(f.Subs()[k].TimeIn, parked[k].TimeIn) << k;
    EXPECT_TRUE(f.editor->ApplicationEvents1Message(Ctrl('Y')));
    for (size_t k = 0; k < kLines.size(); ++k)
        EXPECT_EQ(f.Subs()[k].TimeIn, placed[k].TimeIn) << k;
}

TEST(EditorAutoTiming, PressedAgainItStopsAndNothingChanges) {
    AutoTimingFixture f(kLines);
    const std::vector<TSub> parked = f.Subs();
    f.synth.onSpeak = [&] { f.editor->ButtonAutoTimeClick(); };  // the button, pressed while it works
    f.editor->ButtonAutoTimeClick();
    for (size_t k = 0; k < kLines.size(); ++k) {
        EXPECT_EQ(f.Subs()[k].TimeIn, parked[k].TimeIn) << k;
        EXPECT_EQ(f.Subs()[k].TimeOut, parked[k].TimeOut) << k;
    }
    EXPECT_FALSE(f.SubtitlesSaved());
    EXPECT_FALSE(f.editor->History().CanUndo());
    EXPECT_EQ(f.host.shown.StaticTextTips, "自动打轴已停止，字幕没有改动。");
    EXPECT_FALSE(f.host.shown.ProgressBar1);
    EXPECT_EQ(f.host.shown.ButtonAutoTimeCaption, "自动打轴");

    // Pressed again when it is over, it runs to its end.
    f.synth.onSpeak = nullptr;
    f.editor->ButtonAutoTimeClick();
    EXPECT_LT(f.Subs()[0].TimeIn, ParkingTime);
}

TEST(EditorAutoTiming, EscInTheToolWindowStopsItToo) {
    AutoTimingFixture f(kLines);
    const std::vector<TSub> parked = f.Subs();
    EXPECT_FALSE(f.editor->AutoTiming());
    f.synth.onSpeak = [&] { f.editor->StopAutoTiming(); };
    f.editor->ButtonAutoTimeClick();
    for (size_t k = 0; k < kLines.size(); ++k)
        EXPECT_EQ(f.Subs()[k].TimeIn, parked[k].TimeIn) << k;
    EXPECT_EQ(f.host.shown.StaticTextTips, "自动打轴已停止，字幕没有改动。");
    EXPECT_FALSE(f.editor->AutoTiming());
}

// Closing the main window while it works: the close waits, the work stops, nothing is written,
// and the window closes once the work has let go.
TEST(EditorAutoTiming, ClosingTheWindowStopsItFirst) {
    AutoTimingFixture f(kLines);
    const std::vector<TSub> parked = f.Subs();
    bool refused = false;
    f.synth.onSpeak = [&] { refused = refused || !f.editor->FormCloseQuery(); };
    f.editor->ButtonAutoTimeClick();
    EXPECT_TRUE(refused) << "not while the work runs";
    for (size_t k = 0; k < kLines.size(); ++k)
        EXPECT_EQ(f.Subs()[k].TimeIn, parked[k].TimeIn) << k;
    EXPECT_FALSE(f.SubtitlesSaved());
    EXPECT_EQ(f.host.closed, 0);
    f.host.RunPosted();
    EXPECT_EQ(f.host.closed, 1) << "the close went ahead once the work was over";
}

// A line the film never says ends unsure: amber on the wave panel, named in the tips line, reached
// with Y; moved by hand or taken back with the whole placing, it is no longer unsure.
TEST(EditorAutoTiming, UnsureLinesAreNamedMarkedAndReachedWithY) {
    AutoTimingFixture f(kLines, {"and turn that music down right now please"});
    f.editor->ButtonAutoTimeClick();
    const size_t last = kLines.size();
    const std::vector<UnsureMark>& marks = f.editor->Wave().Unsure;
    ASSERT_EQ(marks.size(), last + 1);
    ASSERT_TRUE(StillUnsure(f.Subs(), marks, last)) << "the line nobody says";
    const size_t unsure = CountUnsure(f.Subs(), marks);
    const std::string tips = f.host.shown.StaticTextTips;
    EXPECT_NE(tips.find("其中 " + std::to_string(unsure) + " 条没有把握"), std::string::npos) << tips;
    size_t first = 0;
    while (!StillUnsure(f.Subs(), marks, first))
        ++first;
    EXPECT_NE(tips.find("第一条是第 " + std::to_string(first + 1) + " 条“" + f.Subs()[first].Dialogue + "”"),
              std::string::npos)
        << tips;
    EXPECT_TRUE(f.editor->Wave().FullRepaint) << "the amber is painted at once";

    // Y from the start goes to the first unsure line, Shift+Y from there round to the last.
    f.editor->VideoGoto(0);
    const std::vector<TSub> placed = f.Subs();
    EXPECT_TRUE(f.editor->ApplicationEvents1Message(Plain('Y')));
    EXPECT_EQ(f.editor->PlayPos(), int64_t{f.Subs()[first].TimeIn} * 10);
    EXPECT_NE(f.host.shown.StaticTextTips.find("没有把握的第 " + std::to_string(first + 1) + " 条"),
              std::string::npos)
        << f.host.shown.StaticTextTips;
    if (first != last) {
        EXPECT_TRUE(f.editor->ApplicationEvents1Message(Plain('Y', true)));
        EXPECT_EQ(f.editor->PlayPos(), int64_t{f.Subs()[last].TimeIn} * 10);
    }
    for (size_t k = 0; k <= last; ++k)
        EXPECT_EQ(f.Subs()[k].TimeIn, placed[k].TimeIn) << "looking changes nothing";

    // Taken back, the lines are parked again and no mark holds; given again, the marks are back.
    EXPECT_TRUE(f.editor->ApplicationEvents1Message(Ctrl('Z')));
    EXPECT_EQ(CountUnsure(f.Subs(), marks), 0u);
    EXPECT_TRUE(f.editor->ApplicationEvents1Message(Ctrl('Y')));
    EXPECT_EQ(CountUnsure(f.Subs(), marks), unsure);
    // Settled by hand, one after the other: then Y says none is left.
    for (size_t k = 0; k <= last; ++k)
        if (StillUnsure(f.Subs(), marks, k)) f.Subs()[k].TimeOut -= 1;
    EXPECT_TRUE(f.editor->ApplicationEvents1Message(Plain('Y')));
    EXPECT_EQ(f.host.shown.StaticTextTips, "没有待复查的字幕：自动打轴没把握的字幕都已改过。");
}

TEST(EditorAutoTiming, NothingParkedNothingToDo) {
    EditorFixture f;  // three timed lines, and no synthesizer at all
    f.Open();
    EXPECT_FALSE(f.host.shown.ButtonAutoTime) << "without a synthesizer the button stays off";
    AutoTimingFixture g(kLines);
    g.editor->ButtonAutoTimeClick();
    const std::vector<TSub> timed = g.Subs();
    g.synth.languages.clear();
    g.editor->ButtonAutoTimeClick();
    EXPECT_TRUE(g.synth.languages.empty()) << "nothing is spoken";
    EXPECT_EQ(g.host.shown.StaticTextTips, "没有未定时的字幕：自动打轴只放停在 8:00:00 之后的字幕。");
    EXPECT_EQ(g.Subs()[0].TimeIn, timed[0].TimeIn);
}

}  // namespace
}  // namespace tle::test
