// Every way a point is set or moved follows the picture's cuts after the magnets have had their say.
#include <gtest/gtest.h>

#include "timing_rig.h"

namespace tle::test {
namespace {

using Span = std::pair<Centis, Centis>;
using SpanList = std::vector<Span>;

// 25 frames a second, M = 50, rule 4; focus on [1000, 1200] between [300, 400] and [5000, 5100].
struct ShotRig : TimingRig {
    explicit ShotRig(std::vector<int64_t> shotsMs,
                     SpanList spans = {{300, 400}, {1000, 1200}, {5000, 5100}}) {
        settings.MinTimePosition = 2;
        magnets.Shots = {40.0, std::move(shotsMs)};
        SetSubs(spans);
        timeline.CursorSub = doc.SubCurr = 1;
    }
    Span Focus() const { return Spans()[1]; }
};

TEST(ShotSnapping, StepwiseMovesSnapTowardsACutAndCanLeaveIt) {
    const struct {
        const char* what;
        std::vector<int64_t> shots;
        Span focus;
        int style, step;
        Span want;
    } cases[] = {
        // A cut at 12.4 s: out-points stop two frames before it, at 12.32 s.
        {"longer, into the zone before the cut", {12400}, {1000, 1200}, 0, 20, {1000, 1232}},
        {"longer, past the cut but in its zone", {12400}, {1000, 1230}, 0, 20, {1000, 1232}},
        {"longer again leaves it", {12400}, {1000, 1232}, 0, 20, {1000, 1252}},
        {"shorter, onto the cut", {12400}, {1000, 1260}, 0, -20, {1000, 1232}},
        {"shorter, the cut lies behind", {12400}, {1000, 1236}, 0, -20, {1000, 1232}},
        {"shorter again leaves it", {12400}, {1000, 1232}, 0, -20, {1000, 1212}},
        {"a cut out of reach", {13000}, {1000, 1200}, 0, 20, {1000, 1220}},
        // Whole moves snap the in-point onto the cut's first frame; the length stays.
        {"later onto a cut", {10400}, {1000, 1200}, 1, 20, {1040, 1240}},
        {"earlier onto a cut", {9640}, {1000, 1200}, 1, -20, {964, 1164}},
        {"earlier, leaving a cut", {10000}, {1000, 1200}, 1, -20, {980, 1180}},
        // The rule of conflicts still has the last word: the next subtitle begins at 12.1 s.
        {"the neighbour limits it", {12400}, {1000, 1180}, 0, 20, {1000, 1207}},
    };
    for (const auto& c : cases) {
        ShotRig rig(c.shots, {{300, 400}, c.focus, {5000, 5100}});
        if (std::string(c.what) == "the neighbour limits it")
            rig.SetSubs({{300, 400}, c.focus, {1210, 1300}});
        rig.engine.Move(c.style, c.step);
        EXPECT_EQ(rig.Focus(), c.want) << c.what;
        EXPECT_TRUE(rig.MapIsFresh()) << c.what;
    }
}

TEST(ShotSnapping, MagnetsDecideFirstThenTheCut) {
    ShotRig rig({12400});
    rig.settings.UseMagnet = true;
    rig.magnets.Out[1215] = 5;
    rig.engine.Move(0, 20);
    EXPECT_EQ(rig.Focus(), (Span{1000, 1232}));  // the magnet put it at 12.15 s, the cut then at 12.32 s

    ShotRig far({14000});
    far.settings.UseMagnet = true;
    far.magnets.Out[1215] = 5;
    far.engine.Move(0, 20);
    EXPECT_EQ(far.Focus(), (Span{1000, 1215}));

    ShotRig off({12400});
    off.settings.Shots.SnapToShots = false;
    off.engine.Move(0, 20);
    EXPECT_EQ(off.Focus(), (Span{1000, 1220}));

    ShotRig aligned({});
    aligned.settings.Shots.AlignToFrames = true;
    aligned.engine.Move(0, 21);
    EXPECT_EQ(aligned.Focus(), (Span{1000, 1224}));  // 12.21 s shows frame 306 last: out at 12.24 s
    // Steps of one point, as a slow drag makes them, go a frame at a time either way.
    aligned.engine.Move(0, 1);
    EXPECT_EQ(aligned.Focus(), (Span{1000, 1228}));
    aligned.engine.Move(0, -1);
    EXPECT_EQ(aligned.Focus(), (Span{1000, 1224}));
    aligned.engine.Move(1, -1);
    EXPECT_EQ(aligned.Focus(), (Span{996, 1220}));
}

TEST(ShotSnapping, CutsAtTheCursorAndShift) {
    const struct {
        const char* what;
        bool in, shift;
        int64_t at;
        Span want;
    } cases[] = {
        {"in-point near a cut", true, false, 1030, {1040, 1200}},
        {"in-point with Shift", true, true, 1030, {1030, 1200}},
        {"out-point near a cut", false, false, 1250, {1000, 1232}},
        {"out-point with Shift", false, true, 1250, {1000, 1250}},
        {"an out-point cut before the in-point moves the in-point", false, false, 950, {964, 1200}},
    };
    for (const auto& c : cases) {
        ShotRig rig({9640, 10400, 12400});
        rig.place.ShiftHeld = c.shift;
        if (c.in)
            rig.engine.CutInAt(c.at);
        else
            rig.engine.CutOutAt(c.at);
        EXPECT_EQ(rig.Focus(), c.want) << c.what;
    }
    // Trimming the in-point to a cut never leaves it shorter than the minimum.
    ShotRig shortRig({11700}, {{300, 400}, {1000, 1200}, {5000, 5100}});
    shortRig.engine.CutInAt(1160);
    EXPECT_EQ(shortRig.Focus(), (Span{1150, 1200}));
}

TEST(ShotSnapping, AlignmentAndPlaceMovesFollowCuts) {
    ShotRig rig({10200, 12400}, {{300, 400}, {1000, 1230}, {5000, 5100}});
    rig.settings.AutoAdjPosition = 1;
    std::vector<uint8_t> in(rig.magnets.In.size(), 0);
    in[1012] = 5;
    EXPECT_TRUE(rig.engine.AlignToMagnets(in));
    // The magnet run at 10.12 s moves it to 10.16 s; the cut at 10.2 s then takes the in-point and
    // the cut at 12.4 s the shifted out-point.
    EXPECT_EQ(rig.Focus(), (Span{1020, 1232}));

    ShotRig place({6200}, {{100, 200}, {1000, 1100}});
    place.engine.MoveToHere(600);
    EXPECT_EQ(place.Spans()[1].first, 620);
}

}  // namespace
}  // namespace tle::test
