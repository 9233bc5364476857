// Preconditions and time division of joining and splitting, on an SRT document in memory.
#include <gtest/gtest.h>

#include "timing_rig.h"

namespace tle::test {
namespace {

using Span = std::pair<Centis, Centis>;

// Checks when a join or split is allowed and how a split shares out the time, with file access
// replaced by counters for saves and loads. Each case builds a fresh rig, sets the spans before
// the texts, places focus and play cursor, and calls the engine once. A refused operation must
// leave the subtitles as they were and save nothing; a successful one saves exactly once.
struct JoinRig : TimingRig {
    // Setting 2 corresponds to a minimum length M of 50 points, on which the limits in the split
    // tests rest.
    JoinRig() { settings.MinTimePosition = 2; }
    void FocusOn(int i, int64_t playPoint = -1) {
        timeline.CursorSub = i;
        // A negative playPoint stands for the subtitle's own in-point; other values are points,
        // ten position units each.
        place.PlayPos = 10 * (playPoint >= 0 ? playPoint : doc.Subs[static_cast<size_t>(i)].TimeIn);
    }
};

TEST(Joint, Preconditions) {
    // The gap runs from the first out-point at 200, so an in-point of 700 is exactly 500 away and
    // still joins. Shift lifts that limit and also joins the texts without a break. The byte limit
    // counts the two texts alone: 1000 + 24 passes although the inserted break adds two more
    // bytes.
    const struct {
        Centis secondIn;
        int focus;
        bool shift;
        int64_t playPoint;
        size_t prevBytes, curBytes;
        bool joined;
    } cases[] = {
        {700, 1, false, -1, 2, 2, true},     {701, 1, false, -1, 2, 2, false},  // 500 and 501 points apart
        {701, 1, true, -1, 2, 2, true},      {700, 0, false, -1, 2, 2, false},  // nothing before the first
        {700, 1, false, 500, 2, 2, false},  // the play cursor between subtitles
        {700, 1, false, -1, 1000, 24, true}, {700, 1, false, -1, 1000, 25, false},  // 1024 / 1025 bytes
    };
    for (const auto& c : cases) {
        JoinRig rig;
        rig.SetSubs({{100, 200}, {c.secondIn, c.secondIn + 100}});
        rig.doc.Subs[0].Dialogue = std::string(c.prevBytes, 'a');
        rig.doc.Subs[1].Dialogue = std::string(c.curBytes, 'b');
        rig.place.ShiftHeld = c.shift;
        rig.FocusOn(c.focus, c.playPoint);
        rig.engine.Joint(c.focus);
        EXPECT_EQ(rig.doc.Subs.size(), c.joined ? 1u : 2u)
            << c.secondIn << " " << c.focus << " " << c.curBytes;
        EXPECT_EQ(rig.files.saves, c.joined ? 1 : 0);
        if (c.joined) {
            EXPECT_EQ(rig.doc.Subs[0].Dialogue,
                      std::string(c.prevBytes, 'a') + (c.shift ? "" : "\\N") + std::string(c.curBytes, 'b'));
            EXPECT_EQ(rig.Spans()[0], (Span{100, c.secondIn + 100}));
            // A successful join reads the file back once after saving it.
            EXPECT_EQ(rig.files.loads, std::vector<int>{0});
        }
    }
}

TEST(Joint, AssNeedsSingleLineSubtitles) {
    JoinRig rig;
    rig.doc.SubFormat = kAss;
    rig.SetSubs({{100, 200}, {300, 400}});
    // The index range 1 to 2 makes this subtitle span two lines of the layer. Its gap is only 100
    // points, so the refusal comes from the line count and not from the distance.
    rig.doc.Subs[1].IndexBegin = 1;
    rig.doc.Subs[1].IndexEnd = 2;
    rig.FocusOn(1);
    rig.engine.Joint(1);
    EXPECT_EQ(rig.doc.Subs.size(), 2u);
    EXPECT_EQ(rig.files.saves, 0);
}

TEST(Shear, DividesTheTimeInProportion) {
    // The first part gets the share of time that its text has: 3 of 9 characters of 300 points is
    // 100. Both parts keep at least M: 2 of 201 characters would give about 10 points and is
    // raised to 50, while 198 of 200 would give 990 and is cut to 946, leaving 950 to 1000 for the
    // second.
    const struct {
        Span span;
        std::string text;
        Span first, second;
        std::string parts;  // the two texts, joined: the space at the cut belongs to neither
    } cases[] = {
        {{1000, 1240}, "Hello, world", {1000, 1120}, {1124, 1240}, "Hello,world"},
        {{0, 300}, "你好。今天天气很好", {0, 100}, {104, 300}, "你好。今天天气很好"},
        {{0, 1000}, "a, " + std::string(198, 'b'), {0, 50}, {54, 1000}, "a," + std::string(198, 'b')},  // M
        {{0, 1000}, std::string(197, 'b') + ". a", {0, 946}, {950, 1000}, std::string(197, 'b') + ".a"},
    };
    for (const auto& c : cases) {
        JoinRig rig;
        rig.SetSubs({c.span, {5000, 5100}});
        rig.doc.Subs[0].Dialogue = c.text;
        rig.FocusOn(0);
        rig.engine.Shear(0);
        ASSERT_EQ(rig.doc.Subs.size(), 3u) << c.text;
        EXPECT_EQ(rig.Spans()[0], c.first) << c.text;
        EXPECT_EQ(rig.Spans()[1], c.second) << c.text;
        EXPECT_EQ(rig.doc.Subs[0].Dialogue + rig.doc.Subs[1].Dialogue, c.parts);
        // The new subtitle is inserted before the following one, whose times must not change.
        EXPECT_EQ(rig.Spans()[2], (Span{5000, 5100}));
        EXPECT_EQ(rig.files.saves, 1);
    }
}

TEST(Shear, LeavesAloneWhatCannotBeSplit) {
    const struct {
        Span span;
        std::string text;
        int64_t playPoint;
        std::string after;
    } cases[] = {
        {{1000, 1159}, "Hello, world", -1, "Hello, world"},    // shorter than 2M + 60
        {{1000, 1160}, "abc", -1, "abc"},                      // fewer than 4 bytes
        {{1000, 1240}, "Hello, world", 1300, "Hello, world"},  // not under the play cursor
        {{1000, 1240}, "\\N\\N  ", -1, "\\N\\N  "},            // nothing left once cleaned
    };
    for (const auto& c : cases) {
        JoinRig rig;
        rig.SetSubs({c.span});
        rig.doc.Subs[0].Dialogue = c.text;
        rig.FocusOn(0, c.playPoint);
        rig.engine.Shear(0);
        EXPECT_EQ(rig.doc.Subs.size(), 1u) << c.text;
        // The text of a refused split stays exactly as it was, including breaks and spaces that
        // cleaning would have removed.
        EXPECT_EQ(rig.doc.Subs[0].Dialogue, c.after);
        EXPECT_EQ(rig.files.saves, 0);
    }
    JoinRig rig;  // at 160 points it splits; leading breaks and spaces are cleaned off first
    rig.SetSubs({{1000, 1160}});
    rig.doc.Subs[0].Dialogue = "\\N  Hello, world";
    rig.FocusOn(0);
    rig.engine.Shear(0);
    ASSERT_EQ(rig.doc.Subs.size(), 2u);
    EXPECT_EQ(rig.doc.Subs[0].Dialogue, "Hello,");
}

TEST(Shear, FailedWriteKeepsTheSplitInMemory) {
    JoinRig rig;
    rig.files.saveOk = false;
    rig.SetSubs({{1000, 1240}});
    rig.doc.Subs[0].Dialogue = "Hello, world";
    rig.FocusOn(0);
    rig.engine.Shear(0);
    EXPECT_EQ(rig.doc.Subs.size(), 2u);
    // The split exists only in memory now, so the document must remain marked as unsaved. Reading
    // the file back would bring the undivided subtitle in again, hence no load.
    EXPECT_TRUE(rig.doc.SubsDirty);
    EXPECT_TRUE(rig.files.loads.empty());
    EXPECT_TRUE(rig.MapIsFresh());
}

}  // namespace
}  // namespace tle::test
