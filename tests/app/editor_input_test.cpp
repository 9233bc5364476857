// The keyboard, the wheel and the mouse through the editor's own entry points, as the window hands
// them over: edits at the play cursor and on the wave panel reach the file through the autosave,
// each gesture is one step of undo, and nothing acts while another window has the keys.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor_fakes.h"
#include "support/test_paths.h"

namespace tle::test {
namespace {

// Editing the fixture's film (subtitles at 5-8 s, 10-13 s, 20-24 s) in a 1280 x 800 window, paused
// by the pointer resting in the middle of the picture.
struct InputFixture : EditorFixture {
    // With SRT, the same subtitles as a SubRip file and no ASS beside the film.
    explicit InputFixture(bool srt = false) : file(srt ? "film.srt" : "film.ass") {
        if (srt) {
            std::filesystem::remove(dir.File("film.ass"));
            WriteBytes(dir.File(file),
                       "1\r\n00:00:05,000 --> 00:00:08,000\r\none\r\n\r\n"
                       "2\r\n00:00:10,000 --> 00:00:13,000\r\nhello, world\r\n\r\n"
                       "3\r\n00:00:20,000 --> 00:00:24,000\r\nthree\r\n\r\n");
        }
        Open();
        layout = editor->FormLayoutFor(Client(1280, 800));
        PointerSample at;
        at.InClient = true;
        at.X = 640;
        at.Y = 100;
        editor->Timer2GetMouseXYTimer(at);
    }
    void TickAt(int64_t playPosMs) {
        editor->Session().Place.PlayPos = playPosMs;
        editor->Timer4ShowWavTimer();
    }
    bool Key(int code, bool ctrl = false, bool repeat = false) {
        KeyEvent key{code, {false, ctrl, false}, repeat};
        const bool used = editor->ApplicationEvents1Message(key);
        editor->FormKeyDown(key);
        return used;
    }
    // The autosave's next tick, and whether the file then holds LINE.
    bool Saved(const std::string& line) {
        editor->Timer4SaveFileTimer();
        return ReadBytes(dir.File(file)).find(line) != std::string::npos;
    }
    const TSub& Sub(int i) { return Doc().Subs[static_cast<size_t>(i)]; }
    // The x on the wave panel of POINT, as the panel shows it now.
    int PanelX(int64_t point) { return static_cast<int>(point - editor->Panel().ViewBeginPoint / 2); }

    std::string file;
    FormLayout layout;
};

TEST(EditorInput, KeysEditAtThePlayCursorAndCtrlZTakesThemBack) {
    InputFixture f;
    ASSERT_EQ(f.editor->AppState(), 5);
    f.TickAt(6000);
    ASSERT_EQ(f.Line().CursorSub, 0);
    const int64_t keys = f.editor->Stats().KeyCount;

    EXPECT_TRUE(f.Key('J')) << "J: the in-point at the play cursor";
    EXPECT_EQ(f.Sub(0).TimeIn, 600);
    EXPECT_TRUE(f.Saved("Dialogue: 0,0:00:06.00,0:00:08.00,"));
    EXPECT_TRUE(f.Key('Z', true));
    EXPECT_EQ(f.Sub(0).TimeIn, 500);
    EXPECT_TRUE(f.Saved("Dialogue: 0,0:00:05.00,0:00:08.00,")) << "the undo reaches the file too";

    // A key held down moves on with every repeat and is taken back in one step.
    const int step = f.editor->Session().Settings.KeyStep();
    f.Key('F');
    f.Key('F', false, true);
    f.Key('F', false, true);
    EXPECT_EQ(f.Sub(0).TimeIn, 500 + 3 * step);
    f.Key('Z', true);
    EXPECT_EQ(f.Sub(0).TimeIn, 500);
    EXPECT_EQ(f.editor->Stats().KeyCount, keys + 6);

    // A play-mode key clicks its toolbar picture.
    const bool dialogOnly = f.editor->View().ImageDialogOnly;
    EXPECT_TRUE(f.Key('Q'));
    EXPECT_NE(f.editor->View().ImageDialogOnly, dialogOnly);
}

// The same keys on a SubRip file: the in-point, its undo, a cut and a join all reach the .srt.
TEST(EditorInput, KeysTimeASubRipFileToo) {
    InputFixture f(true);
    ASSERT_EQ(f.editor->AppState(), 5);
    ASSERT_EQ(f.Doc().Subs.size(), 3u);
    f.TickAt(6000);
    EXPECT_TRUE(f.Key('J'));
    EXPECT_TRUE(f.Saved("1\r\n00:00:06,000 --> 00:00:08,000\r\none\r\n"));
    EXPECT_TRUE(f.Key('Z', true));
    EXPECT_TRUE(f.Saved("1\r\n00:00:05,000 --> 00:00:08,000\r\none\r\n"));

    const auto entries = [&] {
        f.editor->Timer4SaveFileTimer();
        const std::string text = ReadBytes(f.dir.File(f.file));
        size_t n = 0;
        for (size_t at = text.find(" --> "); at != std::string::npos; at = text.find(" --> ", at + 1))
            ++n;
        return n;
    };
    f.TickAt(11000);
    EXPECT_TRUE(f.Key('X')) << "X: cut the subtitle at the play cursor in two";
    EXPECT_EQ(f.Doc().Subs.size(), 4u);
    EXPECT_EQ(entries(), 4u);
    EXPECT_TRUE(f.Saved("\r\nhello,\r\n")) << "the text divided after its comma";
    EXPECT_FALSE(f.Saved("\r\n00:00:10,000 --> 00:00:13,000\r\n"))
        << "the cut subtitle no longer spans 10-13 s";
    f.TickAt(11000);
    EXPECT_TRUE(f.Key('C')) << "C: join it again";
    EXPECT_EQ(f.Doc().Subs.size(), 3u);
    EXPECT_EQ(entries(), 3u);
    EXPECT_TRUE(f.Saved("three\r\n")) << "the texts stay";
}

TEST(EditorInput, NothingActsWhileTheSettingsOrToolWindowIsOpen) {
    InputFixture f;
    f.TickAt(6000);
    f.host.otherWindowOpen = true;
    for (const int code : std::initializer_list<int>{'J', 'K', 'X', 'C', vk::Delete, 'F', 'Q'})
        EXPECT_FALSE(f.Key(code)) << code;
    f.editor->FormMouseWheel({-120, {}, false}, 300, 100);
    EXPECT_EQ(f.Sub(0).TimeIn, 500);
    EXPECT_EQ(f.Sub(0).TimeOut, 800);
    EXPECT_EQ(f.Doc().Subs.size(), 3u);
    EXPECT_EQ(f.editor->PlayPos(), 6000);
    EXPECT_FALSE(f.editor->History().CanUndo());
}

TEST(EditorInput, WavePanelClicksSetPointsAndADragIsOneStepOfUndo) {
    InputFixture f;
    f.TickAt(6000);
    f.Key(vk::Space);  // plays the current region
    EXPECT_EQ(f.editor->PlaybackState().PlayRate, 1);
    f.editor->PaintWavMouseEnter();
    EXPECT_EQ(f.editor->PlaybackState().PlayRate, 0) << "entering the panel stops playback";
    const int64_t clicks = f.editor->Stats().ClickCount;
    const int64_t drags = f.editor->Stats().DragCount;

    // A left click in the middle band sets the in-point under the pointer.
    const int x = f.PanelX(650);
    f.editor->PaintWavMouseDown({x, 105, PointerButton::Left, {}});
    f.editor->PaintWavMouseUp({x, 105, PointerButton::Left, {}});
    EXPECT_EQ(f.Sub(0).TimeIn, 652) << "the click's point, as the panel draws it";
    EXPECT_EQ(f.editor->Stats().ClickCount, clicks + 1);

    // Above the band a press drags the subtitle in focus; the moves are one step.
    f.editor->PaintWavMouseMove({x, 20, PointerButton::None, {}});
    EXPECT_EQ(f.host.waveCursors.back(), WaveCursor::kDrag);
    EXPECT_EQ(f.host.mouseIcon, 3);
    f.editor->PaintWavMouseDown({x, 20, PointerButton::Left, {}});
    for (int dx : {10, 25, 40})
        f.editor->PaintWavMouseMove({x + dx, 20, PointerButton::None, {}});
    EXPECT_TRUE(f.editor->WaveDragging());
    f.editor->PaintWavMouseUp({x + 40, 20, PointerButton::Left, {}});
    EXPECT_FALSE(f.editor->WaveDragging());
    EXPECT_EQ(f.Sub(0).TimeIn, 692);
    EXPECT_EQ(f.Sub(0).TimeOut, 840);
    EXPECT_EQ(f.editor->Stats().DragCount, drags + 1);
    EXPECT_TRUE(f.Saved("Dialogue: 0,0:00:06.92,0:00:08.40,"));

    EXPECT_TRUE(f.Key('Z', true));
    EXPECT_EQ(f.Sub(0).TimeIn, 652);
    EXPECT_EQ(f.Sub(0).TimeOut, 800);
    f.Key('Z', true);
    EXPECT_EQ(f.Sub(0).TimeIn, 500);

    // Shift and Ctrl held over the panel change its cursor as they are pressed.
    f.editor->FormKeyDown({vk::Control, {false, true, false}});
    EXPECT_EQ(f.host.waveCursors.back(), WaveCursor::kSizeWE);
    f.editor->FormKeyUp({vk::Control, {}});
    EXPECT_EQ(f.host.waveCursors.back(), WaveCursor::kDrag);

    // Leaving the panel gives the cursors back.
    f.editor->PaintWavMouseLeave();
    EXPECT_EQ(f.host.windowCursor, WindowCursor::kDefault);
}

TEST(EditorInput, AWheelNotchStepsThePlayCursorOrTheSubtitle) {
    InputFixture f;
    f.TickAt(6000);
    const int64_t wheels = f.editor->Stats().WheelCount;
    const int frame = f.editor->Media().FrameTime;

    // Paused, over the picture: a notch towards the user is one frame on.
    f.editor->FormMouseWheel({-120, {}, false}, 640, 100);
    EXPECT_EQ(f.editor->PlayPos(), 6000 + frame);
    f.editor->FormMouseWheel({120, {}, false}, 640, 100);
    EXPECT_EQ(f.editor->PlayPos(), 6000);

    // Over the wave panel, outside its middle band, the subtitle in focus moves.
    f.editor->PaintWavMouseEnter();
    const int y = f.layout.PanelWav.Top + 20;
    f.editor->FormMouseWheel({-120, {}, false}, 300, y);
    EXPECT_EQ(f.Sub(0).TimeIn, 510);
    EXPECT_EQ(f.Sub(0).TimeOut, 810);
    // In the band its out-point moves; with Shift and Ctrl both held nothing moves.
    f.editor->FormMouseWheel({120, {}, false}, 300, f.layout.PanelWav.Top + 105);
    EXPECT_EQ(f.Sub(0).TimeOut, 800);
    f.editor->FormMouseWheel({-120, {true, true, false}, false}, 300, y);
    EXPECT_EQ(f.Sub(0).TimeIn, 510);
    EXPECT_EQ(f.editor->Stats().WheelCount, wheels + 5);

    f.Key('Z', true);
    EXPECT_EQ(f.Sub(0).TimeOut, 810);
    f.Key('Z', true);
    EXPECT_EQ(f.Sub(0).TimeIn, 500);
}

TEST(EditorInput, BackgroundClicksActAtThePlayCursorAndADragScrubs) {
    InputFixture f;
    f.TickAt(6500);
    const int high = f.layout.PanelWav.Top - 30 - 400;  // the caption line's height is 30
    ASSERT_GE(high, 0);

    // High in the window a left click is a click on the picture: the in-point at the play cursor.
    f.editor->FormMouseDown({640, high, PointerButton::Left, {}});
    f.editor->FormMouseUp();
    EXPECT_EQ(f.Sub(0).TimeIn, 650);
    EXPECT_FALSE(f.editor->BackgroundDown());
    f.Key('Z', true);
    EXPECT_EQ(f.Sub(0).TimeIn, 500);

    // Lower down a left press scrubs: 50 pixels to the left is half a second later.
    const int64_t drags = f.editor->Stats().DragCount;
    const int low = f.layout.PanelWav.Top - 40;
    f.editor->FormMouseDown({640, low, PointerButton::Left, {}});
    EXPECT_TRUE(f.editor->BackgroundDown());
    EXPECT_EQ(f.host.windowCursor, WindowCursor::kDrag);
    EXPECT_EQ(f.host.mouseIcon, 8);
    f.editor->FormMouseMove({620, low, PointerButton::None, {}});
    f.editor->FormMouseMove({590, low, PointerButton::None, {}});
    EXPECT_EQ(f.editor->PlayPos(), 7000);
    f.editor->FormMouseUp();
    EXPECT_FALSE(f.editor->BackgroundDown());
    EXPECT_EQ(f.editor->Stats().DragCount, drags + 1);
    EXPECT_FALSE(f.sound.playing) << "a scrub places the sound without starting it";
}

TEST(EditorInput, AltRepaintsTheWavePanelOnceUntilTheTipsTimerTicks) {
    InputFixture f;
    f.TickAt(6000);
    const auto repaintsAfterAlt = [&f] {
        f.Key(vk::Menu);
        const int before = f.host.waveRepaints;
        f.editor->Timer4ShowWavTimer();
        return f.host.waveRepaints - before;
    };
    EXPECT_GT(repaintsAfterAlt(), 0);
    EXPECT_EQ(repaintsAfterAlt(), 0) << "latched";
    f.editor->Timer4RemindTimer();
    EXPECT_GT(repaintsAfterAlt(), 0);
}

}  // namespace
}  // namespace tle::test
