/*
 * Checks the timing engine's edits of subtitle times: cutting in and out points, deleting,
 * stretching, shifting the tail and pulling or appending a subtitle at a place. The tests build a
 * rig, give it spans in hundredths of a second, call the engine and compare the spans that result.
 * Many also check that the rig's map matches the new times and that the document is marked dirty
 * only when it should be. The rig's settings, magnets and pointer state steer the engine, so they
 * are set before the call.
 */
#include <gtest/gtest.h>

#include "timing_rig.h"

namespace tle::test {
namespace {

using Span = std::pair<Centis, Centis>;
using SpanList = std::vector<Span>;
// The text expected in a subtitle that MoveToHere had to append.
const std::string kBlocks = "\xE2\x96\xA0\xE2\x96\xA0\xE2\x96\xA0\xE2\x96\xA0";

// The subtitle under test is the middle one, 1000 to 1200, chosen both as the cursor's and as the
// current one. Its neighbours are far enough away to stay out of most cases.
struct CutRig : TimingRig {
    CutRig() {
        settings.MinTimePosition = 2;
        SetSubs({{300, 400}, {1000, 1200}, {5000, 5100}});
        timeline.CursorSub = doc.SubCurr = 1;
    }
};

// A cut that would leave less than 50 stops at that length: in at 1180 gives 1150, out at 1020
// gives 1050. A cut beyond the opposite end moves that end instead, so in at 1300 keeps the start
// and sets the end to 1300, and out at 900 sets the start to 900.
TEST(Cut, InAndOutPoints) {
    const struct {
        bool in;
        int64_t at;
        Span want;
    } cases[] = {
        {true, 900, {900, 1200}},    {true, 1100, {1100, 1200}},  {true, 1180, {1150, 1200}},
        {true, 1300, {1000, 1300}},  {true, 1000, {1000, 1200}},  {true, 1200, {1000, 1200}},
        {false, 1100, {1000, 1100}}, {false, 1020, {1000, 1050}}, {false, 900, {900, 1200}},
        {false, 1300, {1000, 1300}}, {false, 1200, {1000, 1200}}, {true, 200, {200, 1200}},  // may overlap
    };
    for (const auto& c : cases) {
        CutRig rig;
        if (c.in) {
            rig.engine.CutInAt(c.at);
        } else {
            rig.engine.CutOutAt(c.at);
        }
        EXPECT_EQ(rig.Spans()[1], c.want) << (c.in ? "in " : "out ") << c.at;
        EXPECT_TRUE(rig.MapIsFresh()) << c.at;
        // A cut that changes nothing must neither mark the document dirty nor repaint.
        const bool moved = c.want != Span{1000, 1200};
        EXPECT_EQ(rig.doc.SubsDirty, moved) << c.at;
        EXPECT_EQ(rig.views.repaints.size(), moved ? 1u : 0u) << c.at;
        EXPECT_EQ(rig.views.edges, moved ? 1 : 0);
    }
}

TEST(Cut, FromTheWavePanelAndWithMagnets) {
    CutRig rig;
    rig.panel.ViewBeginPoint = 4000;
    // With the second argument true, 300 is a position in the panel and not a time. It comes out
    // at 2302, past the end at 1200, so the end moves and the start stays.
    rig.engine.CutInAt(300, true);
    EXPECT_EQ(rig.Spans()[1], (Span{1000, 2302}));

    const struct {
        bool shift;
        int mouseY;
        Centis want;
    } cases[] = {{false, 0, 1118}, {true, 0, 1105}, {false, 500, 1105}};
    // The magnet at 1118 lies 13 from the cut at 1105. The full reach catches it, the halved reach
    // of 10 does not, and holding shift leaves the cut where it was made.
    for (const auto& c : cases) {
        CutRig snap;
        snap.settings.UseMagnet = true;
        snap.magnets.In[1118] = 6;
        snap.place.ShiftHeld = c.shift;
        snap.panel.VideoWindHeight = 400;
        snap.panel.MouseY = c.mouseY;  // below the picture the reach is halved to 10
        snap.engine.CutInAt(1105);
        EXPECT_EQ(snap.Spans()[1].first, c.want) << c.shift << " " << c.mouseY;
    }
    CutRig none;
    none.timeline.CursorSub = -1;
    none.engine.CutOutAt(50);
    EXPECT_EQ(none.Spans(), (SpanList{{300, 400}, {1000, 1200}, {5000, 5100}}));
}

// Deleting keeps the entry and moves its time. The first keeps its length of 200 and ends 4 before
// the next start, 1500; the last has nothing after it and is parked with a length of 100. Indexes
// outside the list do nothing, not even a redraw.
TEST(DelSub, PushesUpOrParks) {
    CutRig rig;
    rig.SetSubs({{1000, 1200}, {1500, 1700}});
    rig.engine.DelSub(0);
    EXPECT_EQ(rig.Spans()[0], (Span{1296, 1496}));
    rig.engine.DelSub(1);
    EXPECT_EQ(rig.Spans()[1], (Span{ParkingTime, ParkingTime + 100}));
    EXPECT_TRUE(rig.MapIsFresh());
    EXPECT_FALSE(rig.doc.SubsDirty);  // written by the next save
    EXPECT_EQ(rig.views.fullRedraws, 2);
    rig.engine.DelSub(2);
    rig.engine.DelSub(-1);
    EXPECT_EQ(rig.views.fullRedraws, 2);
}

// The factor is the new start over the old one, held between 0.5 and 2, and it scales the given
// subtitle and those after it. A step of +3000 would give 4 and is held at 2, so 1000 becomes
// 2000; +100 gives 1.1, so 333 becomes 366.
TEST(MoveElastic, FactorIsClampedAndTimesTruncated) {
    const struct {
        int step;
        SpanList want;
    } cases[] = {
        {+3000, {{300, 400}, {2000, 2400}, {666, 1332}}},
        {-900, {{300, 400}, {500, 600}, {166, 333}}},
        {+100, {{300, 400}, {1100, 1320}, {366, 732}}},
        {-300, {{300, 400}, {699, 839}, {233, 466}}},  // 1000 x 0.7 gives 699
    };
    for (const auto& c : cases) {
        TimingRig rig;
        rig.SetSubs({{300, 400}, {1000, 1200}, {333, 666}});
        rig.timeline.CursorSub = 1;
        rig.engine.MoveElastic(1, c.step);
        EXPECT_EQ(rig.Spans(), c.want) << c.step;
        EXPECT_TRUE(rig.MapIsFresh());
        EXPECT_TRUE(rig.doc.SubsDirty);
    }
    // A start of 0 gives no factor to scale by, and index 5 does not exist; both calls must leave
    // the times and the dirty flag alone.
    TimingRig zero;
    zero.SetSubs({{0, 100}, {200, 300}});
    zero.timeline.CursorSub = 0;
    zero.engine.MoveElastic(0, 100);
    zero.engine.MoveElastic(5, 100);
    EXPECT_EQ(zero.Spans(), (SpanList{{0, 100}, {200, 300}}));
    EXPECT_FALSE(zero.doc.SubsDirty);
}

// Starts may go below zero: 300 moved by -450 is -150. An index of -1 moves nothing.
TEST(MoveBehind, ShiftsTheTailWithoutLimit) {
    TimingRig rig;
    rig.SetSubs({{100, 200}, {300, 400}, {500, 600}});
    rig.timeline.CursorSub = 0;
    rig.engine.MoveBehind(1, -450);
    EXPECT_EQ(rig.Spans(), (SpanList{{100, 200}, {-150, -50}, {50, 150}}));
    EXPECT_TRUE(rig.MapIsFresh());
    rig.engine.MoveBehind(-1, 10);
    EXPECT_EQ(rig.Spans()[1].first, -150);
}

// With the pointer over the wave, the place given to MoveToHere decides; without it the play
// cursor does.
struct PlaceRig : TimingRig {
    PlaceRig() {
        settings.MinTimePosition = 2;
        place.MouseOverWave = true;
    }
};

// The pulled subtitle ends 3 before the next one when room is short: at 500 with the next at 520
// it ends at 517. A place inside a subtitle, such as 150, changes nothing. Without a later
// subtitle a new one is appended, its length depending on the rhythm setting.
TEST(MoveToHere, PullsTheNextSubtitleOrAppends) {
    const struct {
        SpanList spans;
        int64_t here;
        int rhythm;
        SpanList want;
    } cases[] = {
        {{{100, 200}, {1000, 1100}, {1300, 1400}}, 500, 2, {{100, 200}, {500, 550}, {1300, 1400}}},
        {{{100, 200}, {1000, 1100}, {520, 1400}}, 500, 2, {{100, 200}, {500, 517}, {520, 1400}}},
        {{{100, 200}, {1000, 1100}, {1300, 1400}}, 150, 2, {{100, 200}, {1000, 1100}, {1300, 1400}}},
        {{{100, 200}}, 300, 2, {{100, 200}, {300, 380}}},
        {{{100, 200}}, 300, 0, {{100, 200}, {300, 540}}},
        {{}, 300, 4, {{300, 350}}},  // 48 points estimated: the minimum length wins
    };
    for (const auto& c : cases) {
        PlaceRig rig;
        rig.settings.RhythmPosition = c.rhythm;
        rig.SetSubs(c.spans);
        if (rig.doc.Subs.size() > 1) rig.doc.Subs[1].Dialogue = "abc";
        rig.engine.MoveToHere(c.here);
        EXPECT_EQ(rig.Spans(), c.want) << c.here;
        EXPECT_TRUE(rig.MapIsFresh()) << c.here;
        if (rig.Spans().size() > c.spans.size()) {
            EXPECT_EQ(rig.doc.Subs.back().Dialogue, kBlocks);
        }
    }
}

TEST(MoveToHere, SnapsUnlessTheMagnetIsCovered) {
    PlaceRig rig;
    rig.settings.UseMagnet = true;
    rig.SetSubs({{100, 200}, {1000, 1100}});
    rig.timeline.CursorSub = 0;
    rig.doc.SubCurr = 0;
    rig.magnets.In[510] = 5;
    rig.engine.MoveToHere(500);
    EXPECT_EQ(rig.Spans()[1].first, 510);

    PlaceRig covered;
    covered.settings.UseMagnet = true;
    covered.SetSubs({{100, 150}, {205, 300}, {1000, 1100}});
    covered.doc.SubCurr = 1;  // the search may cross the subtitle under the play cursor...
    covered.magnets.In[210] = 5;
    // The gap runs from 150 to 205 and the magnet at 210 lies inside a subtitle, so the start
    // stays at 202.
    covered.engine.MoveToHere(202);
    // ...but a place inside a subtitle is never taken.
    EXPECT_EQ(covered.Spans()[1], (Span{202, 252}));
}

TEST(MoveToHere, PlayCursorDecidesWhenThePointerIsNotOnTheWave) {
    TimingRig rig;
    rig.SetSubs({{100, 200}, {1000, 1100}});
    // The play position is in milliseconds, ten to a point. Point 150 falls inside the first
    // subtitle, so nothing moves although 500 is free.
    rig.place.PlayPos = 1500;  // point 150 is covered
    rig.engine.MoveToHere(500);
    EXPECT_EQ(rig.Spans()[1].first, 1000);
}

TEST(MoveToHere, ClampsAtTheMediaEnd) {
    PlaceRig rig;
    rig.place.Media.MediaLength = 2000;
    rig.SetSubs({{100, 200}, {1990, 2100}});
    rig.engine.MoveToHere(1800);
    EXPECT_EQ(rig.Spans(), (SpanList{{100, 200}, {1800, 1850}}));
    rig.engine.MoveToHere(1960);  // appended within the last second: passed over by the clamp
    EXPECT_EQ(rig.Spans()[2], (Span{1960, 2040}));
    EXPECT_EQ(rig.timeline.SubsInMedia, 2);
    EXPECT_TRUE(rig.MapIsFresh());
}

// An append in an ASS document grows the four arrays in step.
TEST(MoveToHere, AppendKeepsTheAssArraysInStep) {
    PlaceRig rig;
    rig.doc.SubFormat = kAss;
    rig.doc.EditedLayer = 1;
    rig.doc.FileLines = {{0, -1, 0, -1, "", "", "[Events]"}, {1, 100, 200, 1, "hi", "Sign,Bob,0,0,0,,", "x"}};
    rig.doc.LayerLines = {rig.doc.FileLines[1]};
    rig.SetSubs({{100, 200}});
    // The subtitle's indexes point into LayerLines, while a layer line's own index points into
    // FileLines, so an append has to extend both numberings.
    rig.doc.Subs[0].IndexBegin = rig.doc.Subs[0].IndexEnd = 0;
    rig.doc.SubsAsLoaded = rig.doc.Subs;
    rig.engine.MoveToHere(300);

    ASSERT_EQ(rig.doc.Subs.size(), 2u);
    ASSERT_EQ(rig.doc.SubsAsLoaded.size(), 2u);
    ASSERT_EQ(rig.doc.LayerLines.size(), 2u);
    ASSERT_EQ(rig.doc.FileLines.size(), 3u);
    EXPECT_EQ(rig.doc.Subs[1].IndexBegin, 1);
    EXPECT_EQ(rig.doc.SubsAsLoaded[1].IndexEnd, 1);
    const TOriginal& line = rig.doc.LayerLines[1];
    EXPECT_EQ(line.index, 2);
    EXPECT_EQ(line.DoNotCare, "Sign,Bob,0,0,0,,");
    EXPECT_EQ(line.Layer, 1);
    EXPECT_EQ(line.Original, "Dialogue: 1,0:00:03.00,0:00:03.80,Sign,Bob,0,0,0,," + kBlocks);
    EXPECT_EQ(rig.doc.FileLines[2].Original, "Default,,0000,0000,0000,," + kBlocks);
    EXPECT_EQ(rig.doc.FileLines[2].Layer, 1);

    PlaceRig empty;  // no line to copy the fields from
    empty.doc.SubFormat = kAss;
    empty.engine.MoveToHere(300);
    ASSERT_EQ(empty.doc.LayerLines.size(), 1u);
    EXPECT_EQ(empty.doc.LayerLines[0].DoNotCare, "Default,,0000,0000,0000,,");
}

}  // namespace
}  // namespace tle::test
