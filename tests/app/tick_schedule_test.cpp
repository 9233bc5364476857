// The one tick: each step at its own interval, in a fixed order, and an editor driven by it alone.
#include "app/tick_schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fakes.h"

namespace tle::test {
namespace {

// The steps a run of ticks every millisecond from START to END took, as "ms:step" in order.
std::vector<std::string> StepsRun(TickSchedule& schedule, int64_t start, int64_t end) {
    std::vector<std::string> ran;
    for (int64_t now = start; now <= end; ++now) {
        for (const TickStep step : kTickOrder) {
            if (schedule.TakeDue(step, now))
                ran.push_back(std::to_string(now) + ":" + std::to_string(int(step)));
        }
    }
    return ran;
}

TEST(TickSchedule, EachStepAtItsOwnIntervalAndInOrderWhenDueTogether) {
    TimerSet timers;
    timers.Timer2GetMouseXY = {true, 20};
    timers.Timer4ShowWav = {true, 10};
    timers.Timer4SaveFile = {true, 40};
    timers.Timer4VideoSeek = {true, 100};
    TickSchedule schedule;
    schedule.Apply(timers, 0);
    EXPECT_EQ(schedule.NextInMs(0), 10);
    const auto ran = StepsRun(schedule, 0, 40);
    EXPECT_EQ(ran, (std::vector<std::string>{"10:2", "20:0", "20:2", "30:2", "40:0", "40:2", "40:3"}));
    const auto later = StepsRun(schedule, 41, 100);  // the pointer, the picture and the display at 100
    EXPECT_EQ(std::vector<std::string>(later.end() - 3, later.end()),
              (std::vector<std::string>{"100:0", "100:1", "100:2"}));
    EXPECT_EQ(StepsRun(schedule, 101, 200).front(), "110:2");
}

TEST(TickSchedule, StartingOrANewIntervalBeginsAPeriodAndStoppingRests) {
    TimerSet timers;
    timers.Timer4Remind = {true, 250};
    TickSchedule schedule;
    schedule.Apply(timers, 1000);
    EXPECT_FALSE(schedule.TakeDue(TickStep::kReminder, 1249));
    timers.Timer4Remind.IntervalMs = 3000;  // a tip sets the next interval
    schedule.Apply(timers, 1100);
    EXPECT_FALSE(schedule.TakeDue(TickStep::kReminder, 1350));
    EXPECT_EQ(schedule.NextInMs(1100), 3000);
    EXPECT_TRUE(schedule.TakeDue(TickStep::kReminder, 4100));
    timers.Timer4Remind.Enabled = false;
    schedule.Apply(timers, 4200);
    EXPECT_EQ(schedule.NextInMs(4200), std::nullopt);
    EXPECT_FALSE(schedule.TakeDue(TickStep::kReminder, 99999));
    timers.Timer4Remind.Enabled = true;  // the same interval again: a new period from now
    schedule.Apply(timers, 100000);
    EXPECT_FALSE(schedule.TakeDue(TickStep::kReminder, 102999));
    EXPECT_TRUE(schedule.TakeDue(TickStep::kReminder, 103000));
}

TEST(TickSchedule, ALateTickRunsAStepOnceAndKeepsItsPeriodAfterwards) {
    TimerSet timers;
    timers.Timer4ShowWav = {true, 10};
    TickSchedule schedule;
    schedule.Apply(timers, 0);
    EXPECT_TRUE(schedule.TakeDue(TickStep::kDisplay, 55));  // the window was busy for a while
    EXPECT_FALSE(schedule.TakeDue(TickStep::kDisplay, 55));
    EXPECT_EQ(schedule.NextInMs(55), 10);
    EXPECT_TRUE(schedule.TakeDue(TickStep::kDisplay, 65));
}

// The editor run by nothing but its tick, as the window runs it: the display step puts the subtitle
// at the play cursor in focus, and an edit there reaches the file through the autosave step.
TEST(EditorTick, TheTickAloneShowsTheFocusAndSavesTheEdit) {
    EditorFixture f;
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    f.editor->FormLayoutFor(Client(1280, 800));
    PointerSample at;
    at.InClient = true;
    at.X = 640;
    at.Y = 100;
    const auto runFor = [&](int64_t ms) {
        const int64_t end = f.clock.now + ms;
        while (f.clock.now < end) {
            const std::optional<int64_t> next = f.editor->NextTickInMs();
            ASSERT_TRUE(next.has_value());
            f.clock.Advance(std::max<int64_t>(*next, 1));
            f.editor->Tick(at);
        }
    };
    runFor(200);
    f.editor->Session().Place.PlayPos = 6000;
    f.Line().CursorSub = -1;
    runFor(30);
    ASSERT_EQ(f.Line().CursorSub, 0) << "the display step found the subtitle at the play cursor";
    const Centis was = f.Doc().Subs[0].TimeIn;
    EXPECT_TRUE(f.editor->ApplicationEvents1Message({'J', {}}));
    const Centis now = f.Doc().Subs[0].TimeIn;
    ASSERT_NE(now, was);
    runFor(f.editor->Timers().Timer4SaveFile.IntervalMs + 20);
    EXPECT_FALSE(f.Doc().SubsDirty);
    EXPECT_NE(ReadBytes(f.dir.File("film.ass")).find("Dialogue: 0," + IntToTimeAssStr(now)),
              std::string::npos);
}

}  // namespace
}  // namespace tle::test
