// The application states: entering, using and leaving editing, and the requests that are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/caption_fonts.h"
#include "app/editing_numbers.h"
#include "audio/shot_file.h"
#include "editor_fakes.h"
#include "files/settings.h"

namespace tle::test {
namespace {

// The interval doubles with each second of loading above 2 and is held at both ends. With 5 s it
// is 100 ms doubled three times, 800; with 8 s it is doubled six times, 6400. A ninth second would
// give 12800, but 9 and 60 both stay at 6400.
TEST(EditingNumbers, AutosaveIntervalFollowsTheLoadTime) {
    const std::pair<int64_t, int> cases[] = {{0, 100}, {1, 100},  {2, 100},  {3, 200},
                                             {5, 800}, {8, 6400}, {9, 6400}, {60, 6400}};
    for (const auto& [seconds, interval] : cases)
        EXPECT_EQ(AutosaveIntervalMs(seconds), interval) << seconds;
}

// Both ends are cut to whole seconds before they are subtracted, so the result can differ from the
// rounded-down difference. From 58'900 to 62'100 only 3200 ms pass, yet 62 - 58 gives 4; from
// 10'000 to 10'999 almost a second passes and 10 - 10 gives 0.
TEST(EditingNumbers, LoadTimeCountsWholeSecondsAcrossTheMinute) {
    EXPECT_EQ(ElapsedSeconds(58'900, 62'100), 4);  // 58 s to 2 s on the wall clock
    EXPECT_EQ(ElapsedSeconds(10'000, 10'999), 0);
    EXPECT_EQ(ElapsedSeconds(0, 125'000), 125);  // a slow load is not folded into the minute
}

// The frame time fits 1000 div (whole frames + 1): 25 fps gives 1000 div 26 = 38. Zero and
// negative rates share the fallback of 41, and very high rates stop at 8. The pointer timer takes
// half of the frame time, rounded down but not below 10, so 38 gives 19 and 8 gives 10 instead of
// 4.
TEST(EditingNumbers, FrameTimeAndPointerTimer) {
    struct Case {
        double fps;
        int frame;
        int pointer;
    };
    // The 24.4 row tells the order of rounding: dividing by 25.4 would give 39, while rounding the
    // rate first gives 40.
    const Case cases[] = {
        {25, 38, 19}, {0, 41, 20},  {200, 8, 10},  {23.976, 40, 20},
        {-5, 41, 20}, {1e9, 8, 10}, {24.4, 40, 20}};  // 24 whole frames: 1000 div 25, not 1000 / 25.4
    for (const auto& c : cases) {
        EXPECT_EQ(FrameTimeFor(c.fps), c.frame) << c.fps;
        EXPECT_EQ(MouseTimerInterval(FrameTimeFor(c.fps)), c.pointer) << c.fps;
    }
}

// The size follows the height, with 1080 leaving the setting as it is: 24 * 609 / 1080 is 13.5,
// cut to 13. The last two checks pin the limits for settings out of range, 48 at the top and 10 at
// the bottom, which also catches a negative size.
TEST(EditingNumbers, CaptionFontSizes) {
    const CaptionFontSizes small = CaptionFontsFor(24, 609);
    EXPECT_EQ(small.Current, 13);
    EXPECT_EQ(small.Neighbour, 11);
    EXPECT_FALSE(small.UseSubFont);
    const CaptionFontSizes full = CaptionFontsFor(24, 1080);
    EXPECT_EQ(full.Current, 24);
    EXPECT_EQ(full.Neighbour, 18);
    EXPECT_TRUE(full.UseSubFont);
    EXPECT_EQ(CaptionFontsFor(200, 1080).Current, 48);
    EXPECT_EQ(CaptionFontsFor(-24, 1080).Current, 10);
}

TEST(EditingNumbers, FirstPlayPointIsWhereTheWorkIs) {
    // The play point depends on the two times and the index, so the other fields of the subtitle
    // keep their defaults.
    auto sub = [](Centis in, Centis out) {
        TSub s;
        s.TimeIn = in;
        s.TimeOut = out;
        return s;
    };
    // A subtitle whose in-point is at ParkingTime or later counts as not timed yet. The first list
    // has two timed lines followed by two parked ones; the second has parked lines alone, so a
    // search backwards finds no out-point and must end at 0.
    const Centis p = ParkingTime;
    const std::vector<TSub> timed = {sub(200, 500), sub(900, 1300), sub(p, p + 250), sub(p + 300, p + 550)};
    const std::vector<TSub> fresh = {sub(p + 500, p + 800), sub(p + 1000, p + 1300)};
    const struct {
        const std::vector<TSub>* subs;
        int subCurr;
        Centis media;
        Centis first;
    } cases[] = {
        {&timed, 1, 15500, 900},   // a timed subtitle: its own in-point
        {&timed, 2, 15500, 1300},  // parked: the out-point of the last timed one before it
        {&timed, 3, 15500, 1300},  // parked after another parked one: still that out-point
        {&timed, 3, 1000, 1000},   // ... within the media
        {&fresh, 0, 15500, 0},     // a new script: the start
        {&fresh, 1, 15500, 0},    {&timed, 1, 800, 800},  // a subtitle after the media's end: the end
        {&timed, -1, 15500, 0},                           // no subtitle at all
        {&timed, 9, 15500, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstPlayPoint(*c.subs, c.subCurr, c.media), c.first) << c.subCurr << " " << c.media;
    }
}

// State 0 lasts from the start until the first accepted request; 1 is the home screen that later
// returns lead to.
TEST(EditorStates, StartsAtHomeAndIgnoresRequestsItDoesNotKnow) {
    EditorFixture f;
    EXPECT_EQ(f.editor->AppState(), 0);
    // 6 and 7 are real states, but they hide the bars of an editing session, so they are refused
    // like the unknown numbers while no film is open. One editor serves the whole loop, so a
    // request that slipped through would also fail the ones after it.
    for (int request : {0, 2, 3, 4, 8, -1, 6, 7}) {
        f.editor->TransForm1State(request);
        EXPECT_EQ(f.editor->AppState(), 0) << request;
    }
    f.editor->TransForm1State(1);
    EXPECT_EQ(f.editor->AppState(), 1);
    EXPECT_TRUE(f.editor->View().PanelTips);
    EXPECT_TRUE(f.editor->View().PanelMainState);
    // Without open files the request to edit falls back home.
    f.editor->TransForm1State(5);
    EXPECT_EQ(f.editor->AppState(), 1);
}

// The stored subtitle number is deliberately too large, so entering has to cope with a stale place
// from an earlier session. The checks then cover what an entry switches on: player, sound, panels,
// media numbers, timers and the chart.
TEST(EditorStates, OpeningAMediaEntersEditingWithEverythingBuilt) {
    EditorFixture f;
    f.ini.WriteInteger("Setup", "SubCurr", 99);  // beyond the last subtitle
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5) << (f.dialogs.errors.empty() ? "" : f.dialogs.errors.front());
    EXPECT_TRUE(f.dialogs.errors.empty());
    EXPECT_TRUE(f.player.isOpen);
    // The picture player is muted because the sound comes from the separate sound device, which is
    // checked on the next line.
    EXPECT_TRUE(f.player.muted);
    EXPECT_TRUE(f.sound.isOpen && f.sound.playing);
    EXPECT_FALSE(f.editor->View().AcceptDrops);
    EXPECT_FALSE(f.editor->View().PanelTips);
    EXPECT_TRUE(f.editor->View().PanelPlayPost);
    EXPECT_EQ(f.editor->Media().MediaSeconds, 600);
    // Hundredths of a second, the unit of the subtitle times: 600 s * 100.
    EXPECT_EQ(f.editor->Media().MediaLength, 60000);
    EXPECT_EQ(f.editor->Media().FrameTime, 38);
    const TimerSet& t = f.editor->Timers();
    EXPECT_TRUE(t.Timer2GetMouseXY.Enabled && t.Timer4ShowWav.Enabled && t.Timer4SaveFile.Enabled &&
                t.Timer4VideoSeek.Enabled);
    // Half of the frame time 38 above.
    EXPECT_EQ(t.Timer2GetMouseXY.IntervalMs, 19);
    EXPECT_EQ(t.Timer4SaveFile.IntervalMs, 100);  // a 2 s load
    EXPECT_EQ(f.Line().Tolerances.size(), 3u) << "the timings were measured against the magnets";
    EXPECT_EQ(f.ini.ReadString("File", "File1", ""), f.dir.File("film.mkv"));
    // The title names the subtitle file being edited, not the film.
    EXPECT_EQ(f.editor->View().Caption, "film.ass - 塔维克时间轴 V3.2");
}

// Stored place 7 becomes 2, the last index of three subtitles. That line starts at 21.00 s, after
// the media's end at 20.5 s, so playing starts at the end instead. The subtitle stays current and
// editable although it lies outside the media.
TEST(EditorStates, CurrentSubtitleAndPlayPositionAreClampedToTheDocumentAndTheMedia) {
    EditorFixture f;
    f.ini.WriteInteger("Setup", "SubCurr", 7);
    FilmFiles film;
    film.subs[2].TimeIn = 2100;  // starts after the media's end
    f.WriteSubtitles(film.subs);
    f.player.duration = 20.5;
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    EXPECT_EQ(f.Doc().SubCurr, 2);
    // Counts the subtitles that start within the media; the third, at 2100 against a length of
    // 2050, is left out.
    EXPECT_EQ(f.Line().SubsInMedia, 2);
    // Clamping the play position must not change the timings in the document.
    EXPECT_EQ(f.Doc().Subs[1].TimeOut, 1300);
    // The same place in two units: the editor and the sound count milliseconds, the player counts
    // seconds.
    EXPECT_EQ(f.editor->PlayPos(), 20500);
    EXPECT_EQ(f.sound.position, 20500);
    EXPECT_DOUBLE_EQ(f.player.position, 20.5);
    // The label counts from one, the index from zero.
    EXPECT_EQ(f.editor->View().LabelSubCurr, "第3条");
    EXPECT_EQ(f.editor->View().EditSubText, "三");
}

// Entry goes through the rule checked in FirstPlayPointIsWhereTheWorkIs: the current line is
// parked, so the out-point of the timed line before it is taken, 800 hundredths, which is 8000 ms.
TEST(EditorStates, AParkedCurrentSubtitleStartsWhereTheTimingStopped) {
    EditorFixture f;
    f.ini.WriteInteger("Setup", "SubCurr", 1);
    FilmFiles film;
    film.subs[1].TimeIn = ParkingTime;  // not timed yet, like the lines of a new script
    film.subs[1].TimeOut = ParkingTime + 250;
    film.subs[2].TimeIn = ParkingTime + 300;
    film.subs[2].TimeOut = ParkingTime + 550;
    f.WriteSubtitles(film.subs);
    f.player.duration = 155;
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    EXPECT_EQ(f.Doc().SubCurr, 1);
    EXPECT_EQ(f.editor->PlayPos(), 8000);  // the first line's out-point, not the film's end
    EXPECT_EQ(f.sound.position, 8000);
}

// A new ASS file plays at the film's own size, asked of the probe only when a file is made.
TEST(EditorStates, ANewAssFileTakesTheFilmsPictureSize) {
    EditorFixture f;
    // Without a subtitle file beside the film, entering editing has to make one.
    std::filesystem::remove(f.dir.File("film.ass"));
    f.programs.picture = PictureSize{640, 360};
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    const std::string ass = ReadBytes(f.dir.File("film.ass"));
    EXPECT_NE(ass.find("PlayResX:640\r\nPlayResY:360\r\n"), std::string::npos);
    EXPECT_NE(ass.find(",36,&H00F0F0F0,"), std::string::npos);  // the Default style's font, scaled
    EXPECT_NE(ass.find(",1,4,0,2,0,0,75,134\r\n"), std::string::npos);
    EXPECT_EQ(f.programs.pictureAsks, 1);
    // Going home saves and closes the document, so the second Open really loads the file from
    // disk.
    f.editor->TransForm1State(1);
    f.Open();  // the file exists now: it stays as it is
    EXPECT_EQ(f.programs.pictureAsks, 1);
    // Just the part before the events is compared: the return home wrote the document's lines
    // again, while the header with the size and styles must come through unchanged.
    EXPECT_EQ(ReadBytes(f.dir.File("film.ass")).substr(0, ass.find("[Events]")),
              ass.substr(0, ass.find("[Events]")));
}

// A subtitle file without a line is a valid start and not a failed entry.
TEST(EditorStates, EmptyDocumentEditsWithDictationOff) {
    EditorFixture f;
    // The fixture's ASS file has to go first, because two subtitle files beside one film are
    // refused.
    std::filesystem::remove(f.dir.File("film.ass"));
    WriteBytes(f.dir.File("film.srt"), "\r\n\r\n\r\n");  // no subtitle in it yet
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    // -1 stands for no current subtitle; code that indexes the list with SubCurr has to check for
    // it.
    EXPECT_EQ(f.Doc().SubCurr, -1);
    EXPECT_EQ(f.editor->PlayPos(), 0);
    EXPECT_FALSE(f.editor->View().EditSubEnabled);
    EXPECT_FALSE(f.editor->View().ButtonNextSub);
}

// The same rule as AutosaveIntervalFollowsTheLoadTime, now measured over a real entry. The time
// the fake sound takes to open sets the load time: 5000 ms counts as 5 s and gives 800.
TEST(EditorStates, AutosaveIntervalFromTheLoadTime) {
    const std::pair<int64_t, int> cases[] = {{0, 100}, {5000, 800}, {9000, 6400}};
    for (const auto& [loadMs, interval] : cases) {
        EditorFixture f;
        f.sound.openMs = loadMs;  // the whole sound goes to the device
        f.Open();
        ASSERT_EQ(f.editor->AppState(), 5);
        // The duration polls add 99 ms of waiting.
        EXPECT_EQ(f.editor->Timers().Timer4SaveFile.IntervalMs, interval) << loadMs;
    }
}

// An entry can fail after the player has already opened the film, so each failure has to undo what
// was built, show exactly one message and end at home, ready for another file.
TEST(EditorStates, FailedEntriesReleaseEverythingAndTellTheUser) {
    struct Case {
        const char* what;
        double duration;
        int formatTag;
        std::string message;
    };
    // Two different refusals for the duration: 19 s is a readable film that is too short, and its
    // message quotes the length, while 0 and 2.5 s are taken as a file that could not be read.
    const Case cases[] = {
        {"too short", 19, 1, "　　视频这么短（才19秒）就不必了吧！"},
        {"unreadable", 0, 1, "无法识别"},
        {"below three seconds", 2.5, 1, "无法识别"},
        // A conditioned WAV that is no PCM is made again: here without ffmpeg.
        {"not PCM", 600, 3, "没找到＂ffmpeg＂文件"},
    };
    for (const auto& c : cases) {
        EditorFixture f;
        f.player.duration = c.duration;
        FilmFiles film;
        film.wavFormatTag = c.formatTag;
        f.WriteFilm(film);
        f.Open();
        EXPECT_EQ(f.editor->AppState(), 1) << c.what;
        ASSERT_EQ(f.dialogs.errors.size(), 1u) << c.what;
        EXPECT_NE(f.dialogs.errors[0].find(c.message), std::string::npos)
            << c.what << ": " << f.dialogs.errors[0];
        EXPECT_FALSE(f.player.isOpen) << c.what;
        EXPECT_FALSE(f.editor->WaveReaderOpen()) << c.what;
        EXPECT_FALSE(f.SubtitlesSaved()) << c.what << ": a failed entry writes nothing";
        EXPECT_FALSE(f.editor->Timers().Timer4SaveFile.Enabled) << c.what;
        EXPECT_TRUE(f.editor->View().AcceptDrops) << c.what;
    }
}

// The lower edge of the accepted lengths: 19 s is refused in the table above, 20 s is let in.
TEST(EditorStates, TwentySecondsIsLongEnoughOnAWideScreen) {
    EditorFixture f;
    f.player.duration = 20;
    f.Open();
    EXPECT_EQ(f.editor->AppState(), 5);
}

// The handler is called directly, past the timer's Enabled flag, so this checks the handler's own
// look at the state. At the start and at home the dirty flag must survive the tick, since clearing
// it would claim a save that did not happen.
TEST(EditorStates, AutosaveTicksOnlyWhileEditing) {
    EditorFixture f;
    f.Doc().SubsDirty = true;
    f.editor->Timer4SaveFileTimer();
    EXPECT_TRUE(f.Doc().SubsDirty);
    f.Open();
    f.Doc().SubsDirty = true;
    f.editor->Timer4SaveFileTimer();
    EXPECT_FALSE(f.Doc().SubsDirty);
    EXPECT_TRUE(f.SubtitlesSaved());
    f.editor->TransForm1State(1);
    f.Doc().SubsDirty = true;
    f.editor->Timer4SaveFileTimer();
    EXPECT_TRUE(f.Doc().SubsDirty);
}

TEST(EditorStates, RequestingEditingAgainChangesNothing) {
    EditorFixture f;
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    // The count of sound openings shows whether the entry ran a second time; the state alone would
    // look the same.
    const int opens = f.sound.opens;
    f.editor->TransForm1State(5);
    EXPECT_EQ(f.editor->AppState(), 5);
    EXPECT_EQ(f.sound.opens, opens);
}

// A request to go home is refused while a mouse drag is under way, because the drag still works on
// the open document. The two kinds of drag are tried in turn, and each refusal must leave the
// session whole; the same request succeeds once both buttons are up.
TEST(EditorStates, ReturningHomeWaitsForHeldMouseButtonsThenSaves) {
    EditorFixture f;
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    // The layout and one tick come before the mouse events: the layout gives the panels their
    // places, and the tick finds the subtitle at the cursor.
    const FormLayout layout = f.editor->FormLayoutFor(Client(1280, 800));
    f.editor->Timer4ShowWavTimer();
    ASSERT_GE(f.Line().CursorSub, 0);
    // Changed here so that the stored place checked at the end can be told from the one the entry
    // chose.
    f.Doc().SubCurr = 1;
    // A drag on the wave panel: a press above its middle band.
    f.editor->PaintWavMouseDown({100, 10, PointerButton::Left, {}});
    ASSERT_TRUE(f.editor->WaveDragging());
    f.editor->TransForm1State(1);
    EXPECT_EQ(f.editor->AppState(), 5);
    EXPECT_TRUE(f.player.isOpen);
    f.editor->PaintWavMouseUp({100, 10, PointerButton::Left, {}});
    // A scrub drag on the background, just above the captions.
    f.editor->FormMouseDown({300, layout.PanelWav.Top - 40, PointerButton::Left, {}});
    ASSERT_TRUE(f.editor->BackgroundDown());
    f.editor->TransForm1State(1);
    EXPECT_EQ(f.editor->AppState(), 5);
    // The refused requests did not get halfway: the chart is still filled and nothing has been
    // written.
    EXPECT_FALSE(f.Line().Tolerances.empty());
    EXPECT_FALSE(f.SubtitlesSaved());
    f.editor->FormMouseUp();
    f.editor->TransForm1State(1);
    EXPECT_EQ(f.editor->AppState(), 1);
    EXPECT_TRUE(f.SubtitlesSaved());
    EXPECT_FALSE(f.Doc().SubsDirty) << "the whole document was written";
    EXPECT_TRUE(f.Line().Tolerances.empty()) << "the chart of the closed file is emptied";
    // The default -5 cannot be mistaken for a stored place, where -1 would mean no subtitle.
    EXPECT_EQ(f.ini.ReadInteger("Setup", "SubCurr", -5), 1);
    EXPECT_FALSE(f.player.isOpen);
    EXPECT_FALSE(f.sound.isOpen);
    EXPECT_FALSE(f.editor->WaveReaderOpen());
    EXPECT_FALSE(f.editor->Timers().Timer4ShowWav.Enabled);
    EXPECT_TRUE(f.editor->View().AcceptDrops);
    EXPECT_TRUE(f.editor->View().PanelTips);
    EXPECT_FALSE(f.editor->FilesReady());
    // A placeholder text replaces the last subtitle's words, so that nothing of the closed file
    // stays in the edit box.
    EXPECT_EQ(f.editor->View().EditSubText, "当前字幕不可用");
    EXPECT_TRUE(f.editor->View().LabelHistoryShown[0]);
}

// State 6 hides the bars and keeps the captions; state 7 hides the captions too. Both still belong
// to editing, so ShowBars leads back to 5 and a request for home has to save and release as it
// does from 5.
TEST(EditorStates, HidingTheBars) {
    EditorFixture f;
    f.Open();
    f.editor->TransForm1State(6);
    EXPECT_EQ(f.editor->AppState(), 6);
    EXPECT_FALSE(f.editor->View().PanelMainState);
    EXPECT_FALSE(f.editor->View().PanelPlayPost);
    EXPECT_TRUE(f.editor->View().LabelStr);
    f.editor->TransForm1State(7);
    EXPECT_EQ(f.editor->AppState(), 7);
    EXPECT_FALSE(f.editor->View().LabelStr);
    // Captions switched off stay off in state 6.
    f.host.setupChange = [](Settings s) {
        s.ShowSub = false;
        return s;
    };
    // The fake settings window hands back the changed copy. This happens in state 7, where
    // captions are hidden anyway, so the setting shows its effect on the change to state 6.
    f.editor->ImageSetupClick();
    f.editor->TransForm1State(6);
    EXPECT_FALSE(f.editor->View().LabelStr);
    f.editor->ShowBars();
    EXPECT_EQ(f.editor->AppState(), 5);
    EXPECT_TRUE(f.editor->View().PanelMainState && f.editor->View().PanelPlayPost);
    // Leaving from a hidden-bar state still saves and releases everything.
    f.editor->TransForm1State(7);
    f.editor->TransForm1State(1);
    EXPECT_EQ(f.editor->AppState(), 1);
    EXPECT_TRUE(f.SubtitlesSaved());
    EXPECT_FALSE(f.player.isOpen);
    EXPECT_TRUE(f.editor->View().PanelMainState && f.editor->View().PanelTips);
}

TEST(EditorStates, ShutdownStoresLifetimeTotalsAndSavesAnOpenFile) {
    EditorFixture f;
    f.ini.WriteInteger("Count", "Click", -40);  // stored totals read as absolute values
    f.ini.WriteInteger("Count", "Keyboard", 7);
    // The totals are read when the editor starts, so it is started again after they were written.
    // The stored -40 counts as 40, and three more clicks make 43.
    f.StartEditor();
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    f.editor->Stats().ClickCount += 3;
    // Shutting down in the middle of editing, without going home first, must still write the
    // document.
    f.editor->FormDestroy();
    EXPECT_EQ(f.ini.ReadInteger("Count", "Click", 0), 43);
    EXPECT_EQ(f.ini.ReadInteger("Count", "Keyboard", 0), 7);
    EXPECT_TRUE(f.SubtitlesSaved());
    EXPECT_FALSE(f.Doc().SubsDirty) << "the whole document was written";
    EXPECT_FALSE(f.player.isOpen);
    EXPECT_FALSE(f.sound.isOpen);
}

// With no film open there is no document to write, and an empty one must not land on a subtitle
// file.
TEST(EditorStates, ShutdownAtHomeSavesNothing) {
    EditorFixture f;
    f.editor->TransForm1State(1);
    f.editor->FormDestroy();
    EXPECT_FALSE(f.SubtitlesSaved());
}

// Each drop is refused for its first path, though the second one, the film, could be looked at as
// well. The message shows the name with its extension in lower case, so notes.DOCX appears as
// notes.docx. A folder gets the same answer as a file of an unknown kind.
TEST(EditorOpening, DroppedFilesThatCannotOpenExplainWhyAndStayHome) {
    EditorFixture f;
    WriteBytes(f.dir.File("notes.DOCX"), "x");
    WriteBytes(f.dir.File("film.srt"), "x");  // film.ass exists too
    std::filesystem::create_directory(f.dir.Path() / "folder");
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {f.dir.File("notes.DOCX"),
         "　　" + f.dir.File("notes.docx") + " 既不是视频、音频文件，也不是字幕文件。"},
        {f.dir.File("folder"), "　　" + f.dir.File("folder") + " 既不是视频、音频文件，也不是字幕文件。"},
        {f.dir.File("film.srt"), "　　字幕文件有多个，需要清理。"},
    };
    for (const auto& c : cases) {
        // One editor serves all the cases, so the messages of the case before are dropped to keep
        // the count at one.
        f.dialogs.errors.clear();
        f.editor->DropFiles({c.path, f.dir.File("film.mkv")});  // only the first of a drop counts
        ASSERT_EQ(f.dialogs.errors.size(), 1u) << c.path;
        EXPECT_EQ(f.dialogs.errors[0], c.message);
        EXPECT_EQ(f.editor->AppState(), 1);
        EXPECT_TRUE(f.editor->View().AcceptDrops);
        EXPECT_EQ(f.work.runs, 0) << "nothing was prepared";
    }
}

TEST(EditorOpening, DroppedSubtitleOpensItsMedia) {
    EditorFixture f;
    f.editor->DropFiles({f.dir.File("film.ass")});
    // The film is prepared away from the window; the state reaches 5 once that set-up has been
    // finished.
    f.FinishSetUp();
    EXPECT_EQ(f.editor->AppState(), 5);
    EXPECT_EQ(f.player.opened, f.dir.File("film.mkv"));
}

TEST(EditorOpening, ASubtitleFromTheFileManagerOpensItsFilmOrSaysThereIsNone) {
    EditorFixture f;
    const std::string lonely = f.dir.File("孤单.srt");
    const std::string text = "1\r\n00:00:01,000 --> 00:00:02,000\r\n你好\r\n";
    WriteBytes(lonely, text);
    f.editor->OpenFromCommandLine(lonely);
    ASSERT_EQ(f.dialogs.errors.size(), 1u);
    EXPECT_EQ(f.dialogs.errors[0],
              "　　" + lonely +
                  " 旁边没有同名的视频或音频文件。\r\r　　请把字幕文件和影片放在同一文件夹，"
                  "并使用相同的文件名。");
    EXPECT_EQ(f.editor->AppState(), 1);
    EXPECT_TRUE(f.editor->View().AcceptDrops) << "a film can still be dropped";
    EXPECT_EQ(f.work.runs, 0);
    // The refused subtitle file keeps its bytes.
    EXPECT_EQ(ReadBytes(lonely), text);

    // The same editor then opens a good pair, which shows that the refusal left nothing behind
    // that blocks the next file.
    f.dialogs.errors.clear();
    f.editor->OpenFromCommandLine(f.dir.File("film.ass"));
    f.FinishSetUp();
    EXPECT_TRUE(f.dialogs.errors.empty());
    EXPECT_EQ(f.editor->AppState(), 5);
    EXPECT_EQ(f.player.opened, f.dir.File("film.mkv"));
}

TEST(EditorOpening, AFailedPreparationLeavesNothingOpen) {
    EditorFixture f;
    std::filesystem::remove(f.dir.File("film.wav"));  // and no ffmpeg to extract it again
    f.Open();
    EXPECT_EQ(f.editor->AppState(), 1);
    EXPECT_TRUE(f.editor->Files().VideoFileName.empty());
    EXPECT_TRUE(f.editor->View().AcceptDrops);
    // A film enters the recent list when it has opened, not when it was asked for.
    EXPECT_EQ(f.ini.ReadString("File", "File1", ""), "");
}

TEST(EditorOpening, DropsOnlyCountOnTheHomeScreen) {
    EditorFixture f;
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    // At home this name would bring up the message about unknown files; the missing message shows
    // that the drop was not even looked at.
    f.editor->DropFiles({f.dir.File("other.txt")});
    EXPECT_TRUE(f.dialogs.errors.empty());
    EXPECT_EQ(f.editor->AppState(), 5);
}

// Deleting comes after the return home has succeeded. A dark pixel or a running drag keeps the
// editor in state 5, and then the companions must stay, since the session is still using them. The
// film and its subtitles are kept in any case.
TEST(EditorOpening, HomeButtonWithShiftDeletesOnlyTheCompanions) {
    EditorFixture f;
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    // Puts a shot file in place so that the click has one to delete.
    ASSERT_EQ(WriteShotFile(f.dir.File("film.shots"), {40.0, {1000}}, 1), std::nullopt);
    f.editor->ImageHomeClick(/*lightPixel=*/false, /*shiftHeld=*/true);
    EXPECT_EQ(f.editor->AppState(), 5) << "a click on a dark pixel does nothing";
    f.editor->FormLayoutFor(Client(1280, 800));
    f.editor->Timer4ShowWavTimer();
    f.editor->PaintWavMouseDown({100, 10, PointerButton::Left, {}});  // a drag on the wave panel
    ASSERT_TRUE(f.editor->WaveDragging());
    f.editor->ImageHomeClick(true, true);
    EXPECT_TRUE(std::filesystem::exists(f.dir.File("film.ws"))) << "nothing is deleted while still editing";
    f.editor->PaintWavMouseUp({100, 10, PointerButton::Left, {}});
    f.editor->ImageHomeClick(true, true);
    EXPECT_EQ(f.editor->AppState(), 1);
    for (const char* gone : {"film.wav", "film.ws", "film.ai", "film.shots"})
        EXPECT_FALSE(std::filesystem::exists(f.dir.File(gone)));
    for (const char* kept : {"film.mkv", "film.ass"})
        EXPECT_TRUE(std::filesystem::exists(f.dir.File(kept)));
    // The default "x" would show if the key were gone; the entry is still there but blank.
    EXPECT_EQ(f.ini.ReadString("File", "File1", "x"), "");
    EXPECT_FALSE(f.editor->View().LabelHistoryShown[0]);
}

// The counterpart without Shift: the companions stay for the next opening and the film stays in
// the recent list.
TEST(EditorOpening, HomeButtonWithoutShiftKeepsTheFilesAndTheList) {
    EditorFixture f;
    f.Open();
    f.editor->ImageHomeClick(true, false);
    EXPECT_EQ(f.editor->AppState(), 1);
    EXPECT_TRUE(std::filesystem::exists(f.dir.File("film.ws")));
    EXPECT_EQ(f.ini.ReadString("File", "File1", ""), f.dir.File("film.mkv"));
}

// Going home drops the missing film and moves the next one up, from File2 to the first label.
// OpenRecent counts from one while the labels count from zero, so entry 1 is LabelHistory[0].
TEST(EditorOpening, RecentFilesOpenFromTheList) {
    EditorFixture f;
    f.ini.WriteString("File", "File2", f.dir.File("film.mkv"));
    f.ini.WriteString("File", "File1", f.dir.File("gone.mkv"));
    f.editor->TransForm1State(1);
    EXPECT_EQ(f.editor->View().LabelHistory[0], f.dir.File("film.mkv")) << "entries of missing files vanish";
    f.editor->OpenRecent(1);
    f.FinishSetUp();
    EXPECT_EQ(f.editor->AppState(), 5);
}

TEST(EditorOpening, TheOpenDialogStartsFromAnEmptyHome) {
    EditorFixture f;
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    // Makes sure the chart was filled, so that finding it empty later is the work of
    // PrepareOpenDialog.
    ASSERT_FALSE(f.Line().Tolerances.empty());
    f.editor->PrepareOpenDialog();
    EXPECT_EQ(f.editor->AppState(), 1);
    EXPECT_TRUE(f.SubtitlesSaved()) << "the open file was saved and closed first";
    EXPECT_TRUE(f.Doc().Subs.empty());
    EXPECT_TRUE(f.Doc().SubFileName.empty());
    EXPECT_TRUE(f.editor->Files().VideoFileName.empty());
    EXPECT_EQ(f.editor->PlayPos(), 0);
    EXPECT_TRUE(f.Line().Tolerances.empty()) << "no bars of the old file stay on the chart";
    EXPECT_FALSE(f.editor->View().ButtonSaveAsTxt);
    EXPECT_EQ(f.editor->View().Caption, "塔维克时间轴 V3.2");
}

// Changed options are applied by leaving through home and entering again, which is why the
// document is saved on the way. Code 1 gets by without preparing the film again; 10 and 11 each
// cost one more preparation. The state left, even 6 or 7 with hidden bars, is restored after the
// set-up.
TEST(EditorOptions, ApplyingChangedOptionsComesBackToTheStateLeft) {
    struct Case {
        int state;
        int code;
        bool rebuilt;
    };
    const Case cases[] = {{5, 1, false}, {6, 11, true}, {7, 10, true}};
    for (const auto& c : cases) {
        EditorFixture f;
        f.Open();
        if (c.state != 5) f.editor->TransForm1State(c.state);
        // Opening the film has already run one preparation, so the difference is compared.
        const int prepared = f.work.runs;
        f.editor->ApplyChangedOptions(c.code);
        f.FinishSetUp();
        EXPECT_EQ(f.editor->AppState(), c.state) << c.code;
        EXPECT_EQ(f.work.runs - prepared, c.rebuilt ? 1 : 0) << c.code;
        EXPECT_EQ(f.Doc().Subs.size(), 3u);
        EXPECT_TRUE(f.SubtitlesSaved()) << "the document was saved on the way out";
    }
}

// The subtitles, their tolerances and the map over the wave have to be emptied together: a map
// still marked would point at subtitles that are no longer in the list.
TEST(EditorOptions, ChangingTheLayerEmptiesAnAssDocumentUntilTheNextLoadButNeverAnSrt) {
    const struct {
        int format;
        bool emptied;
    } cases[] = {{kAss, true}, {kSsa, true}, {kSrt, false}};
    for (const auto& c : cases) {
        EditorFixture f;
        f.Open();
        // The fixture's file is an ASS one; changing the format in memory is enough to choose the
        // branch.
        f.Doc().SubFormat = c.format;
        const size_t before = f.Doc().Subs.size();
        ASSERT_GT(before, 0u);
        // A short map of 1000 hundredths, the first 10 s, is filled anew. The first subtitle, from
        // 500 to 800, falls inside it, so there is a mark that either has to vanish or has to
        // stay.
        f.Line().WavSelect.assign(1000, TWavSelect{});
        FillWavSelect(f.Line().WavSelect, f.Doc().Subs);
        f.editor->LabeledEditLayerChange(1);
        EXPECT_EQ(f.Doc().Subs.size(), c.emptied ? 0u : before) << c.format;
        EXPECT_EQ(f.Line().Tolerances.empty(), c.emptied) << c.format;
        const bool mapPointsAtASubtitle = std::any_of(f.Line().WavSelect.begin(), f.Line().WavSelect.end(),
                                                      [](const TWavSelect& p) { return p.Select; });
        EXPECT_EQ(mapPointsAtASubtitle, !c.emptied) << c.format;
    }
}

}  // namespace
}  // namespace tle::test
