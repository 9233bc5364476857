#include "playback/wave_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "timing/timing_rig.h"

namespace tle {
namespace {

constexpr int kHeight = 220;

// A summary of POINTS points: a wave whose height changes from point to point, silent (both values
// equal) on points 700..719, and the 1000 pairs (0, -1) the reader appends.
std::vector<int8_t> Summary(int points) {
    std::vector<int8_t> s;
    for (int p = 0; p < points; ++p) {
        const auto a = static_cast<int8_t>(10 + (p * 37) % 60);
        const auto b = static_cast<int8_t>(-5 - (p * 23) % 50);
        const bool silent = p >= 700 && p < 720;
        s.push_back(silent ? int8_t{0} : a);
        s.push_back(silent ? int8_t{0} : b);
    }
    for (int i = 0; i < 1000; ++i) {
        s.push_back(0);
        s.push_back(-1);
    }
    return s;
}

// The wave display wired to a timing session, as the editor wires it: the engine's repaint requests
// come back to the display.
struct WaveRig final : WaveFocus, TimingViews {
    explicit WaveRig(int width, int points = 6000) : t(points, this), summary(Summary(points)) {
        t.SetSubs({{300, 500}, {560, 900}, {1300, 1400}, {3000, 3300}});
        t.settings.UseMagnet = true;
        display.Resize(width, kHeight);
        display.Reset();
    }
    void FindCursorSubInWav() override { t.engine.FindCursorSubInWav(); }
    void RefSubAround(int sub) override { t.engine.RefSubAround(sub); }
    void RefreshWav(int64_t begin, int64_t end) override {
        display.RefreshWav(begin, t.panel.LastCursorPoint, end, true);
    }
    void RefreshSubSit() override {}
    void RefreshEdge() override {}
    void Redraw(bool) override {}
    void ToleranceChanged() override {}

    bool TickAt(int64_t playPos) {
        t.place.PlayPos = playPos;
        return display.Tick(false);
    }
    // Two ticks at PLAYPOS: the first after entering sees no painted view yet to find the focus in.
    void Show(int64_t playPos) {
        TickAt(playPos);
        view.LastShownPos = -100;
        TickAt(playPos);
    }
    uint32_t Px(int x, int y) const { return view.Picture.At(x, y); }

    test::TimingRig t;
    std::vector<int8_t> summary;
    WaveView view;
    WaveDisplay display{view, t.place, t.panel, t.settings, summary, t.magnets, t.doc, t.timeline, *this};
};

// The column of point P in the current view.
int ColumnOf(const WaveRig& rig, int p) {
    return p - rig.t.panel.ViewBeginPoint / 2;
}

TEST(WaveView, ColoursTellCoverageFocusZoneAndCursor) {
    WaveRig rig(1400);
    rig.Show(6000);  // cursor on point 600, inside the second subtitle
    EXPECT_EQ(rig.t.timeline.CursorSub, 1);
    EXPECT_EQ(rig.t.panel.ViewBeginPoint, 0);  // near the start the view stands still
    struct Case {
        const char* what;
        int point;
        uint32_t upper, wave, lower;
    };
    const Case cases[] = {
        {"uncovered, outside the zone", 100, Argb(0, 0, 0), Argb(0, 64, 0), Argb(0, 0, 0)},
        {"covered, another subtitle", 400, Argb(0, 32, 48), Argb(16, 72, 24), Argb(0, 32, 48)},
        {"inside the focused span", 800, Argb(160, 170, 160), Argb(0, 100, 0), Argb(160, 170, 160)},
        {"the zone's gap after the span", 1000, Argb(98, 106, 98), Argb(0, 64, 0), Argb(0, 0, 0)},
        {"the zone's gap before the span", 540, Argb(98, 106, 98), Argb(0, 64, 0), Argb(0, 0, 0)},
        {"beyond the zone", 1200, Argb(0, 0, 0), Argb(0, 64, 0), Argb(0, 0, 0)},
        {"under the cursor, covered", 601, Argb(248, 255, 222), Argb(128, 192, 128), Argb(248, 255, 222)},
    };
    for (const Case& c : cases) {
        const int x = ColumnOf(rig, c.point);
        const int a = rig.summary[static_cast<size_t>(2 * c.point)];
        const int b = rig.summary[static_cast<size_t>(2 * c.point) + 1];
        EXPECT_EQ(rig.Px(x, 110 - a - 1), c.upper) << c.what;
        EXPECT_EQ(rig.Px(x, 110 - a), c.wave) << c.what;
        EXPECT_EQ(rig.Px(x, 110 - b - 1), c.wave) << c.what;
        EXPECT_EQ(rig.Px(x, 110 - b), c.lower) << c.what;
    }
    // The cursor is three columns wide and makes the subtitle under it the current one.
    EXPECT_NE(rig.Px(ColumnOf(rig, 598), 20), Argb(248, 255, 222));
    for (const int p : {599, 600, 601})
        EXPECT_EQ(rig.Px(ColumnOf(rig, p), 20), Argb(248, 255, 222)) << p;
    EXPECT_EQ(rig.t.doc.SubCurr, 1);
}

TEST(WaveView, SilentColumnsAreOneStrokeAndTheFocusedSpanKeepsThemPlain) {
    WaveRig rig(1000);
    rig.t.SetSubs({{690, 710}});
    rig.Show(4000);
    EXPECT_EQ(rig.t.timeline.CursorSub, 0);
    for (const int y : {20, 109, 110, 111, 200}) {
        EXPECT_EQ(rig.Px(ColumnOf(rig, 705), y), Argb(0, 32, 48)) << "covered, in the span, y " << y;
        EXPECT_EQ(rig.Px(ColumnOf(rig, 715), y), Argb(0, 0, 0)) << "uncovered, in the zone, y " << y;
    }
}

// The auto-timing's doubtful lines: amber ground and wave, a brighter wave in focus; a mark no
// longer counts once its line has other times, or when the marks belong to another set of lines.
TEST(WaveView, UnsureLinesAreAmberUntilTheyAreMoved) {
    WaveRig rig(1400);
    rig.view.Unsure = {{300, 500}, {560, 900}, {}, {3000, 3300}};
    rig.Show(6000);  // the cursor in the second subtitle, which is in focus
    struct Case {
        const char* what;
        int point;
        uint32_t upper, wave, lower;
    };
    const Case cases[] = {
        {"unsure, another subtitle", 400, Argb(72, 40, 0), Argb(150, 100, 20), Argb(72, 40, 0)},
        {"unsure, in focus", 800, Argb(160, 170, 160), Argb(200, 120, 0), Argb(160, 170, 160)},
        {"sure", 1350, Argb(0, 32, 48), Argb(16, 72, 24), Argb(0, 32, 48)},
        {"no subtitle", 100, Argb(0, 0, 0), Argb(0, 64, 0), Argb(0, 0, 0)},
    };
    const auto check = [&](const Case& c, const std::string& when) {
        const int x = ColumnOf(rig, c.point);
        const int a = rig.summary[static_cast<size_t>(2 * c.point)];
        const int b = rig.summary[static_cast<size_t>(2 * c.point) + 1];
        EXPECT_EQ(rig.Px(x, 110 - a - 1), c.upper) << c.what << when;
        EXPECT_EQ(rig.Px(x, 110 - a), c.wave) << c.what << when;
        EXPECT_EQ(rig.Px(x, 110 - b - 1), c.wave) << c.what << when;
        EXPECT_EQ(rig.Px(x, 110 - b), c.lower) << c.what << when;
    };
    for (const Case& c : cases)
        check(c, "");
    // The cursor stays the cursor on an unsure line.
    EXPECT_EQ(rig.Px(ColumnOf(rig, 600), 20), Argb(248, 255, 222));
    // A silent column of an unsure line is one amber stroke.
    rig.t.SetSubs({{690, 710}});
    rig.view.Unsure = {{690, 710}};
    rig.view.FullRepaint = true;
    rig.Show(1000);
    for (const int y : {20, 110, 200})
        EXPECT_EQ(rig.Px(ColumnOf(rig, 705), y), Argb(72, 40, 0)) << y;

    // The first line moved by hand: plain again.
    rig.t.SetSubs({{310, 500}, {560, 900}, {1300, 1400}, {3000, 3300}});
    rig.view.Unsure = {{300, 500}, {560, 900}, {}, {3000, 3300}};
    rig.view.FullRepaint = true;
    rig.Show(6000);
    check({"moved", 400, Argb(0, 32, 48), Argb(16, 72, 24), Argb(0, 32, 48)}, " after the move");
    check(cases[1], " after the move");
    // One line more than there are marks (a split, a join, another file): no line is amber.
    rig.t.SetSubs({{300, 500}, {560, 900}, {1300, 1400}, {3000, 3100}, {3150, 3300}});
    rig.view.FullRepaint = true;
    rig.Show(6000);
    check({"marks of other lines", 400, Argb(0, 32, 48), Argb(16, 72, 24), Argb(0, 32, 48)}, "");
}

TEST(WaveView, TicksMarkTenthsHalvesAndSecondsAtEveryWidth) {
    for (const int width : {300, 1000, 1920}) {
        WaveRig rig(width);
        rig.TickAt(20000);
        const int vb = rig.t.panel.ViewBeginPoint;
        for (int x = 0; x < width; ++x) {
            const int s = vb + 2 * x;
            const int depth = s % 200 == 0 ? 15 : s % 100 == 0 ? 10 : s % 20 == 0 ? 6 : 0;
            // The tick colour reaches exactly DEPTH rows down from the top and up from the bottom.
            if (depth > 0) {
                ASSERT_EQ(rig.Px(x, depth - 1), Argb(64, 64, 64)) << width << " x " << x;
                ASSERT_EQ(rig.Px(x, kHeight - depth), Argb(64, 64, 64)) << width << " x " << x;
            }
            ASSERT_NE(rig.Px(x, depth), Argb(64, 64, 64)) << width << " x " << x;
        }
    }
}

TEST(WaveView, MagnetsRiseAndHangFromTheMiddleWhenSwitchedOn) {
    WaveRig rig(1000);
    rig.t.SetSubs({});
    rig.t.magnets.In[1500] = 30;
    rig.t.magnets.Out[1510] = 20;
    rig.t.magnets.In[1520] = 1;  // too weak to show
    rig.TickAt(15000);
    const int in = ColumnOf(rig, 1500);
    EXPECT_EQ(rig.Px(in, 110 + 1 - 30), Argb(56, 0, 0));
    EXPECT_EQ(rig.Px(in, 109), Argb(56, 0, 0));
    EXPECT_NE(rig.Px(in, 110 - 30), Argb(56, 0, 0));
    const int out = ColumnOf(rig, 1510);
    EXPECT_EQ(rig.Px(out, 111), Argb(0, 32, 80));
    EXPECT_EQ(rig.Px(out, 110 + 19), Argb(0, 32, 80));
    EXPECT_NE(rig.Px(out, 110 + 20), Argb(0, 32, 80));
    EXPECT_NE(rig.Px(ColumnOf(rig, 1520), 109), Argb(56, 0, 0));

    rig.t.settings.UseMagnet = false;
    rig.view.FullRepaint = true;
    rig.TickAt(15100);
    EXPECT_NE(rig.Px(ColumnOf(rig, 1500), 109), Argb(56, 0, 0));
}

TEST(WaveView, ShotChangesAreThinLinesAcrossThePanelButNotOverTheCursor) {
    WaveRig rig(1000);
    rig.t.magnets.Shots = {40.0, {15000, 16000, 16009, 16480, 99990}};
    rig.TickAt(15000);
    const int at = ColumnOf(rig, 1600);
    for (int y : {0, 60, 110, kHeight - 1})
        EXPECT_EQ(rig.Px(at, y), kShotLine) << y;
    EXPECT_NE(rig.Px(at - 1, 60), kShotLine);
    EXPECT_NE(rig.Px(at + 1, 60), kShotLine);  // two cuts in one point make one line
    EXPECT_EQ(rig.Px(ColumnOf(rig, 1648), 60), kShotLine);
    EXPECT_NE(rig.Px(ColumnOf(rig, 1500), 60), kShotLine);  // the play cursor stands out
    rig.t.magnets.Shots = {};
    rig.view.FullRepaint = true;
    rig.TickAt(15100);
    EXPECT_NE(rig.Px(ColumnOf(rig, 1600), 60), kShotLine);
}

TEST(WaveView, TheViewFollowsTheCursorButStopsAtBothEndsOfTheMedia) {
    WaveRig rig(1000, 6000);
    struct Case {
        int64_t playPos;
        int viewBegin;
        int cursorColumn;
    };
    const Case cases[] = {
        {3000, 0, 300},       // near the start the cursor crosses a still view
        {20000, 3000, 500},   // in the middle the cursor stays in the middle
        {58000, 10000, 800},  // near the end the view stops at (length - width) x 2
    };
    for (const Case& c : cases) {
        rig.TickAt(c.playPos);
        EXPECT_EQ(rig.t.panel.ViewBeginPoint, c.viewBegin) << c.playPos;
        EXPECT_EQ((rig.t.panel.LastCursorPoint - rig.t.panel.ViewBeginPoint) / 2, c.cursorColumn)
            << c.playPos;
    }
    EXPECT_EQ(rig.view.LabelBigTime, "0:00:58.0");
}

TEST(WaveView, ATickWithoutMovementPaintsNothing) {
    WaveRig rig(800);
    ASSERT_TRUE(rig.TickAt(20000));
    const PixelImage before = rig.view.Picture;
    EXPECT_FALSE(rig.TickAt(20009));
    EXPECT_TRUE(rig.view.Picture == before);
    rig.t.place.PlayPos = 3723456;
    rig.view.LastShownPos = -100;
    rig.display.Tick(false);
    EXPECT_EQ(rig.view.LabelBigTime, "1:02:03.4");
}

// Every painted frame must equal the whole view painted afresh from the same state: moves forward
// and back, big jumps, the still view near the start and the end, and changes of focus.
TEST(WaveView, AnIncrementalFrameEqualsAFullRepaint) {
    const int64_t walk[] = {15000, 15010, 15040, 15500, 16000, 16020, 15990, 15000, 14000, 24000, 29000,
                            30600, 31000, 2000,  2200,  1900,  500,   0,     4000,  5995,  6010,  59000,
                            59400, 58000, 60000, 57000, 30000, 30050, 12000, 13050, 13060, 900};
    ShotChanges shots{40.0, {}};
    for (int64_t ms = 1230; ms < 600000; ms += 2170)
        shots.Shots.push_back(ms);
    for (const int width : {500, 1920}) {
        WaveRig scrolled(width);
        scrolled.t.magnets.Shots = shots;
        for (const int64_t pos : walk) {
            // The fresh view starts from the state the scrolled one had before this tick.
            WaveRig fresh(width);
            fresh.t.magnets.Shots = shots;
            fresh.t.timeline.CursorSub = scrolled.t.timeline.CursorSub;
            fresh.view.LastFocusSub = scrolled.view.LastFocusSub;
            fresh.t.panel.LastBeginPoint = scrolled.t.panel.LastBeginPoint;
            fresh.t.panel.LastEndPoint = scrolled.t.panel.LastEndPoint;
            fresh.t.panel.LastCursorPoint = scrolled.t.panel.LastCursorPoint;
            fresh.t.panel.ViewBeginPoint = scrolled.t.panel.ViewBeginPoint;
            if (!scrolled.TickAt(pos)) continue;
            fresh.TickAt(pos);
            ASSERT_EQ(scrolled.t.timeline.CursorSub, fresh.t.timeline.CursorSub) << pos;
            ASSERT_TRUE(scrolled.view.Picture == fresh.view.Picture) << "width " << width << " at " << pos;
        }
    }
}

TEST(WaveView, AChangeOfFocusRepaintsBothNeighbourhoods) {
    WaveRig rig(1920);
    rig.Show(6000);
    ASSERT_EQ(rig.t.timeline.CursorSub, 1);
    const uint32_t focused = rig.Px(ColumnOf(rig, 800), 15);
    rig.TickAt(13500);  // the third subtitle comes into focus
    ASSERT_EQ(rig.t.timeline.CursorSub, 2);
    EXPECT_NE(rig.Px(ColumnOf(rig, 800), 15), focused);
    EXPECT_EQ(rig.Px(ColumnOf(rig, 1380), 15), Argb(160, 170, 160));
}

}  // namespace
}  // namespace tle
