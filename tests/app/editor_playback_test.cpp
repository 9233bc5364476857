// Playback in the editor through its ticks and handlers: the pointer over the picture sets the rate
// and the sound follows, the toolbar's toggles, the progress bar, the tolerance chart, a sound device
// that is missing and a sound shorter than the film.
#include <gtest/gtest.h>

#include "editor_fakes.h"
#include "input/window_mouse.h"

namespace tle::test {
namespace {

// An editor editing the fixture's film in a 1280 x 800 window, the pointer over the picture.
struct PlayingFixture : EditorFixture {
    explicit PlayingFixture(double filmSeconds = 600) {
        player.duration = filmSeconds;
        Open();
        editor->FormLayoutFor(Client(1280, 800));
    }
    // A pointer tick with the pointer DX pixels right of the window's centre, over the picture.
    void PointerAt(int dx, ActiveWindow active = ActiveWindow::kMain) {
        PointerSample at;
        at.Active = active;
        at.InClient = true;
        at.X = 640 + dx;
        at.Y = 100;
        clock.Advance(19);
        editor->Timer2GetMouseXYTimer(at);
    }
    const Playback& Play() { return editor->PlaybackState(); }
    int64_t PlayPos() { return editor->PlayPos(); }
};

TEST(EditorPlayback, ThePointerOverThePictureSetsTheRateAndTheSoundIsTheClock) {
    PlayingFixture f;
    ASSERT_EQ(f.editor->AppState(), 5);
    EXPECT_EQ(f.PlayPos(), 5000) << "editing starts at the current subtitle";

    f.PointerAt(0);  // the pause zone
    EXPECT_EQ(f.Play().PlayRate, 0);
    EXPECT_FALSE(f.sound.playing);
    ASSERT_FALSE(f.host.looks.empty());
    EXPECT_EQ(f.host.looks.back().PlayerCursor, 6);
    EXPECT_EQ(f.host.looks.back().MouseIcon, 2);

    f.PointerAt(400);  // far enough right for normal speed
    EXPECT_EQ(f.Play().PlayRate, 1);
    EXPECT_TRUE(f.sound.playing);
    EXPECT_EQ(f.host.looks.back().PlayerCursor, 10);
    EXPECT_EQ(f.host.looks.back().MouseIcon, 1);
    f.sound.position = 7340;  // what the device has played by now
    f.PointerAt(400);
    EXPECT_EQ(f.PlayPos(), 7340);
    const size_t looks = f.host.looks.size();
    f.PointerAt(401);
    EXPECT_EQ(f.host.looks.size(), looks) << "the cursors are told only when they change";

    // While the tool window has the keys the pointer is left alone and playback goes on; with no
    // window of ours active it stops.
    f.PointerAt(0, ActiveWindow::kTools);
    EXPECT_EQ(f.Play().PlayRate, 1);
    EXPECT_TRUE(f.sound.playing);
    f.PointerAt(400, ActiveWindow::kNone);
    EXPECT_EQ(f.Play().PlayRate, 0);
    EXPECT_FALSE(f.sound.playing);
}

TEST(EditorPlayback, TheCursorNeverRunsPastTheSoundItHas) {
    EditorFixture f;
    FilmFiles film;
    film.wavSeconds = 12;  // the film runs ten minutes, its sound twelve seconds
    f.ini.WriteInteger("Setup", "SubCurr", 2);
    f.WriteFilm(film);
    f.Open();
    f.editor->FormLayoutFor(Client(1280, 800));
    ASSERT_EQ(f.editor->AppState(), 5);
    EXPECT_EQ(f.editor->PlayPos(), 12000) << "the third subtitle starts at 20 s, past the sound";

    f.editor->VideoGoto(300000);
    EXPECT_EQ(f.editor->PlayPos(), 12000);
    EXPECT_EQ(f.sound.position, 12000);
    f.editor->VideoGoto(-50);
    EXPECT_EQ(f.editor->PlayPos(), 0);

    // Playing on at the end stops the sound there.
    f.editor->VideoGoto(11990);
    f.sound.position = 12400;
    PointerSample at{ActiveWindow::kMain, 0, 0, true, 1040, 100, false};
    f.editor->Timer2GetMouseXYTimer(at);
    EXPECT_EQ(f.editor->PlayPos(), 12000);
    EXPECT_FALSE(f.sound.playing);
}

TEST(EditorPlayback, WithoutASoundDeviceTheCaptionSaysSoOnceAndEditingGoesOn) {
    for (const bool silent : {true, false}) {
        EditorFixture f;
        f.sound.silent = silent;
        f.Open();
        ASSERT_EQ(f.editor->AppState(), 5);
        const std::string& caption = f.editor->View().Caption;
        const std::string said = "没有可用的声音设备，以静音方式播放。";
        const size_t at = caption.find(said);
        EXPECT_EQ(at != std::string::npos, silent) << caption;
        if (at != std::string::npos) {
            EXPECT_EQ(caption.find(said, at + 1), std::string::npos) << caption;
        }
        EXPECT_TRUE(f.editor->Timers().Timer2GetMouseXY.Enabled);
    }
}

TEST(EditorPlayback, ToolbarTogglesSwitchModesPitchStepsAndMagnetsAndShowIt) {
    PlayingFixture f;
    Editor& e = *f.editor;

    // Dialogue only: a cursor in the gap after the first subtitle jumps on to the next one's in-point.
    e.VideoGoto(9000);
    e.ClickToolbar(ToolbarImage::kDialog);
    EXPECT_TRUE(f.Play().Modes.DialogOnly);
    EXPECT_TRUE(f.host.shown.ImageDialogOnly);
    EXPECT_EQ(f.PlayPos(), 10000);
    e.ClickToolbar(ToolbarImage::kFlat);  // loop: dialogue only stays on
    EXPECT_TRUE(f.Play().Modes.LoopPlay && f.Play().Modes.DialogOnly);
    EXPECT_TRUE(f.host.shown.ImageLoop);
    e.ClickToolbar(ToolbarImage::kDialogOnly);  // every mode off
    EXPECT_FALSE(f.Play().Modes.Any());
    EXPECT_FALSE(f.host.shown.ImageDialogOnly || f.host.shown.ImageLoop || f.host.shown.ImageHeadTail);

    // Pitch and magnets are settings: written at once, and the magnets reach the timing engine.
    e.ClickToolbar(ToolbarImage::kPitch);
    EXPECT_FALSE(e.CurrentSettings().Sing);
    EXPECT_FALSE(f.host.shown.ImagePitch);
    EXPECT_FALSE(f.ini.ReadBool("Setup", "Sing", true));
    e.ClickToolbar(ToolbarImage::kSN);
    EXPECT_FALSE(e.CurrentSettings().UseMagnet);
    EXPECT_FALSE(e.Session().Settings.UseMagnet);
    EXPECT_FALSE(f.ini.ReadBool("Setup", "UseMagnet", true));
    EXPECT_FALSE(f.host.shown.ImageSN);

    e.ClickToolbar(ToolbarImage::kEye);
    EXPECT_EQ(e.Session().Settings.StepDivisor, 2);
    EXPECT_TRUE(f.host.shown.ImageGlasses);
}

TEST(EditorPlayback, TheProgressBarFollowsTheCursorAndJumps) {
    PlayingFixture f(30);
    Editor& e = *f.editor;
    ASSERT_EQ(e.AppState(), 5);
    // 1052 wide: a track of 1000 between the caps, 30 ms of film per 1 pixel.
    const ProgressBarPlace at = e.PanelPlayPostResize(1052);
    EXPECT_EQ(at.TrackWidth, 1000);
    EXPECT_EQ(at.PlayedWidth, 167) << "five of thirty seconds";

    e.ProgressMouseDown(26 + 500);
    EXPECT_EQ(f.PlayPos(), 15000);
    EXPECT_TRUE(f.sound.playing);
    e.ProgressMouseMove(26 + 750);
    EXPECT_EQ(f.PlayPos(), 22500);
    e.ProgressMouseMove(2000);  // beyond the track: no jump
    EXPECT_EQ(f.PlayPos(), 22500);
    e.ProgressMouseUp();
    e.ProgressMouseMove(26 + 100);
    EXPECT_EQ(f.PlayPos(), 22500) << "a move without the button held does nothing";

    e.ImagePPLHMouseDown();
    EXPECT_EQ(f.PlayPos(), 0);
    e.ImagePPRHMouseDown();
    EXPECT_EQ(f.PlayPos(), 25000) << "five seconds before the end";
    e.Timer4ShowWavTimer();
    ASSERT_FALSE(f.host.progress.empty());
    EXPECT_EQ(f.host.progress.back().PlayedWidth, 833) << "the display tick moves the bar";
}

TEST(EditorPlayback, TheToleranceChartNamesTheSubtitleUnderThePointerAndJumpsThere) {
    PlayingFixture f;
    Editor& e = *f.editor;
    // 200 wide at 700 on the toolbar: the dots of the subtitles at 5, 10 and 20 s of a ten-minute
    // film stand at 6, 8 and 11.
    e.ToleranceChartResized({700, 200, 72, 200, 16});
    EXPECT_EQ(e.ToleranceChart().Width(), 200);
    const int repaints = f.host.chartRepaints;

    e.PaintBoxTolerMouseEnter();
    EXPECT_TRUE(e.ToleranceHint().Visible) << "the chart is lit";
    EXPECT_GT(f.host.chartRepaints, repaints);
    e.PaintBoxTolerMouseMove(11, 50);
    EXPECT_EQ(e.ToleranceHint().Text, "三");
    EXPECT_EQ(e.Timeline().CursorSub, 2);
    EXPECT_EQ(e.ToleranceHint().Top, 1) << "the pointer in the lower half: the hint at the top";
    e.PaintBoxTolerClick();
    EXPECT_EQ(e.Doc().SubCurr, 2);
    EXPECT_EQ(f.PlayPos(), 20000);

    e.PaintBoxTolerMouseMove(40, 10);  // no dot within 3 pixels
    EXPECT_FALSE(e.ToleranceHint().Visible);
    e.VideoGoto(0);
    e.PaintBoxTolerClick();
    EXPECT_EQ(f.PlayPos(), 0) << "a click while the hint is hidden does nothing";
    e.PaintBoxTolerMouseLeave();
    EXPECT_FALSE(e.ToleranceHint().Visible);
}

TEST(EditorPlayback, TheWaveButtonsJumpByThreeTimesThePanelsWidthInWholeSeconds) {
    struct Case {
        int panelWidth;
        int step;
    };
    for (const Case c :
         {Case{500, 1000}, Case{800, 2000}, Case{200, 1000}, Case{980, 2000}, Case{1620, 4000}})
        EXPECT_EQ(WaveButtonStep(c.panelWidth), c.step) << c.panelWidth;

    PlayingFixture f;  // a 1280-pixel client: the panel is 980 wide, a jump of 2 s
    ASSERT_EQ(f.editor->Panel().PanelWavWidth, 980);
    f.editor->ImageWavRClick();
    EXPECT_EQ(f.PlayPos(), 7000);
    EXPECT_EQ(f.sound.position, 7000);
    f.editor->VideoGoto(1500);
    f.editor->ImageWavLClick();
    EXPECT_EQ(f.PlayPos(), 0) << "never before the start";
}

}  // namespace
}  // namespace tle::test
