#include "timing/magnet_search.h"

#include <gtest/gtest.h>

#include "timing/batch_tools.h"
#include "timing_rig.h"

namespace tle::test {
namespace {

TEST(NearestDiv, HalvesGoToEven) {
    const struct {
        int64_t num, den, want;
    } cases[] = {{3, 2, 2},    {5, 2, 2}, {-17, 2, -8}, {-85, 10, -8},
                 {-15, 5, -3}, {7, 2, 4}, {-7, 2, -4},  {1, 2, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(NearestDiv(c.num, c.den), c.want) << c.num << "/" << c.den;
}

TEST(MagnetSearch, OffReturnsInputButStillCounts) {
    TimingRig rig;
    rig.magnets.In[1010] = rig.magnets.Out[1010] = 9;
    MagnetSearch& s = rig.engine.Search();
    EXPECT_EQ(s.AiSeachBegin(1000, 20), 20);
    EXPECT_EQ(s.AiSeachEnd(1000, 20), 20);
    EXPECT_EQ(s.AiSeachBeginAt(1000, 20), 1000);
    EXPECT_EQ(s.AiSeachEndAt(1000, 20), 1000);
    EXPECT_EQ(rig.magnetCount, 4);
    // The alignment's search ignores the switch.
    EXPECT_EQ(s.AiSeachMax(1000, 20), 1014);
    EXPECT_EQ(rig.magnetCount, 5);
}

// One magnet at POINT + AT: the stepwise searches find it exactly when it lies in their window.
TEST(MagnetSearch, StepWindows) {
    const struct {
        bool begin;
        int k, divisor, step, at, want;
    } cases[] = {
        // in-point forward: near = nearest(step / 2), far = 2 x max(step, S)
        {true, 3, 1, 3, 1, 3},
        {true, 3, 1, 3, 2, 2},
        {true, 3, 1, 5, 2, 2},  // 2.5 rounds to 2
        {true, 3, 1, 3, 40, 40},
        {true, 3, 1, 3, 41, 3},
        {true, 3, 1, 30, 60, 60},
        // in-point backward: near = nearest(0.6 step), far = nearest(1.7 min(step, -(5K+5)))
        {true, 0, 1, -5, -8, -8},
        {true, 0, 1, -5, -9, -5},
        {true, 0, 1, -5, -3, -3},
        {true, 0, 1, -5, -2, -5},
        {true, 3, 2, -10, -34, -34},  // fine steps still reach 1.7 x 20 back
        {true, 3, 1, 0, -34, -34},    // step 0 counts as backward
        // out-point forward: near = max(nearest(step / 2), 5 div divisor), far = max(S, 2 step)
        {false, 3, 1, 10, 4, 10},
        {false, 3, 1, 10, 5, 5},
        {false, 3, 1, 10, 20, 20},
        {false, 3, 1, 10, 21, 10},
        {false, 3, 2, 2, 1, 2},
        {false, 3, 2, 2, 2, 2},
        {false, 3, 2, 2, 10, 10},
        {false, 3, 2, 2, 11, 2},
        // out-point backward: near = min(nearest(step / 2), -5 div divisor), far = min(-S, 2 step)
        {false, 3, 1, -10, -4, -10},
        {false, 3, 1, -10, -5, -5},
        {false, 3, 1, -10, -20, -20},
        {false, 3, 1, -30, -60, -60},
        {false, 3, 1, -30, -61, -30},
    };
    for (const auto& c : cases) {
        TimingRig rig;
        rig.settings.UseMagnet = true;
        rig.settings.KeyStepPosition = c.k;
        rig.settings.StepDivisor = c.divisor;
        auto& strengths = c.begin ? rig.magnets.In : rig.magnets.Out;
        strengths[static_cast<size_t>(1000 + c.at)] = 7;
        MagnetSearch& s = rig.engine.Search();
        const int got = c.begin ? s.AiSeachBegin(1000, c.step) : s.AiSeachEnd(1000, c.step);
        EXPECT_EQ(got, c.want) << (c.begin ? "begin" : "end") << " step " << c.step << " magnet at " << c.at;
    }
}

TEST(MagnetSearch, StepTiesAndStrength) {
    TimingRig rig;
    rig.settings.UseMagnet = true;
    rig.magnets.In[1012] = rig.magnets.In[1030] = 5;
    rig.magnets.Out[1012] = rig.magnets.Out[1030] = 5;
    MagnetSearch& s = rig.engine.Search();
    EXPECT_EQ(s.AiSeachBegin(1000, 20), 12);  // equal in-magnets: the nearer
    EXPECT_EQ(s.AiSeachEnd(1000, 20), 30);    // equal out-magnets: the farther
    rig.magnets.In[1035] = 6;
    EXPECT_EQ(s.AiSeachBegin(1000, 20), 35);  // the strongest, however far
}

TEST(MagnetSearch, WindowsStayInsideTheArrays) {
    TimingRig rig(1000);
    rig.settings.UseMagnet = true;
    rig.magnets.In[0] = 4;
    rig.magnets.Out.back() = 4;
    const int64_t last = static_cast<int64_t>(rig.magnets.Out.size()) - 1;
    MagnetSearch& s = rig.engine.Search();
    EXPECT_EQ(s.AiSeachBegin(10, -20), -10);
    EXPECT_EQ(s.AiSeachEnd(last - 5, 20), 5);
    EXPECT_EQ(s.AiSeachBeginAt(3, 20), 0);
    EXPECT_EQ(s.AiSeachEndAt(last - 3, 20), last);
}

TEST(MagnetSearch, DirectSearchTies) {
    TimingRig rig;
    rig.settings.UseMagnet = true;
    rig.magnets.In[997] = rig.magnets.In[1003] = 5;
    rig.magnets.Out[997] = rig.magnets.Out[1003] = 5;
    MagnetSearch& s = rig.engine.Search();
    EXPECT_EQ(s.AiSeachBeginAt(1000, 10), 997);  // in-points lean earlier
    EXPECT_EQ(s.AiSeachEndAt(1000, 10), 1003);   // out-points lean later
    EXPECT_EQ(s.AiSeachBeginAt(1000, 2), 1000);  // nothing within reach
    rig.magnets.In[1001] = 4;
    EXPECT_EQ(s.AiSeachBeginAt(1000, 10), 997);  // stronger beats nearer
}

TEST(MagnetSearch, DirectSearchStopsAtAnotherSubtitle) {
    TimingRig rig;
    rig.settings.UseMagnet = true;
    rig.SetSubs({{500, 1000}, {1001, 1200}});
    rig.doc.SubCurr = 0;
    rig.magnets.In[995] = 9;
    rig.magnets.Out[995] = 9;
    MagnetSearch& s = rig.engine.Search();
    // Point + 1 belongs to subtitle 1: the search ends before looking left.
    EXPECT_EQ(s.AiSeachBeginAt(1000, 10), 1000);
    EXPECT_EQ(s.AiSeachEndAt(1000, 10), 1000);
    // Its own subtitle's points do not stop it.
    EXPECT_EQ(s.AiSeachBeginAt(990, 10), 995);
    rig.doc.SubCurr = 1;
    rig.magnets.Out[1005] = 2;
    EXPECT_EQ(s.AiSeachEndAt(1003, 10), 1005);  // the stronger 995 lies beyond subtitle 0's edge
}

TEST(MagnetSearch, AiSeachMaxLandsJustAfterTheRunStart) {
    const struct {
        std::vector<std::pair<int, int>> magnets;  // point, strength
        int64_t point;
        int range;
        int64_t want;
    } cases[] = {
        {{}, 1000, 20, 1005},
        {{{1010, 3}, {1011, 8}, {1012, 8}, {1013, 2}}, 1000, 20, 1014},
        {{{990, 6}, {1012, 6}}, 1000, 20, 994},  // equal strength: the nearer one (left)
        {{{995, 6}, {1005, 6}}, 1000, 20, 999},  // equal distance: the left one
        {{{1021, 9}}, 1000, 20, 1005},           // out of range
        {{{0, 4}, {1, 4}, {2, 4}}, 5, 10, 5},    // the run starts at 0: the walk stops there
    };
    for (const auto& c : cases) {
        TimingRig rig;
        for (auto [p, v] : c.magnets)
            rig.magnets.In[static_cast<size_t>(p)] = static_cast<uint8_t>(v);
        EXPECT_EQ(rig.engine.Search().AiSeachMax(c.point, c.range), c.want) << c.point;
    }
}

// Precise magnets: each run's peak is a boundary, and a point snaps to the nearest one; strength
// decides only between boundaries at comparable distances. The literal search on the same magnets
// for comparison.
TEST(PreciseSearch, TheNearestBoundaryWins) {
    using Runs = std::vector<std::pair<int64_t, std::vector<uint8_t>>>;
    const struct {
        const char* name;
        Runs runs;
        int64_t click;
        int64_t precise, literalIn, literalOut;  // AiSeachBeginAt and AiSeachEndAt over 20 points
    } cases[] = {
        {"a click on a boundary stays beside a stronger one",
         {{1000, {4}}, {1003, {9}}},
         1000,
         1000,
         1003,
         1003},
        // A point placed next to a boundary is already on it: it keeps the place it was given.
        {"a click a point off a boundary keeps its place",
         {{1001, {4}}, {1003, {9}}},
         1000,
         1000,
         1003,
         1003},
        {"two points off it goes onto it", {{1002, {6}}}, 1000, 1002, 1002, 1002},
        {"the nearer beats the stronger", {{1006, {4}}, {1015, {9}}}, 1004, 1006, 1015, 1015},
        {"at comparable distances the stronger", {{996, {9}}, {1003, {4}}}, 1001, 996, 996, 996},
        {"only a run's peak is a boundary", {{1005, {3, 5, 8, 6, 4}}}, 1010, 1007, 1007, 1007},
        {"a plateau's first point", {{990, {3, 6, 6, 6, 3}}}, 995, 991, 991, 993},
        {"nothing within reach", {{1030, {9}}}, 1000, 1000, 1000, 1000},
    };
    for (const auto& c : cases) {
        for (const bool precise : {true, false}) {
            TimingRig rig;
            rig.settings.UseMagnet = true;
            rig.magnets.Precise = precise;
            for (const auto& [at, values] : c.runs)
                for (size_t k = 0; k < values.size(); ++k)
                    rig.magnets.In[size_t(at) + k] = rig.magnets.Out[size_t(at) + k] = values[k];
            MagnetSearch& s = rig.engine.Search();
            const char* mode = precise ? " precise" : " literal";
            EXPECT_EQ(s.AiSeachBeginAt(c.click, 20), precise ? c.precise : c.literalIn) << c.name << mode;
            EXPECT_EQ(s.AiSeachEndAt(c.click, 20), precise ? c.precise : c.literalOut) << c.name << mode;
        }
    }
}

TEST(PreciseSearch, TiesStepsAlignmentAndTolerances) {
    TimingRig rig;
    rig.settings.UseMagnet = true;
    rig.magnets.Precise = true;
    MagnetSearch& s = rig.engine.Search();
    rig.magnets.In[995] = rig.magnets.In[1005] = 5;
    rig.magnets.Out[995] = rig.magnets.Out[1005] = 5;
    EXPECT_EQ(s.AiSeachBeginAt(1000, 10), 995);  // in-points lean earlier
    EXPECT_EQ(s.AiSeachEndAt(1000, 10), 1005);   // out-points lean later
    // A step lands on the boundary nearest to where it would land, inside the literal window.
    rig.magnets.In.assign(rig.magnets.In.size(), 0);
    rig.magnets.In[1018] = 4;
    rig.magnets.In[1036] = 9;
    EXPECT_EQ(s.AiSeachBegin(1000, 20), 18);
    EXPECT_EQ(s.AiSeachBegin(1000, 3), 18);   // the window reaches 40 points; 18 is nearest to 3
    EXPECT_EQ(s.AiSeachBegin(1000, 19), 18);  // a step landing a point off a boundary goes onto it
    // The alignment goes to the nearest onset, and an in-point with none near stays.
    EXPECT_EQ(s.AiSeachMax(1030, 20), 1036);
    EXPECT_EQ(s.AiSeachMax(1070, 20), 1070);
    EXPECT_EQ(s.AiSeachMax(1035, 20), 1035);  // a point off the onset: already on it
    // The tolerance is the distance to that onset, at any distance; the literal one looks at every
    // third distance only.
    const std::vector<TSub> subs = {TSub{0, 0, 1016, 1100, "", false}};
    EXPECT_EQ(ComputeTolerances(subs, rig.magnets.In, 100, 232, true)[0].Toler, 2);
    EXPECT_EQ(ComputeTolerances(subs, rig.magnets.In, 100, 232, false)[0].Toler, 0);
    // A point off the onset the alignment would leave it where it is: no distance to show.
    const std::vector<TSub> onIt = {TSub{0, 0, 1017, 1100, "", false}};
    EXPECT_EQ(ComputeTolerances(onIt, rig.magnets.In, 100, 232, true)[0].Toler, 0);
}

TEST(PreciseSearch, StopsAtAnotherSubtitleAsTheLiteralOne) {
    TimingRig rig;
    rig.settings.UseMagnet = true;
    rig.magnets.Precise = true;
    rig.SetSubs({{500, 1000}, {1001, 1200}});
    rig.doc.SubCurr = 0;
    rig.magnets.In[998] = rig.magnets.Out[998] = 9;
    MagnetSearch& s = rig.engine.Search();
    EXPECT_EQ(s.AiSeachBeginAt(1000, 10), 1000);  // point + 1 is subtitle 1's: nothing is looked at
    EXPECT_EQ(s.AiSeachEndAt(990, 10), 998);
    rig.doc.SubCurr = 1;
    EXPECT_EQ(s.AiSeachEndAt(1003, 10), 1003);  // 998 lies beyond subtitle 0's edge
}

}  // namespace
}  // namespace tle::test
