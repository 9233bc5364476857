// The auto-timing's doubtful lines: which still count, and the way Y and Shift+Y go through them.
#include "timing/unsure_marks.h"

#include <gtest/gtest.h>

namespace tle {
namespace {

std::vector<TSub> Lines(const std::vector<std::pair<Centis, Centis>>& spans) {
    std::vector<TSub> subs;
    for (const auto& [in, out] : spans) {
        TSub s;
        s.TimeIn = in;
        s.TimeOut = out;
        subs.push_back(s);
    }
    return subs;
}

TEST(UnsureMarks, AMarkHoldsWhileItsLineKeepsItsTimes) {
    std::vector<TSub> subs = Lines({{100, 200}, {300, 400}, {500, 600}, {700, 800}});
    const std::vector<UnsureMark> marks = MarksFor(subs, {1, 3, 9});  // 9: no such line
    ASSERT_EQ(marks.size(), subs.size());
    EXPECT_EQ(CountUnsure(subs, marks), 2u);
    EXPECT_FALSE(StillUnsure(subs, marks, 0));
    EXPECT_TRUE(StillUnsure(subs, marks, 1));
    EXPECT_FALSE(StillUnsure(subs, marks, 4)) << "past the end";
    subs[1].TimeOut = 410;  // its out-point set by hand
    EXPECT_FALSE(StillUnsure(subs, marks, 1));
    EXPECT_EQ(CountUnsure(subs, marks), 1u);
    subs.push_back(subs.back());  // a line more: the marks belong to other lines
    EXPECT_EQ(CountUnsure(subs, marks), 0u);
    EXPECT_EQ(NextUnsure(subs, marks, 0, false), -1);
}

TEST(UnsureMarks, NextAndPreviousGoRoundAtTheEnds) {
    const std::vector<TSub> subs = Lines({{100, 200}, {300, 400}, {500, 600}, {700, 800}, {900, 950}});
    const std::vector<UnsureMark> marks = MarksFor(subs, {1, 3, 4});
    struct Case {
        Centis at;
        bool backwards;
        int expected;
    };
    const Case cases[] = {
        {0, false, 1},    {300, false, 3},  // from a line's own in-point: on to the next
        {350, false, 3},  {900, false, 1},  // past the last: round to the first
        {2000, false, 1}, {900, true, 3},
        {700, true, 1},   {300, true, 4},  // before the first: round to the last
        {50, true, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextUnsure(subs, marks, c.at, c.backwards), c.expected)
            << c.at << (c.backwards ? " back" : "");
    const std::vector<UnsureMark> one = MarksFor(subs, {2});
    EXPECT_EQ(NextUnsure(subs, one, 500, false), 2) << "the only one, from itself";
    EXPECT_EQ(NextUnsure(subs, MarksFor(subs, {}), 0, false), -1);
}

}  // namespace
}  // namespace tle
