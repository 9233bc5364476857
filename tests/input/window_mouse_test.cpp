// The mouse on the window's background, the scrub drag, the wave buttons and the mouse pictures.
#include <gtest/gtest.h>

#include "input/interaction.h"
#include "input_rig.h"

namespace tle::test {
namespace {

using Span = std::pair<Centis, Centis>;

PointerEvent At(int x, int y, PointerButton b = PointerButton::Left, HeldKeys held = {}) {
    PointerEvent e;
    e.X = x;
    e.Y = y;
    e.Button = b;
    e.Held = held;
    return e;
}

// A tall window: the wave panel at 600, the caption line at 566, "high" clicks at 170 and above.
struct WindowMouseTest : ::testing::Test {
    WindowMouseTest() {
        rig.Subs({{1000, 1200}, {2000, 2200}, {3000, 3200}}, 1);
        rig.layout.PanelWavTop = 600;
        // The panel keeps this value as twice the point, hence the factor of 2 here and wherever a
        // test moves the drawn cursor.
        rig.timing.panel.LastCursorPoint = 2 * 2500;  // the drawn cursor at point 2500
    }
    WindowMouseOutcome Down(int y, PointerButton b) {
        // Presses are made at x 300 in state 5, so a scrub begun through here is measured from x
        // 300.
        return mouse.Window().FormMouseDown(At(300, y, b), 5, rig.layout);
    }

    InputRig rig;
    Interaction mouse{rig.targets};
};

TEST_F(WindowMouseTest, HighClicksActAtThePlayCursor) {
    struct Row {
        PointerButton button;
        int cursor;
        Span want;  // the second subtitle afterwards
    };
    // Left sets the in-point and right the out-point. In the last row nothing has the focus, so
    // the click tries to place a subtitle, but 2050 lies inside the second one and nothing
    // changes.
    const Row rows[] = {
        {PointerButton::Left, 1, {2050, 2200}},
        {PointerButton::Right, 1, {2000, 2050}},
        {PointerButton::Middle, 1, {2000, 2200}},  // a place move, refused inside a subtitle
        {PointerButton::Left, -1, {2000, 2200}},
    };
    for (const Row& r : rows) {
        rig.Subs({{1000, 1200}, {2000, 2200}, {3000, 3200}}, r.cursor);
        // Play positions are in milliseconds, subtitle times in hundredths of a second.
        rig.PlayPos() = 20505;  // the nearest point is 2050
        Down(170, r.button);
        EXPECT_EQ(rig.Spans()[1], r.want);
    }
    rig.Subs({{1000, 1200}, {2000, 2200}, {3000, 3200}}, -1);
    rig.PlayPos() = 15009;
    Down(100, PointerButton::Left);  // nothing in focus: the next subtitle comes to the play cursor
    // 15009 ms is 1500.9 hundredths, and the expected in-point is 1500, not 1501.
    EXPECT_EQ(rig.Spans()[1].first, 1500);
    // The four clicks of the table and the one after it all count, including those that changed
    // nothing.
    EXPECT_EQ(rig.stats.ClickCount, 5);
    EXPECT_FALSE(mouse.BackgroundDown());
}

TEST_F(WindowMouseTest, LowerClicksActAtTheDrawnCursorOrScrub) {
    // 171 is the first row below the high zone. The out-point goes to the drawn cursor at 2500,
    // wherever the play cursor stands.
    Down(171, PointerButton::Right);
    EXPECT_EQ(rig.Spans()[1], (Span{2000, 2500}));
    EXPECT_FALSE(mouse.BackgroundDown());
    // 1600 lies between the first subtitle's end at 1200 and the second's start at 2000, so the
    // place move is accepted.
    rig.timing.panel.LastCursorPoint = 2 * 1600;
    Down(500, PointerButton::Middle);  // a gap: the next subtitle comes there
    EXPECT_EQ(rig.Spans()[1].first, 1600);
    // Clicks in the lower zone change subtitles without being counted, unlike the high ones.
    EXPECT_EQ(rig.stats.ClickCount, 0);

    rig.playback.HoldPlay = 1;
    const WindowMouseOutcome scrub = Down(500, PointerButton::Left);
    EXPECT_TRUE(mouse.BackgroundDown());
    EXPECT_EQ(scrub.Cursor, WindowCursor::kDrag);
    EXPECT_EQ(scrub.MouseIcon, 8);
    // The scrub has to end a held play, or both would set the position.
    EXPECT_EQ(rig.playback.HoldPlay, -1);
    EXPECT_EQ(rig.stats.DragCount, 1);
    mouse.Window().FormMouseUp();
    EXPECT_FALSE(mouse.BackgroundDown());
}

TEST_F(WindowMouseTest, AScrubMovesTheFilmAgainstThePointer) {
    rig.PlayPos() = 40000;
    Down(500, PointerButton::Left);
    mouse.Window().FormMouseMove(At(250, 500), 5, rig.layout);  // 50 pixels left: 500 ms later
    EXPECT_EQ(rig.PlayPos(), 40500);
    mouse.Window().FormMouseMove(At(260, 500), 5, rig.layout);
    // One pixel is worth 10 ms: going back 10 pixels to the right takes off 100 ms.
    EXPECT_EQ(rig.PlayPos(), 40400);
    EXPECT_FALSE(rig.sound.Playing());
    // The sound is not playing during the drag, but it is still placed at each new position.
    EXPECT_EQ(rig.sound.placed.back(), 40400);
    mouse.Window().FormMouseMove(At(9000, 500), 5, rig.layout);
    // 8700 pixels right of the grab would be 87 seconds earlier, far before the start, so the
    // position stops at 0.
    EXPECT_EQ(rig.PlayPos(), 0);
    mouse.Window().FormMouseMove(At(-20000, 500), 5, rig.layout);
    EXPECT_EQ(rig.PlayPos(), 100000);  // the media's end
}

TEST_F(WindowMouseTest, MovingPreparesTheWaveCursorAndTheMousePicture) {
    struct Row {
        int y;
        HeldKeys held;
        int icon;
        bool playerDefault;
    };
    const Row rows[] = {
        {300, {}, 0, false},                   // over the picture
        {580, {}, 8, true},                    // below the caption line, no key
        {580, {true, false, false}, 0, true},  // ... with Shift, outside the band
        {690, {false, true, false}, 8, true},  // in the band's rows, with Ctrl
        {830, {false, true, false}, 8, true},  // below the wave panel
    };
    for (const Row& r : rows) {
        const WindowMouseOutcome out =
            mouse.Window().FormMouseMove(At(300, r.y, PointerButton::None, r.held), 5, rig.layout);
        EXPECT_EQ(out.MouseIcon, r.icon) << r.y;
        EXPECT_EQ(out.PlayerCursorDefault, r.playerDefault) << r.y;
        // An assertion that ends the test is needed here, because the next check dereferences the
        // optional.
        ASSERT_TRUE(out.Wave.has_value());
        // The wave cursor is worked out on every move, even over the picture, from the row counted
        // from the panel's top: y 690 is row 90, in the middle band, while y 300 gives -300.
        EXPECT_EQ(*out.Wave, WaveCursorFor(r.y - 600, r.held)) << r.y;
    }
}

TEST_F(WindowMouseTest, NothingBeforeEditing) {
    const auto spans = rig.Spans();
    // In state 5 the left press at 500 would start a scrub and the right one at 100 would cut the
    // out-point. Neither may leave a trace in these states.
    for (int state : {0, 1, 4}) {
        EXPECT_EQ(mouse.Window().FormMouseDown(At(300, 500), state, rig.layout).MouseIcon, 0);
        mouse.Window().FormMouseDown(At(300, 100, PointerButton::Right), state, rig.layout);
    }
    EXPECT_FALSE(mouse.BackgroundDown());
    EXPECT_EQ(rig.Spans(), spans);
    EXPECT_EQ(rig.stats.ClickCount + rig.stats.DragCount, 0);
}

TEST_F(WindowMouseTest, WaveButtonsJumpWholeSecondsAndSetTheWheelStep) {
    struct Row {
        bool right;
        int width;
        int64_t from, want;
    };
    // A width of 200 or 500 jumps one second and 800 jumps two, in either direction. The last row
    // starts at 2000 ms and lands exactly on 0.
    const Row rows[] = {
        {true, 500, 10000, 11000}, {true, 800, 10000, 12000}, {false, 800, 10000, 8000},
        {false, 200, 10000, 9000}, {false, 1000, 2000, 0},
    };
    for (const Row& r : rows) {
        rig.PlayPos() = r.from;
        mouse.ImageWavClick(r.right, r.width);
        EXPECT_EQ(rig.PlayPos(), r.want) << r.width;
        // The click also changes the step used by the wheel, so the two stay equal after every
        // jump.
        EXPECT_EQ(mouse.Keys().WheelStep, WaveButtonStep(r.width));
        EXPECT_TRUE(rig.sound.Playing());
    }
}

TEST(MouseIcon, OnePictureAtATime) {
    // 0 and 9 lie outside the eight pictures and must show none of them.
    for (int n = 0; n <= 9; ++n) {
        const auto shown = ShowMouseIcon(n);
        for (int k = 1; k <= 8; ++k)
            EXPECT_EQ(shown[static_cast<size_t>(k - 1)], k == n) << n << " " << k;
    }
}

TEST_F(WindowMouseTest, SmoothWheelsTurnInWholeNotches) {
    rig.timing.place.MouseOverWave = true;
    rig.timing.panel.MouseY = 610;  // the wave panel's upper zone
    const WheelContext context{5, false, rig.layout};
    // A full notch is 120. Half of one does nothing yet but is remembered, so the next -60
    // completes the notch and moves the subtitle by 10.
    EXPECT_EQ(mouse.WheelTurn({-60, {}, false}, context), WheelMode::kNone);
    EXPECT_EQ(rig.Spans()[1].first, 2000);
    EXPECT_EQ(mouse.WheelTurn({-60, {}, false}, context), WheelMode::kMove);
    EXPECT_EQ(rig.Spans()[1].first, 2010);
    mouse.WheelTurn({-240, {}, false}, context);
    // -240 is two notches in one call, so the in-point goes 20 further, from 2010 to 2030.
    EXPECT_EQ(rig.Spans()[1].first, 2030);
    EXPECT_EQ(rig.stats.WheelCount, 3);
}

}  // namespace
}  // namespace tle::test
