/*
 * Checks how cursor and subtitles give three spans, the previous, the current and the next, and
 * how playback keeps to them. ComputePlayRegions is called directly on the rig's state, while
 * RefreshEdge, CheckEdge and PlaybackStep go through the rig's control and share its cursor, modes
 * and regions. An edge is checked against the regions stored by the last refresh, so the refresh
 * comes first. Subtitles are in centiseconds, cursor and regions in milliseconds.
 */
#include "playback/play_regions.h"

#include <gtest/gtest.h>

#include "playback/playback_rig.h"

namespace tle {
namespace {

using test::PlaybackRig;

// Three subtitles: 1-3 s, 5-9 s (long for 1.5 s heads and tails), 10-12 s.
struct RegionsFixture : ::testing::Test {
    RegionsFixture() : rig(2000) {
        rig.timing.SetSubs({{100, 300}, {500, 900}, {1000, 1200}});
        rig.timing.timeline.SubsInMedia = 3;
    }
    RegionInput Input(int64_t playPos, double rate = 1, bool headTail = false) {
        RegionInput in;
        in.Subs = rig.timing.doc.Subs;
        in.WavSelect = rig.timing.timeline.WavSelect;
        in.SubsInMedia = rig.timing.timeline.SubsInMedia;
        in.SubCurr = 2;
        in.PlayPos = playPos;
        in.PlayRate = rate;
        in.HeadTailOnly = headTail;
        in.HeadTailLength = 1500;
        return in;
    }
    PlaybackRig rig;
};

PlayRegions R(int64_t ps, int64_t pe, int64_t cs, int64_t ce, int64_t ns, int64_t ne) {
    return {ps, pe, cs, ce, ns, ne};
}

TEST_F(RegionsFixture, WholeSpansAndHeadTailPiecesAroundTheCursor) {
    struct Case {
        const char* what;
        int64_t playPos;
        double rate;
        bool headTail;
        int subsInMedia;
        PlayRegions want;
    };
    // A missing neighbour repeats the current span: at 2000 nothing comes before, so 1000-3000
    // stands twice. With pieces of 1500 the 4 s span splits into 5000-6500 and 7500-9000, but the
    // 2 s span is shorter than two pieces and plays whole. Beside a split span it still gives only
    // its nearer piece, 1500-3000.
    const Case cases[] = {
        {"inside the first span", 2000, 1, false, 3, R(1000, 3000, 1000, 3000, 5000, 9000)},
        {"gap, forward: the span ahead", 4000, 1, false, 3, R(1000, 3000, 5000, 9000, 10000, 12000)},
        {"gap, backwards: the span behind", 4000, -1, false, 3, R(1000, 3000, 1000, 3000, 5000, 9000)},
        {"past the last subtitle", 15000, 1, false, 3, R(5000, 9000, 10000, 12000, 10000, 12000)},
        {"head of a long span", 5500, 1, true, 3, R(1500, 3000, 5000, 6500, 7500, 9000)},
        {"tail of a long span", 8000, 1, true, 3, R(5000, 6500, 7500, 9000, 10000, 11500)},
        {"tail of the last span in the media", 8000, 1, true, 2, R(5000, 6500, 7500, 9000, 7500, 9000)},
        {"head-tail, gap forward", 4000, 1, true, 3, R(1500, 3000, 5000, 6500, 7500, 9000)},
        {"head-tail, gap backwards", 9500, -1, true, 3, R(5000, 6500, 7500, 9000, 10000, 11500)},
        {"head-tail, short span plays whole", 2000, 1, true, 3, R(1000, 3000, 1000, 3000, 5000, 9000)},
    };
    for (const Case& c : cases) {
        rig.timing.timeline.SubsInMedia = c.subsInMedia;
        const auto got = ComputePlayRegions(Input(c.playPos, c.rate, c.headTail));
        ASSERT_TRUE(got.has_value()) << c.what;
        EXPECT_EQ(*got, c.want) << c.what;
    }
}

TEST_F(RegionsFixture, NothingChangesWithoutSubtitlesInTheWave) {
    rig.timing.timeline.WavSelect.resize(50);  // the wave ends before the first in-point
    EXPECT_FALSE(ComputePlayRegions(Input(200)).has_value());
    EXPECT_TRUE(DefaultRegionsApply(rig.timing.doc.Subs, rig.timing.timeline.WavSelect));
    rig.timing.doc.Subs.clear();
    EXPECT_FALSE(ComputePlayRegions(Input(200)).has_value());
}

TEST(DefaultRegions, AStretchAroundTheCursorInsideTheWave) {
    // The current stretch reaches 250 ms either side of the cursor; the others start 5 s before
    // and after it and last 500 ms. From 1000 the previous start, -4000, is held at 0; from 18000
    // the next, 23000, is held at the wave's end and becomes empty.
    EXPECT_EQ(DefaultPlayRegions(1000, 20000), R(0, 500, 750, 1250, 6000, 6500));
    EXPECT_EQ(DefaultPlayRegions(18000, 20000), R(13000, 13500, 17750, 18250, 20000, 20000));
    // Each step of the setting adds half a second: (2 + 1) * 500 gives 1500.
    EXPECT_EQ(HeadTailLength(0), 500);
    EXPECT_EQ(HeadTailLength(2), 1500);
    EXPECT_EQ(HeadTailLength(5), 3000);
}

TEST_F(RegionsFixture, CheckEdgeKeepsPlaybackInsideTheRegionsOfEachMode) {
    struct Case {
        const char* what;
        PlayModes modes;
        double rate;
        int64_t regionsAt;  // PlayPos when the regions were computed
        int64_t position;
        int64_t wantPos;
        int64_t wantCurStart;
    };
    const PlayModes none;
    // The flags are dialogue only, heads and tails, and loop, in that order; looping keeps
    // dialogue on.
    const PlayModes dialog{true, false, false};
    const PlayModes loop{true, false, true};
    // In dialogue and loop modes an edge counts as crossed once the cursor is on it: forward at
    // 9000 goes to 10000, or to 5000 in a loop.
    const Case cases[] = {
        {"no mode, between the neighbours: nothing", none, 1, 2000, 4000, 4000, 1000},
        {"no mode, past the next start: regions follow", none, 1, 2000, 5500, 5500, 5000},
        {"no mode, backwards before the previous end", none, -1, 6000, 2500, 2500, 1000},
        {"dialogue, gap before a span: to its in-point", dialog, 1, 4000, 4000, 5000, 5000},
        {"dialogue, at the out-point: to the next span", dialog, 1, 6000, 9000, 10000, 10000},
        {"dialogue, backwards past the out-point", dialog, -1, 6000, 9500, 9000, 5000},
        {"dialogue, backwards at the in-point", dialog, -1, 6000, 5000, 3000, 1000},
        {"loop, forward end: back to the start", loop, 1, 6000, 9000, 5000, 5000},
        {"loop, backward start: back to the end", loop, -1, 6000, 5000, 9000, 5000},
    };
    for (const Case& c : cases) {
        // Modes and rate are set before the refresh because the regions depend on them: in the gap
        // at 4000, forward takes 5000-9000 and backwards 1000-3000.
        rig.playback.Modes = c.modes;
        rig.playback.PlayRate = c.rate;
        rig.PlayPos() = c.regionsAt;
        rig.control.RefreshEdge();
        rig.PlayPos() = c.position;
        rig.control.CheckEdge(c.position);
        EXPECT_EQ(rig.PlayPos(), c.wantPos) << c.what;
        EXPECT_EQ(rig.playback.Regions.CurStart, c.wantCurStart) << c.what;
    }
}

TEST_F(RegionsFixture, HeadAndTailPlaysTheHeadThenTheTailThenTheNextSpan) {
    rig.playback.Modes = {true, true, false};
    rig.PlayPos() = 5000;
    rig.sound.SetPositionMs(5000);
    rig.control.RefreshEdge();
    std::vector<int64_t> heard;
    // 200 ticks of 20 ms make 4 s: 1.5 s of head, 1.5 s of tail and about 1 s of the next span,
    // which puts the last position past 10000.
    for (int tick = 0; tick < 200; ++tick) {
        rig.clock.Advance(20);
        rig.control.PlaybackStep(true);
        heard.push_back(rig.PlayPos());
    }
    // Never the middle of the 4 s span: 6.5 s jumps to 7.5 s, 9 s to the next span at 10 s.
    for (const int64_t p : heard) {
        // A tick may notice an edge only after passing it, so 60 ms, three ticks, are let through.
        EXPECT_FALSE(p > 6560 && p < 7500) << p;
        EXPECT_FALSE(p > 9060 && p < 10000) << p;
    }
    // The sound itself must be moved, exactly to the start of the piece, and not the cursor alone.
    EXPECT_NE(std::find(rig.sound.placed.begin(), rig.sound.placed.end(), 7500), rig.sound.placed.end());
    EXPECT_NE(std::find(rig.sound.placed.begin(), rig.sound.placed.end(), 10000), rig.sound.placed.end());
    EXPECT_GT(heard.back(), 10000);
}

}  // namespace
}  // namespace tle
