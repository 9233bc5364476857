/*
 * Checks how moving a subtitle, or only its out-point, is limited by its neighbours, the media's
 * ends and the minimum length M. Move takes a style (1 for the whole subtitle, 0 for the
 * out-point) and a step; the step may first snap to a magnet, then the conflict rule in
 * settings.Law decides who gives way. Tests compare all spans afterwards, since a move may also
 * change a neighbour, and many also check that the map still matches the spans.
 */
#include <gtest/gtest.h>

#include "timing_rig.h"

namespace tle::test {
namespace {

using SpanList = std::vector<std::pair<Centis, Centis>>;

// M = 50, focus on b of a = [100, 200], b = [300, 400], c = [500, 600], magnets off.
struct MoveRig : TimingRig {
    explicit MoveRig(int law, const SpanList& spans = {{100, 200}, {300, 400}, {500, 600}}, int focus = 1,
                     int media = 10000)
        : TimingRig(media) {
        // Setting 2 is what makes M equal to 50.
        settings.MinTimePosition = 2;
        settings.Law = law;
        SetSubs(spans);
        // The focus is stored unchecked, which lets a test pass an index outside the list.
        timeline.CursorSub = focus;
    }
};

TEST(Move, ConflictRules) {
    // With +150 the whole of b wants 450 to 550, but c starts at 500. Rule 0 keeps b's length and
    // stops it at 497; rule 2 keeps c and shrinks b down to M; rule 1 shortens c to M and lets b
    // follow; rule 3 meets near the middle of the overlap, at 525. Rule 4 acts like rule 2 going
    // later and like rule 1 going earlier. Neighbours that meet end up 3 points apart.
    const struct {
        int law, style, step;
        SpanList want;
    } cases[] = {
        {4, 1, +150, {{100, 200}, {447, 497}, {500, 600}}},
        {4, 1, -150, {{100, 150}, {153, 253}, {500, 600}}},
        {0, 1, +150, {{100, 200}, {397, 497}, {500, 600}}},
        {0, 1, -150, {{100, 200}, {203, 303}, {500, 600}}},
        {1, 1, +150, {{100, 200}, {447, 547}, {550, 600}}},
        {1, 1, -150, {{100, 150}, {153, 253}, {500, 600}}},
        {2, 1, +150, {{100, 200}, {447, 497}, {500, 600}}},
        {2, 1, -150, {{100, 200}, {203, 253}, {500, 600}}},
        {3, 1, +150, {{100, 200}, {450, 524}, {527, 600}}},
        {3, 1, -150, {{100, 174}, {177, 250}, {500, 600}}},
        {1, 0, +150, {{100, 200}, {300, 547}, {550, 600}}},
        {3, 0, +150, {{100, 200}, {300, 522}, {525, 600}}},
        {4, 0, +150, {{100, 200}, {300, 497}, {500, 600}}},
        {0, 0, +150, {{100, 200}, {300, 497}, {500, 600}}},
        {2, 0, +150, {{100, 200}, {300, 497}, {500, 600}}},
        {1, 0, -150, {{100, 200}, {300, 350}, {500, 600}}},
        {3, 0, -30, {{100, 200}, {300, 370}, {500, 600}}},
    };
    for (const auto& c : cases) {
        MoveRig rig(c.law);
        rig.engine.Move(c.style, c.step);
        EXPECT_EQ(rig.Spans(), c.want) << "rule " << c.law << " style " << c.style << " step " << c.step;
        EXPECT_TRUE(rig.MapIsFresh()) << "rule " << c.law << " style " << c.style << " step " << c.step;
        EXPECT_TRUE(rig.doc.SubsDirty);
    }
}

// Rule 3 hands back the minimum length: first to the moved subtitle, then the neighbour's last word.
TEST(Move, RuleThreeRestoresMinimumLengths) {
    // In the first case b wants 450 to 510 and c starts at 420; halving that overlap would leave b
    // about 15 points, so it gets its 50 back and c starts at 503. In the second, a would fall
    // below M and keeps its out-point at 200, which leaves b only 203 to 250, 47 points.
    const struct {
        SpanList spans;
        int step;
        SpanList want;
        int grab;
    } cases[] = {
        {{{100, 200}, {300, 360}, {420, 600}}, +150, {{100, 200}, {450, 500}, {503, 600}}, 0},
        {{{150, 200}, {300, 400}, {500, 600}}, -150, {{150, 200}, {203, 250}, {500, 600}}, 150},
    };
    for (const auto& c : cases) {
        MoveRig rig(3, c.spans);
        rig.engine.Move(1, c.step);
        EXPECT_EQ(rig.Spans(), c.want) << c.step;
        EXPECT_EQ(rig.panel.GrabInX, c.grab);
        EXPECT_TRUE(rig.MapIsFresh());
    }
}

TEST(Move, MediaEnds) {
    // A whole subtitle keeps its length at either end of the media and touches the end without a
    // gap. An out-point moved back by 150 would reach 450, before its own in-point, and is held at
    // 500 + M.
    const struct {
        int focus, style, step;
        SpanList want;
    } cases[] = {
        {0, 1, -500, {{0, 100}, {300, 400}, {500, 600}}},         // the first stops at 0
        {2, 1, +20000, {{100, 200}, {300, 400}, {9900, 10000}}},  // the last stops at the media's end
        {2, 0, +20000, {{100, 200}, {300, 400}, {500, 10000}}},
        {2, 0, -150, {{100, 200}, {300, 400}, {500, 550}}},
    };
    for (const auto& c : cases) {
        MoveRig rig(4, {{100, 200}, {300, 400}, {500, 600}}, c.focus);
        rig.engine.Move(c.style, c.step);
        EXPECT_EQ(rig.Spans(), c.want) << c.focus << " " << c.step;
        EXPECT_TRUE(rig.MapIsFresh());
    }
}

TEST(Move, LimitBelowZeroDrawsBack) {
    MoveRig rig(0, {{100, 200}, {300, 520}, {500, 600}});
    // The furthest allowed out-point is 497, which is 23 points before the present 520, so a step
    // of +10 ends up moving it earlier.
    rig.engine.Move(0, +10);
    EXPECT_EQ(rig.Spans()[1], (std::pair<Centis, Centis>{300, 497}));
    EXPECT_TRUE(rig.MapIsFresh());
}

// The last subtitle already past the media's end: the later move turns round and goes on as a move
// earlier, which pushes the previous out-point.
TEST(Move, WholeMoveTurnedBackRunsTheEarlierBranch) {
    MoveRig rig(4, {{100, 200}, {300, 400}, {500, 600}}, 2, 550);
    rig.engine.Move(1, +10);
    // The last subtitle ends up starting at 400, where the previous one used to end; rule 4 makes
    // that one give way to 397.
    EXPECT_EQ(rig.Spans(), (SpanList{{100, 200}, {300, 397}, {400, 500}}));
    EXPECT_TRUE(rig.MapIsFresh());
}

TEST(Move, RepaintsTheChangedStretch) {
    // The stretch has to cover old and new positions as well as a neighbour's changed edge: when b
    // pushes a's out-point back to 150, painting starts at 150 and not at 200.
    const struct {
        int law, style, step, focus;
        int64_t r1, r2;
    } cases[] = {
        {4, 1, +150, 1, 200, 500}, {4, 1, -150, 1, 150, 500}, {4, 0, -150, 1, 300, 500},
        {4, 0, +150, 1, 400, 500}, {4, 0, -150, 2, 500, 600}, {4, 1, -50, 0, 50, 300},
    };
    for (const auto& c : cases) {
        MoveRig rig(c.law, {{100, 200}, {300, 400}, {500, 600}}, c.focus);
        rig.panel.LastCursorPoint = 777;
        rig.engine.Move(c.style, c.step);
        ASSERT_EQ(rig.views.repaints.size(), 1u);
        // Repaint ranges count two units per point, so points 200 to 500 are requested as 400 to
        // 1000. The cursor value is passed on as it is.
        EXPECT_EQ(rig.views.repaints[0].begin, 2 * c.r1) << c.style << " " << c.step;
        EXPECT_EQ(rig.views.repaints[0].end, 2 * c.r2) << c.style << " " << c.step;
        EXPECT_EQ(rig.views.repaints[0].cursor, 777);
        EXPECT_EQ(rig.views.captions, 1);
        EXPECT_EQ(rig.views.edges, 1);
    }
}

TEST(Move, SnapsToMagnetsBeforeTheRule) {
    MoveRig rig(4);
    rig.settings.UseMagnet = true;
    rig.magnets.Out[415] = 5;
    rig.magnets.Out[405] = 3;
    rig.engine.Move(0, rig.settings.KeyStep());
    // The stronger magnet wins over the nearer one at 405.
    EXPECT_EQ(rig.Spans()[1].second, 415);

    MoveRig limited(4, {{100, 200}, {300, 400}, {410, 600}});
    limited.settings.UseMagnet = true;
    limited.magnets.Out[415] = 5;
    limited.engine.Move(0, limited.settings.KeyStep());
    // The magnet would take the out-point to 415, but c starts at 410, so the rule cuts it to 407.
    // The search is not repeated after that.
    EXPECT_EQ(limited.Spans()[1].second, 407);
    EXPECT_EQ(limited.magnetCount, 1);
}

TEST(Move, StepTurnedToZeroOrInvalidCallChangesNothing) {
    MoveRig rig(4);
    rig.settings.UseMagnet = true;
    // Half of a step of 1 rounds to 0, so the search window begins on the in-point itself.
    rig.magnets.In[300] = 5;  // a step of 1 finds the magnet under the in-point itself
    rig.engine.Move(1, 1);
    EXPECT_EQ(rig.Spans(), (SpanList{{100, 200}, {300, 400}, {500, 600}}));
    EXPECT_TRUE(rig.views.repaints.empty());
    EXPECT_FALSE(rig.doc.SubsDirty);

    // A focus before the first or after the last subtitle, or a style other than 0 and 1, is
    // rejected before the magnet search. The search counts calls even when magnets are off, so a
    // count of zero proves it.
    for (const auto& [focus, style] : {std::pair{-1, 1}, {3, 1}, {1, 2}}) {
        MoveRig other(4, {{100, 200}, {300, 400}, {500, 600}}, focus);
        other.engine.Move(style, 50);
        EXPECT_EQ(other.Spans(), (SpanList{{100, 200}, {300, 400}, {500, 600}}));
        EXPECT_EQ(other.magnetCount, 0);
    }
}

}  // namespace
}  // namespace tle::test
