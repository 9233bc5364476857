/*
 * Checks how a subtitle's in-point or out-point is moved onto a cut in the picture or onto the
 * start of a frame. Frame lengths and cut times are in milliseconds, while points are in
 * centiseconds, so a cut at 10000 is point 1000. The first test pins the conversions between
 * points and frames; the two tables then feed single points through SnapToShotChanges, first for
 * cuts alone and then with frame alignment switched on. A point that may not move is expected back
 * unchanged.
 */
#include "timing/shot_changes.h"

#include <gtest/gtest.h>

namespace tle::test {
namespace {

// 25 frames a second: frame K begins at 40K ms, so centisecond 4K is frame K's first moment.
const ShotChanges kFilm{40.0, {10000, 20000}};

TEST(ShotChanges, FramesAndTheirBoundaryPoints) {
    EXPECT_EQ(FirstFrameShown(0, 40.0), 0);
    EXPECT_EQ(FirstFrameShown(4, 40.0), 1);  // on a frame's start: that frame shows
    // 50 ms falls inside frame 1, which began at 40 ms, so the first frame to begin at or after it
    // is frame 2, at 80 ms.
    EXPECT_EQ(FirstFrameShown(5, 40.0), 2);
    EXPECT_EQ(FrameBoundaryPoint(1, 40.0), 4);
    EXPECT_EQ(FrameBoundaryPoint(0, 40.0), 0);
    // Frames before the film's start are held at point 0, so no negative time comes out.
    EXPECT_EQ(FrameBoundaryPoint(-3, 40.0), 0);
    // FrameAt takes milliseconds, unlike FirstFrameShown, which takes centiseconds: 10000 / 40 =
    // 250.
    EXPECT_EQ(FrameAt(10000, 40.0), 250);
    EXPECT_EQ(FrameAt(10019, 40.0), 250);
    // 23.976 frames a second: frame 24 begins at 1001 ms, frame 1 at 41.7 ms.
    const double ntsc = 1001.0 / 24.0;
    // 100.1 centiseconds must round down: from 1000 ms the next frame to begin is 24, but from
    // 1010 ms it would be 25, and the round trip below would fail.
    EXPECT_EQ(FrameBoundaryPoint(24, ntsc), 100);
    EXPECT_EQ(FrameBoundaryPoint(1, ntsc), 4);
    EXPECT_EQ(FrameAt(1001, ntsc), 24);
    EXPECT_EQ(FrameAt(42, ntsc), 1);
    // Every boundary point names its own frame again, so aligning twice changes nothing.
    for (double frameMs : {40.0, ntsc, 1000.0 / 30.0, 20.0, 1001.0 / 60.0})
        for (int64_t frame = 0; frame < 3000; ++frame)
            ASSERT_EQ(FirstFrameShown(FrameBoundaryPoint(frame, frameMs), frameMs), frame) << frameMs;
}

// The minimum length stops a snap that shortens a subtitle below it, but not one that lengthens
// it: out 980 with in 960 may go to 992, although 32 is still under 50.
TEST(ShotChanges, PointsSnapWithinTheZone) {
    ShotSnapSettings off;
    off.SnapToShots = false;
    ShotSnapSettings narrow;
    narrow.ZoneFrames = 3;
    ShotSnapSettings noGap;
    // With no gap an out-point lands on the cut itself, 1000; the usual two frames, 80 ms, put it
    // at 992.
    noGap.OutGapFrames = 0;
    const ShotSnapSettings usual;
    const ShotChanges close{40.0, {10000, 10400}};
    const ShotChanges still{40.0, {}};
    // A frame length of 0 stands for no picture; the cut at 10 s lies within reach of 980, yet the
    // point must stay.
    const ShotChanges noPicture{0.0, {10000}};
    using E = SubtitleEnd;
    const struct {
        const char* what;
        const ShotChanges& film;
        const ShotSnapSettings& settings;
        // In order: which end, its point, the subtitle's other end (-1 for none), the minimum
        // length, and whether Shift is held.
        PointToPlace place;
        Centis want;
    } cases[] = {
        // The zone is 12 frames, 480 ms, either side of the cut at 10 s (centisecond 1000).
        {"in before the cut", kFilm, usual, {E::In, 980}, 1000},
        {"in after the cut", kFilm, usual, {E::In, 1040}, 1000},
        {"in at the zone's edge", kFilm, usual, {E::In, 952}, 1000},
        {"in just outside before", kFilm, usual, {E::In, 951}, 951},
        {"in just outside after", kFilm, usual, {E::In, 1049}, 1049},
        {"in, narrow zone", kFilm, narrow, {E::In, 990}, 1000},
        {"in, narrow zone, outside", kFilm, narrow, {E::In, 980}, 980},
        {"in with Shift", kFilm, usual, {E::In, 980, -1, 0, true}, 980},
        {"in, snapping off", kFilm, off, {E::In, 980}, 980},
        {"in, still film", still, usual, {E::In, 980}, 980},
        {"in, no picture", noPicture, usual, {E::In, 980}, 980},
        {"in moving earlier grows the subtitle", kFilm, usual, {E::In, 1040, 1070, 50}, 1000},
        {"in would leave it too short", kFilm, usual, {E::In, 980, 1040, 50}, 980},
        {"in leaves it just long enough", kFilm, usual, {E::In, 980, 1050, 50}, 1000},
        // Out-points land two frames before the cut: frame 248 begins at 9920 ms.
        {"out before the cut, drawn later", kFilm, usual, {E::Out, 960, 800, 50}, 992},
        {"out in the gap, drawn earlier", kFilm, usual, {E::Out, 996, 800, 50}, 992},
        {"out on the cut", kFilm, usual, {E::Out, 1000, 800, 50}, 992},
        {"out after the cut, drawn back", kFilm, usual, {E::Out, 1040, 800, 50}, 992},
        {"out after, minimum forbids", kFilm, usual, {E::Out, 1030, 960, 50}, 1030},
        {"out after, minimum just allows", kFilm, usual, {E::Out, 1030, 942, 50}, 992},
        {"out before, already too short, grows", kFilm, usual, {E::Out, 980, 960, 50}, 992},
        {"out outside before", kFilm, usual, {E::Out, 951, 800, 50}, 951},
        {"out outside after", kFilm, usual, {E::Out, 1049, 800, 50}, 1049},
        {"out without a gap ends on the cut", kFilm, noGap, {E::Out, 990, 800, 50}, 1000},
        {"out with Shift", kFilm, usual, {E::Out, 1040, 800, 50, true}, 1040},
        // Two cuts 10 frames apart: the nearer decides, unless the minimum forbids it.
        {"out between two cuts, nearer later", close, usual, {E::Out, 1030, 800, 50}, 1032},
        {"out between two cuts, nearer earlier", close, usual, {E::Out, 1010, 800, 50}, 992},
        {"in between two cuts", close, usual, {E::In, 1030}, 1040},
        {"out, nearer cut too short, other one", close, usual, {E::Out, 1030, 970, 50}, 1032},
        {"in, nearer cut too short, other one", close, usual, {E::In, 1030, 1085, 50}, 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SnapToShotChanges(c.film, c.settings, c.place), c.want) << c.what;
}

// Alignment moves a point later, to the next frame start, unless it is on one already. Shift holds
// off the cuts but not the alignment, so 981 still becomes 984. The minimum length binds here too:
// 1001 would go to 1004, leaving 46 of the required 49 before 1050, so it stays.
TEST(ShotChanges, AlignToFramesKeepsTheFramesShown) {
    ShotSnapSettings align;
    align.AlignToFrames = true;
    // Copied after AlignToFrames is set, so it differs from align in the cuts alone.
    ShotSnapSettings alignOnly = align;
    alignOnly.SnapToShots = false;
    // 240 frames of 1001/24 ms make exactly 10010 ms, so this cut falls on a frame start, at point
    // 1001.
    const ShotChanges ntsc{1001.0 / 24.0, {10010}};
    using E = SubtitleEnd;
    const struct {
        const char* what;
        const ShotChanges& film;
        const ShotSnapSettings& settings;
        PointToPlace place;
        Centis want;
    } cases[] = {
        {"inside a frame: to its last centisecond", kFilm, align, {E::In, 1234}, 1236},
        {"on a frame's start: stays", kFilm, align, {E::In, 1236}, 1236},
        {"out-points likewise", kFilm, align, {E::Out, 1233, 1000, 50}, 1236},
        {"a cut still wins", kFilm, align, {E::In, 980}, 1000},
        {"aligned with snapping off", kFilm, alignOnly, {E::In, 980}, 980},
        {"aligned with snapping off, inside", kFilm, alignOnly, {E::In, 981}, 984},
        {"aligned with Shift", kFilm, align, {E::In, 981, -1, 0, true}, 984},
        {"23.976: 1.3 s shows frame 32 first", ntsc, alignOnly, {E::In, 130}, 133},
        {"23.976: the cut at frame 240", ntsc, align, {E::In, 990}, 1001},
        {"not when it makes it too short", kFilm, alignOnly, {E::In, 1001, 1050, 49}, 1001},
        {"at the film's start", kFilm, alignOnly, {E::In, 0}, 0},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the row's label tells which one
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(SnapToShotChanges(c.film, c.settings, c.place), c.want) << c.what;
}

}  // namespace
}  // namespace tle::test
