/*
 * Feeds hand-built subtitle lists to the reading-speed and quality checks and compares the
 * problems returned, then runs the engine's repair on a rig document and compares where the points
 * land. Subtitle times are centiseconds, cuts and the frame length are milliseconds, gaps and
 * distances to a cut are frames, so a 40 ms frame is 4 cs. In the repair tests Lines places the
 * subtitles, Fix changes and records them, and only then are spans, leftovers and undo checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "timing/edit_history.h"
#include "timing/quality_check.h"
#include "timing/reading_speed.h"
#include "timing/timing_rig.h"

namespace tle {
namespace {

// Letters and digits count; punctuation, spaces, notes, break escapes and tags do not. A lone
// less-than sign opens no tag: l'homme gives 6 and the two digits 2, so 8. Kana and Hangul count
// as CJK too.
TEST(ReadingSpeed, CountsTheCharactersAViewerReads) {
    const struct {
        const char* text;
        int count;
        int cjk;
        bool mostlyCjk;
    } cases[] = {
        {"", 0, 0, false},
        {"Hello, world!", 10, 0, false},
        {"l'homme — 3 < 4?", 8, 0, false},
        {"你好，世界。", 4, 4, true},
        {"「はい」、ハングル한글", 8, 8, true},
        {"OK 你好吗", 5, 3, true},    // three of five letters CJK
        {"Hello 你好", 7, 2, false},  // two of seven
        {"{\\i1}Hi{\\i0} there", 7, 0, false},
        {"{\\pos(10,20)}你好", 2, 2, true},
        {"one\\Ntwo\\nthree\\hfour", 15, 0, false},
        {"<i>Yes</i> <font color=\"#fff\">no</font>", 5, 0, false},
        {"♪ la la ♪", 4, 0, false},
        {"  \\N  ", 0, 0, false},
        {"\xff\xfe", 0, 0, false},  // odd bytes are not letters
    };
    for (const auto& c : cases) {
        const ReadCharacters n = CountReadCharacters(c.text);
        EXPECT_EQ(n.Count, c.count) << c.text;
        EXPECT_EQ(n.Cjk, c.cjk) << c.text;
        EXPECT_EQ(n.MostlyCjk(), c.mostlyCjk) << c.text;
    }
}

// Speed is counted characters per second: Hello there has 10 in 50 cs, so 20. The second limit, 9,
// holds for mostly CJK text and the first, 17, for the rest, empty text included.
TEST(ReadingSpeed, IsHeldToTheLimitOfItsScript) {
    const ReadingSpeedLimits limits{17, 9};
    const struct {
        const char* text;
        Centis in, out;
        double cps;
        int limit;
        bool over;
    } cases[] = {
        {"Hello there", 0, 50, 20.0, 17, true},
        {"abcdefghijklmnopq", 100, 200, 17.0, 17, false},  // at the limit is fine
        {"你好世界", 0, 50, 8.0, 9, false},
        {"你好世界你好世界你好", 0, 100, 10.0, 9, true},
        {"", 0, 10, 0.0, 17, false},
        {"a", 100, 100, 100.0, 17, true},  // no duration counts as one centisecond
    };
    for (const auto& c : cases) {
        TSub s;
        s.TimeIn = c.in;
        s.TimeOut = c.out;
        s.Dialogue = c.text;
        const ReadingSpeed r = ReadingSpeedOf(s, limits);
        EXPECT_DOUBLE_EQ(r.Cps, c.cps) << c.text;
        EXPECT_EQ(r.Limit, c.limit) << c.text;
        EXPECT_EQ(r.Over(), c.over) << c.text;
    }
}

std::vector<TSub> Subs(const std::vector<std::tuple<Centis, Centis, std::string>>& spans) {
    std::vector<TSub> subs;
    for (const auto& [in, out, text] : spans) {
        TSub s;
        s.TimeIn = in;
        s.TimeOut = out;
        s.Dialogue = text;
        subs.push_back(s);
    }
    return subs;
}

// 25 frames a second: a frame every 4 cs; one cut at frame 623 (24.92 s).
const ShotChanges kFilm{40.0, {24920}};

std::vector<Problem> Expected(double fastCps, int limit) {
    return {
        {1, ProblemKind::kReadingSpeed, fastCps, double(limit)},
        {2, ProblemKind::kTooShort, 0.5, 0.83},
        {3, ProblemKind::kTooLong, 8.0, 7.0},
        {4, ProblemKind::kGap, 1, 2},
        {6, ProblemKind::kShotChange, 2, 12, PointEnd::kIn, 24920},
    };
}

TEST(QualityCheck, FindsExactlyOneProblemOfEachKind) {
    const struct {
        const char* name;
        std::string plain, fast;
        double fastCps;
        int limit;
    } scripts[] = {
        {"Latin", "Fine", "This line has far too many words for one second", 38.0, 17},
        {"Chinese", "好的", "这一行字幕的字实在太多了根本来不及读完", 19.0, 9},
    };
    for (const auto& s : scripts) {
        // No line breaks more than one rule: the 0.5 s line has so little text that its speed
        // stays low, 4 / 0.5 = 8 for Fine. The fast line lasts exactly 1 s, so its speed equals
        // its character count, 38 or 19.
        const auto subs = Subs({{100, 300, s.plain},
                                {400, 500, s.fast},
                                {600, 650, s.plain},
                                {800, 1600, s.plain},
                                {1700, 2000, s.plain},
                                {2004, 2300, s.plain},    // one empty frame after the line before
                                {2500, 2800, s.plain}});  // two frames after the cut
        EXPECT_EQ(CheckSubtitles(subs, QualityLimits{}, kFilm), Expected(s.fastCps, s.limit)) << s.name;
    }
}

TEST(QualityCheck, LimitsAreInclusiveAndGiven) {
    QualityLimits limits;
    EXPECT_TRUE(CheckSubtitles(Subs({{0, 83, "a"}, {100, 800, "b"}, {808, 900, "c"}}), limits, {}).empty())
        << "0.83 s, 7 s and two empty frames are all fine";
    // The first line is 1 cs too short and the second 1 cs too long. That later end also costs a
    // frame: a point inside a frame counts as the next one, so 801 becomes 201 and 202 - 201 = 1.
    const auto found = CheckSubtitles(Subs({{0, 82, "a"}, {100, 801, "b"}, {808, 900, "c"}}), limits, {});
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].Kind, ProblemKind::kTooShort);
    EXPECT_EQ(found[1].Kind, ProblemKind::kTooLong);
    EXPECT_EQ(found[2].Kind, ProblemKind::kGap);
    EXPECT_EQ(found[2].Value, 1) << "801 shows frame 200; 808 starts at frame 202";

    // Under these limits both durations and the touching points at 82 pass. Speed remains: 5
    // characters in 0.82 s is about 6.1 against 5.
    limits.MinDuration = 50;
    limits.MaxDuration = 1000;
    limits.MinGapFrames = 0;
    limits.Cps = {5, 3};
    const auto mine = CheckSubtitles(Subs({{0, 82, "abcde"}, {82, 900, "c"}}), limits, {});
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].Kind, ProblemKind::kReadingSpeed);
    EXPECT_EQ(mine[0].Limit, 5);

    const auto overlap = CheckSubtitles(Subs({{0, 200, "a"}, {180, 400, "b"}}), QualityLimits{}, {});
    ASSERT_EQ(overlap.size(), 1u);
    EXPECT_EQ(overlap[0].Value, -5) << "an overlap of five frames";
}

// An in-point within 12 frames of a cut belongs on it, an out-point two frames before it. The
// value is the signed distance from that place: 2520 is frame 630, and 630 - 621 = 9. Points
// inside a frame round up, so 2450 is 613 and gives -8.
TEST(QualityCheck, PointsNearACutBelongOnItOrAGapBeforeIt) {
    // The cut at frame 623 begins at 2492 cs; two frames before it is 2484.
    const struct {
        Centis in, out;
        int problems;
        PointEnd end;
        double value;
    } cases[] = {
        {2492, 2800, 0, PointEnd::kIn, 0},    // on the cut
        {2300, 2484, 0, PointEnd::kOut, 0},   // ends two frames before it
        {2300, 2488, 1, PointEnd::kOut, 1},   // one frame before: a frame too late
        {2300, 2492, 1, PointEnd::kOut, 2},   // right on the cut
        {2300, 2450, 1, PointEnd::kOut, -8},  // ten and a half frames before: too early
        {2300, 2440, 0, PointEnd::kOut, 0},   // 13 frames before: outside the zone
        {2300, 2520, 1, PointEnd::kOut, 9},   // runs seven frames into the next shot
        {2492, 2520, 0, PointEnd::kOut, 0},   // begins with the shot: its end is its own
        {2440, 2800, 0, PointEnd::kIn, 0},    // 13 frames before the cut
        {2446, 2800, 1, PointEnd::kIn, -11},
        {2540, 2800, 1, PointEnd::kIn, 12},  // 12 frames after: still within the zone
        {2544, 2800, 0, PointEnd::kIn, 0},   // 13 frames after
    };
    for (const auto& c : cases) {
        const auto found = CheckSubtitles(Subs({{c.in, c.out, "x"}}), QualityLimits{}, kFilm);
        // Short rows bring other problems too, as 2492..2520 lasts only 0.28 s, so the shot
        // changes are picked out first.
        std::vector<Problem> shots;
        for (const Problem& p : found)
            if (p.Kind == ProblemKind::kShotChange) shots.push_back(p);
        ASSERT_EQ(static_cast<int>(shots.size()), c.problems) << c.in << ".." << c.out;
        if (c.problems == 0) continue;
        EXPECT_EQ(shots[0].End, c.end) << c.in << ".." << c.out;
        EXPECT_EQ(shots[0].Value, c.value) << c.in << ".." << c.out;
        EXPECT_EQ(shots[0].ShotMs, 24920);
    }
    EXPECT_TRUE(CheckSubtitles(Subs({{2300, 2488, "x"}}), QualityLimits{}, {40.0, {}}).empty())
        << "no cuts, no shot-change problems";
    // The place for an out-point moves back to 2492 - 3 * 4 = 2480, so 2484, right with two
    // frames, is now one frame late.
    QualityLimits three;
    three.ShotGapFrames = 3;
    EXPECT_TRUE(CheckSubtitles(Subs({{2300, 2480, "x"}}), three, kFilm).empty()) << "three frames before";
    EXPECT_EQ(CheckSubtitles(Subs({{2300, 2484, "x"}}), three, kFilm).size(), 1u);
}

// The two parked lines share the same times, so compared as neighbours they would overlap by their
// whole length.
TEST(QualityCheck, ParkedLinesAreNotChecked) {
    const auto found = CheckSubtitles(
        Subs({{100, 200, "a"}, {ParkingTime, ParkingTime + 100, "b"}, {ParkingTime, ParkingTime + 100, "c"}}),
        QualityLimits{}, {});
    EXPECT_TRUE(found.empty());
}

// The fix through the timing engine, on an in-memory document; the rig's MinDuration is 0.3 s.
struct FixRig : test::TimingRig {
    FixRig() : test::TimingRig(100000) {}
    // The history is reset after the lines are placed, so undo goes back to them and no further.
    void Lines(const std::vector<std::pair<Centis, Centis>>& spans) {
        SetSubs(spans);
        history.Reset();
    }
    // Records once, after the engine has made all its moves, so one undo takes back the whole
    // repair.
    FixReport Fix(const ShotChanges& shots = {}, QualityLimits limits = {}) {
        const FixReport r = engine.FixProblems(limits, shots);
        history.Record({0, true});
        return r;
    }
    EditHistory history{doc, timeline, place, engine, files, {SIZE_MAX, SIZE_MAX}};
};

// The line before gives way in whole frames: 302 counts as frame 76, two frames earlier is 74, and
// 74 * 4 = 296.
TEST(QualityFix, WidensGapsByTheOutPointAndTakesBackAsOneStep) {
    FixRig rig;
    rig.Lines({{100, 300}, {302, 500}, {504, 700}, {900, 1000}});
    const auto before = rig.Spans();
    const FixReport r = rig.Fix();
    EXPECT_EQ(r.Moved, 2);
    EXPECT_TRUE(r.Unfixed.empty());
    EXPECT_EQ(rig.Spans(),
              (std::vector<std::pair<Centis, Centis>>{{100, 296}, {302, 496}, {504, 700}, {900, 1000}}));
    EXPECT_TRUE(rig.MapIsFresh());
    EXPECT_EQ(rig.files.saves, 1) << "written at once, as the other batch tools";
    EXPECT_TRUE(CheckSubtitles(rig.doc.Subs, QualityLimits{}, {}).empty());
    ASSERT_TRUE(rig.history.Undo());
    EXPECT_EQ(rig.Spans(), before);
    EXPECT_FALSE(rig.history.Undo()) << "the whole fix was one step";
}

// Points 130 and 131 both count as frame 33, so the gap is 0. Pulling the out-point back to frame
// 31, 124 cs, would leave 24 cs. Laws 1 and 3 move the next line instead, to 137, the first
// centisecond that counts as frame 35.
TEST(QualityFix, TheConflictRuleDecidesWhetherTheNextLineGivesWay) {
    // The first line cannot lose six centiseconds without going below 0.3 s.
    for (int law = 0; law <= 4; ++law) {
        FixRig rig;
        rig.settings.Law = law;
        rig.Lines({{100, 130}, {131, 400}});
        QualityLimits limits;
        // With the default minimum of 0.83 s the 0.3 s line would be a problem of its own.
        limits.MinDuration = 30;
        const FixReport r = rig.Fix({}, limits);
        if (law == 1 || law == 3) {
            EXPECT_EQ(rig.Spans(), (std::vector<std::pair<Centis, Centis>>{{100, 130}, {137, 400}})) << law;
            EXPECT_TRUE(r.Unfixed.empty()) << law;
        } else {
            EXPECT_EQ(rig.Spans(), (std::vector<std::pair<Centis, Centis>>{{100, 130}, {131, 400}})) << law;
            ASSERT_EQ(r.Unfixed.size(), 1u) << law;
            EXPECT_EQ(r.Unfixed[0].Kind, ProblemKind::kGap);
            EXPECT_EQ(r.Unfixed[0].Index, 0);
            EXPECT_EQ(rig.files.saves, 0) << "nothing moved, nothing written";
        }
    }
}

TEST(QualityFix, LengthensShortLinesIntoFreeSpaceOnly) {
    FixRig rig;
    rig.Lines({{100, 150}, {1000, 1050}, {1060, 1450}, {1460, 1500}, {1510, 1800}});
    rig.doc.Subs.push_back({});
    rig.doc.Subs.back().TimeIn = ParkingTime;
    rig.doc.Subs.back().TimeOut = ParkingTime + 100;
    const FixReport r = rig.Fix();
    const auto spans = rig.Spans();
    EXPECT_EQ(spans[0], (std::pair<Centis, Centis>{100, 183})) << "after it";
    EXPECT_EQ(spans[1], (std::pair<Centis, Centis>{969, 1052})) << "after it as far as the gap, then before";
    // Squeezed between two lines: as long as the gaps allow, and still listed.
    EXPECT_EQ(spans[3], (std::pair<Centis, Centis>{1457, 1504}));
    ASSERT_EQ(r.Unfixed.size(), 1u);
    EXPECT_EQ(r.Unfixed[0].Index, 3);
    EXPECT_EQ(r.Unfixed[0].Kind, ProblemKind::kTooShort);
    EXPECT_EQ(spans[5].first, ParkingTime) << "parked lines stay";
    // Covers the four gaps between the five timed lines; the parked line at index 5 is left out.
    for (size_t i = 0; i + 1 < 5; ++i)
        EXPECT_GE(GapFrames(spans[i].second, spans[i + 1].first, 40.0), 2) << i;
}

// 2490 counts as frame 623 and goes back to 621, 2484 cs; 2500 is frame 625 and goes to 623, 2492
// cs. That leaves exactly the two empty frames the gap rule asks for.
TEST(QualityFix, PutsPointsOnCutsWhereTheRuleLetsThem) {
    for (int law : {0, 4}) {
        FixRig rig;
        rig.settings.Law = law;
        // The second line begins two frames after the cut; the first ends right on it.
        rig.Lines({{2000, 2490}, {2500, 2800}, {3000, 3300}});
        const FixReport r = rig.Fix(kFilm);
        if (law == 4) {
            EXPECT_EQ(rig.Spans()[0], (std::pair<Centis, Centis>{2000, 2484})) << "the out-point gives way";
            EXPECT_EQ(rig.Spans()[1], (std::pair<Centis, Centis>{2492, 2800}));
            EXPECT_TRUE(r.Unfixed.empty());
        } else {
            // The out-point still goes to its place two frames before the cut, which makes room.
            EXPECT_EQ(rig.Spans()[0], (std::pair<Centis, Centis>{2000, 2484}));
            EXPECT_EQ(rig.Spans()[1], (std::pair<Centis, Centis>{2492, 2800}));
        }
        EXPECT_TRUE(CheckSubtitles(rig.doc.Subs, QualityLimits{}, kFilm).empty()) << law;
    }
}

// Drawn back to 2484 the line would fall below the 80 cs set here, so it stays and is reported.
// Its in-point is 17 frames before the cut, outside the zone.
TEST(QualityFix, NeverMakesALineShorterThanTheMinimum) {
    FixRig rig;
    rig.settings.MinTimePosition = 5;  // 0.8 s
    // Ending 9 frames after the cut, 1.0 s long: drawn back it would last 0.62 s.
    rig.Lines({{2422, 2528}});
    const FixReport r = rig.Fix(kFilm);
    EXPECT_EQ(rig.Spans()[0], (std::pair<Centis, Centis>{2422, 2528}));
    ASSERT_EQ(r.Unfixed.size(), 1u);
    EXPECT_EQ(r.Unfixed[0].Kind, ProblemKind::kShotChange);
}

}  // namespace
}  // namespace tle
