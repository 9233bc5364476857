// The mouse on the wave panel: clicks in the middle band, drags above and below it, the focus
// following the pointer, on the real timing engine.
#include <gtest/gtest.h>

#include "input/wave_panel_mouse.h"
#include "input_rig.h"

namespace tle::test {
namespace {

using Span = std::pair<Centis, Centis>;
using Spans = std::vector<Span>;

PointerEvent At(int x, int y, PointerButton b = PointerButton::Left, bool shift = false, bool ctrl = false) {
    PointerEvent e;
    e.X = x;
    e.Y = y;
    e.Button = b;
    e.Held.Shift = shift;
    e.Held.Ctrl = ctrl;
    return e;
}

// The view starts at point 1500: the panel's x is point 1500 + x.
struct WaveMouseTest : ::testing::Test {
    WaveMouseTest() {
        rig.Subs({{1000, 1200}, {2000, 2200}, {3000, 3200}}, 1);
        rig.timing.panel.ViewBeginPoint = 3000;
        rig.timing.panel.LastBeginPoint = 3000;
        rig.timing.panel.PanelWavWidth = 800;
        mouse.PaintWavMouseEnter();
    }
    void DragTo(int x, int y = 20) { mouse.PaintWavMouseMove(At(x, y)); }

    InputRig rig;
    WavePanelMouse mouse{rig.targets, rig.gestures};
};

TEST_F(WaveMouseTest, TheMiddleBandIsRows76To134) {
    struct Row {
        int y;
        bool click;
    };
    for (const Row& r :
         {Row{75, false}, Row{76, true}, Row{134, true}, Row{135, false}, Row{0, false}, Row{219, false}}) {
        rig.Subs({{1000, 1200}, {2000, 2200}, {3000, 3200}}, 1);
        const int64_t clicks = rig.stats.ClickCount, drags = rig.stats.DragCount;
        mouse.PaintWavMouseDown(At(400, r.y));
        EXPECT_EQ(rig.stats.ClickCount - clicks, r.click ? 1 : 0) << r.y;
        EXPECT_EQ(rig.stats.DragCount - drags, r.click ? 0 : 1) << r.y;
        EXPECT_EQ(mouse.WaveDragging, !r.click) << r.y;
        mouse.PaintWavMouseUp(At(400, r.y));
    }
}

TEST_F(WaveMouseTest, ClicksSetPointsAndMayPlay) {
    struct Row {
        PointerButton button;
        bool clickPlay;
        int x;
        Span want;
        int64_t playFrom;  // -1: nothing plays
    };
    // Cuts from the panel take the view's offset and two points more; the right click plays the
    // lead-up of half the head-and-tail length (1500 ms at the default).
    const Row rows[] = {
        {PointerButton::Left, false, 550, {2052, 2200}, -1},
        {PointerButton::Left, true, 550, {2052, 2200}, 20500},
        {PointerButton::Right, true, 600, {2000, 2102}, 20250},
        {PointerButton::Right, false, 750, {2000, 2252}, -1},
        {PointerButton::Middle, true, 550, {2000, 2200}, -1},  // over a subtitle: nothing
    };
    for (const Row& r : rows) {
        rig.Subs({{1000, 1200}, {2000, 2200}, {3000, 3200}}, 1);
        rig.settings.WCWP = r.clickPlay;
        rig.playback.HoldPlay = -1;
        rig.sound.Stop();
        mouse.PaintWavMouseDown(At(r.x, 100, r.button));
        EXPECT_EQ(rig.Spans()[1], r.want) << r.x;
        EXPECT_EQ(rig.sound.Playing(), r.playFrom >= 0) << r.x;
        if (r.playFrom >= 0) {
            EXPECT_EQ(rig.PlayPos(), r.playFrom);
            EXPECT_EQ(rig.playback.HoldPlay, 1);
        }
    }
    EXPECT_EQ(rig.stats.ClickCount, 5);
}

TEST_F(WaveMouseTest, RightClickPlaysNeverBeforeTheStart) {
    rig.settings.WCWP = true;
    rig.Subs({{10, 300}, {2000, 2200}}, 0);
    rig.timing.panel.ViewBeginPoint = rig.timing.panel.LastBeginPoint = 0;
    mouse.PaintWavMouseDown(At(40, 100, PointerButton::Right));
    EXPECT_EQ(rig.PlayPos(), 0);
}

TEST_F(WaveMouseTest, ClicksIntoGapsPlaceASubtitle) {
    // No subtitle in focus: any button in the band; the middle button anywhere over a gap, uncounted.
    rig.Subs({{1000, 1200}, {2000, 2200}, {3000, 3200}}, -1);
    mouse.PaintWavMouseDown(At(100, 100, PointerButton::Right));
    EXPECT_EQ(rig.Spans()[1].first, 1600);
    EXPECT_EQ(rig.stats.ClickCount, 1);
    rig.Subs({{1000, 1200}, {2000, 2200}, {3000, 3200}}, 0);
    mouse.PaintWavMouseDown(At(300, 10, PointerButton::Middle));
    EXPECT_EQ(rig.Spans()[1].first, 1800);
    EXPECT_EQ(rig.stats.ClickCount, 1);
    EXPECT_EQ(rig.stats.DragCount, 0);
    EXPECT_FALSE(mouse.WaveDragging);
}

TEST_F(WaveMouseTest, APressAboveOrBelowWithNothingInFocusDoesNothing) {
    rig.timing.timeline.CursorSub = -1;
    const WaveMouseOutcome out = mouse.PaintWavMouseDown(At(500, 10));
    EXPECT_FALSE(mouse.WaveDragging);
    EXPECT_EQ(rig.stats.DragCount, 0);
    EXPECT_EQ(out.MouseIcon, 0);
}

TEST(WaveDrag, KindsAndCursorsFollowTheHeldKeys) {
    struct Row {
        bool shift, ctrl;
        DragKind kind;
        int icon;
        WaveCursor cursor;
    };
    const Row rows[] = {
        {false, false, DragKind::kPlain, 3, WaveCursor::kDrag},
        {true, false, DragKind::kQueue, 6, WaveCursor::kMultiDrag},
        {false, true, DragKind::kElastic, 5, WaveCursor::kSizeWE},
        {true, true, DragKind::kQueueElastic, 7, WaveCursor::kGroupDrag},
    };
    for (const Row& r : rows) {
        const HeldKeys held{r.shift, r.ctrl, false};
        EXPECT_EQ(DragKindFor(held), r.kind);
        EXPECT_EQ(DragMouseIcon(r.kind), r.icon);
        EXPECT_EQ(WaveCursorFor(10, held), (WaveCursorChoice{r.cursor, r.icon}));
        EXPECT_EQ(WaveCursorFor(200, held), (WaveCursorChoice{r.cursor, r.icon}));
        EXPECT_EQ(WaveCursorFor(100, held), (WaveCursorChoice{WaveCursor::kText, 4}));
    }
}

TEST_F(WaveMouseTest, APlainDragMovesTheSubtitleWithThePointer) {
    const WaveMouseOutcome out = mouse.PaintWavMouseDown(At(600, 20));
    EXPECT_EQ(out.MouseIcon, 3);
    DragTo(650);
    EXPECT_EQ(rig.Spans()[1], (Span{2050, 2250}));
    DragTo(620);
    EXPECT_EQ(rig.Spans()[1], (Span{2020, 2220}));
    mouse.PaintWavMouseUp(At(620, 20));
    EXPECT_FALSE(mouse.WaveDragging);
    EXPECT_TRUE(rig.timing.MapIsFresh());
    EXPECT_EQ(rig.stats.DragCount, 1);
    // One drag, one step of undo.
    rig.history.Undo();
    EXPECT_EQ(rig.Spans()[1], (Span{2000, 2200}));
}

// A drag snaps as a key step does: with precise magnets onto the onset nearest to the pointer,
// otherwise onto the strongest one within the step's reach.
TEST_F(WaveMouseTest, ADragSnapsToTheOnsetNearestThePointerWithPreciseMagnets) {
    // The pointer takes the in-point to 2010; a weak onset near it, a strong one farther.
    const struct {
        Centis weak;
        Centis precise;  // where the in-point lands with precise magnets
    } cases[] = {
        {2012, 2012}, {2011, 2011},  // a point off the onset: a drag steps onto it, as a key does
    };
    for (const auto& c : cases) {
        for (const bool precise : {true, false}) {
            rig.Subs({{1000, 1200}, {2000, 2200}, {3000, 3200}}, 1);
            rig.timing.settings.UseMagnet = true;
            rig.timing.magnets.Precise = precise;
            rig.timing.magnets.In.assign(rig.timing.magnets.In.size(), 0);
            rig.timing.magnets.In[size_t(c.weak)] = 4;
            rig.timing.magnets.In[2034] = 9;
            mouse.PaintWavMouseDown(At(600, 20));
            DragTo(610);
            EXPECT_EQ(rig.Spans()[1], precise ? (Span{c.precise, c.precise + 200}) : (Span{2034, 2234}))
                << c.weak << " " << precise;
            mouse.PaintWavMouseUp(At(610, 20));
        }
    }
}

TEST_F(WaveMouseTest, ThePointerMovingOneWayNeverMovesTheSubtitleTheOther) {
    mouse.PaintWavMouseDown(At(600, 20));
    mouse.GrabX = 700;  // as after a squeeze: the hold slipped 100 pixels
    DragTo(650);        // right, but the target lies left of the subtitle
    EXPECT_EQ(rig.Spans()[1], (Span{2000, 2200}));
    DragTo(640);  // left: now it follows
    EXPECT_EQ(rig.Spans()[1], (Span{1940, 2140}));
    mouse.GrabX = 500;
    DragTo(630);  // left, target to the right: nothing
    EXPECT_EQ(rig.Spans()[1], (Span{1940, 2140}));
}

TEST_F(WaveMouseTest, AQueueDragTakesTheLaterSubtitlesAlong) {
    rig.Subs({{1000, 1200}, {2000, 2200}, {3000, 3200}, {4000, 4200}}, 1);
    mouse.PaintWavMouseDown(At(600, 200, PointerButton::Left, true));
    EXPECT_EQ(mouse.Kind, DragKind::kQueue);
    DragTo(670, 200);
    EXPECT_EQ(rig.Spans(), (Spans{{1000, 1200}, {2070, 2270}, {3070, 3270}, {4070, 4270}}));
    mouse.PaintWavMouseUp(At(670, 200));
    EXPECT_TRUE(rig.timing.MapIsFresh());
}

TEST_F(WaveMouseTest, TheElasticReleaseScalesTheFollowersFromTheGrab) {
    struct Row {
        Centis grabIn;  // the dragged subtitle's in-point at the grab
        Centis nowIn;   // and at the release
        double factor;
    };
    const Row rows[] = {
        {1000, 1500, 1.5},
        {1000, 3000, 2.0},  // at most double
        {1000, 400, 0.5},   // at least half
        {50, 150, 1.5},     // an in-point below 100 counts as 100
    };
    for (const Row& r : rows) {
        rig.Subs({{r.grabIn, r.grabIn + 100}, {5000, 5100}, {7001, 7201}}, 0);
        rig.timing.panel.ViewBeginPoint = rig.timing.panel.LastBeginPoint = 0;
        rig.settings.WCWP = true;
        mouse.PaintWavMouseDown(At(300, 10, PointerButton::Left, false, true));
        ASSERT_EQ(rig.timing.doc.SubsAtGrab.size(), 3u);
        // Whatever the moves did on the way, the followers come from their grab-time places.
        rig.timing.doc.Subs[0].TimeIn = r.nowIn;
        rig.timing.doc.Subs[0].TimeOut = r.nowIn + 100;
        rig.timing.doc.Subs[1] = rig.timing.doc.Subs[2];
        mouse.PaintWavMouseUp(At(320, 10));
        const Spans want = {{r.nowIn, r.nowIn + 100},
                            {Centis(std::trunc(5000 * r.factor)), Centis(std::trunc(5100 * r.factor))},
                            {Centis(std::trunc(7001 * r.factor)), Centis(std::trunc(7201 * r.factor))}};
        EXPECT_EQ(rig.Spans(), want) << r.grabIn << " -> " << r.nowIn;
        EXPECT_TRUE(rig.timing.doc.SubsAtGrab.empty());
        EXPECT_EQ(rig.timing.timeline.CursorSub, -1);
        EXPECT_TRUE(rig.timing.MapIsFresh());
        EXPECT_TRUE(rig.timing.doc.SubsDirty);
        EXPECT_EQ(rig.PlayPos(), 3200);  // click play from the release point
    }
}

TEST_F(WaveMouseTest, AnElasticDragStretchesTheTimeline) {
    mouse.PaintWavMouseDown(At(600, 20, PointerButton::Left, false, true));
    DragTo(700);  // the in-point 2000 -> 2100: everything by 1.05
    EXPECT_EQ(rig.Spans()[1].first, 2100);
    EXPECT_EQ(rig.Spans()[0].first, 1050);
    mouse.PaintWavMouseUp(At(700, 20));
    EXPECT_EQ(rig.Spans()[2], (Span{3150, 3360}));
}

TEST_F(WaveMouseTest, HoverMovesTheFocusTowardsThePointer) {
    rig.Subs({{1000, 1200}, {1600, 1650}, {1700, 1750}, {2000, 2200}}, 3);
    // Over a subtitle: it takes the focus.
    mouse.PaintWavMouseMove(At(120, 10, PointerButton::None));
    EXPECT_EQ(rig.timing.timeline.CursorSub, 1);
    // Over a gap: the focus walks from the pointer towards the old one, 25 points a step.
    rig.timing.timeline.CursorSub = 3;
    const WaveMouseOutcome out = mouse.PaintWavMouseMove(At(90, 100, PointerButton::None));
    EXPECT_EQ(rig.timing.timeline.CursorSub, 1);  // 1590 + 25 lands on the second
    EXPECT_EQ(out.Cursor, (WaveCursorChoice{WaveCursor::kText, 4}));
    rig.timing.timeline.CursorSub = 3;
    mouse.PaintWavMouseMove(At(480, 10, PointerButton::None));  // 1980: nothing other on the way
    EXPECT_EQ(rig.timing.timeline.CursorSub, 3);
}

TEST_F(WaveMouseTest, EnteringStopsPlaybackAndLeavingRestoresTheCursors) {
    rig.playback.PlayRate = 1;
    rig.playback.HoldPlay = 1;
    rig.wave.FullRepaint = false;
    mouse.PaintWavMouseEnter();
    EXPECT_EQ(rig.playback.PlayRate, 0);
    EXPECT_EQ(rig.playback.HoldPlay, -1);
    EXPECT_TRUE(rig.timing.place.MouseOverWave);
    EXPECT_TRUE(rig.wave.FullRepaint);
    EXPECT_TRUE(mouse.PaintWavMouseLeave().DefaultCursors);
    EXPECT_FALSE(rig.timing.place.MouseOverWave);
}

}  // namespace
}  // namespace tle::test
