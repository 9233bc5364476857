/*
 * Checks the rotating tips and the periodic rest reminder against a clock that moves only when a
 * test moves it. A TipsReminder keeps its visible state in a TipsBar: text, position, interval,
 * due time and tick count. RunIfDue runs a tick once the clock has reached DueAtMs, unless the
 * pointer rests on the tip; Timer4RemindTimer, called directly, does not wait for the due time.
 * Tests of timing therefore use the first, and tests of the reminder count or the home bars the
 * second.
 */
#include "assist/tips.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "support/fake_clock.h"
#include "support/fake_dialogs.h"

namespace tle {
namespace {

using test::FakeClock;
using test::FakeDialogs;

std::string Tip(int k) {
    return std::string(TipTexts()[static_cast<size_t>(k)]);
}

struct Fixture {
    FakeClock clock;
    FakeDialogs dialogs;
    TipsBar bar;
    // Declared after bar, clock and dialogs, because members are built in declaration order and
    // the reminder takes all three.
    TipsReminder tips{bar, clock, dialogs};
    RemindContext context;

    // Lets the clock run until the timer fires once.
    RemindTickResult NextTick() {
        // Jumps exactly to the due time; std::max keeps the clock from going back when that time
        // has already passed.
        clock.now = std::max(clock.now, bar.DueAtMs);
        return tips.RunIfDue(context);
    }
};

TEST(Tips, TextsAndTheirTimes) {
    const auto& tips = TipTexts();
    EXPECT_EQ(tips[0], "回到主页：Esc键 、点击工具栏空文档图标");
    EXPECT_EQ(tips[43], "规整窗口尺寸： ` (Esc的下面)");
    EXPECT_EQ(tips[39], "          设置：F8           ");
    EXPECT_EQ(tips[70], "　　　　　　　世界运转　程序运转　　　　　　　");
    EXPECT_EQ(tips[71], "撤销：Ctrl+Z 、重做：Ctrl+Y 、Ctrl+Shift+Z");  // the newest tip comes last
    EXPECT_NE(tips[65].find("说明"), std::string_view::npos);           // points to the help document
    EXPECT_EQ(std::set<std::string_view>(tips.begin(), tips.end()).size(), tips.size());

    // The times fit 300 ms a character, as in 17 * 300 = 5100, with a floor of 1000 ms: "abc"
    // would come to 900 but gets 1000.
    struct Case {
        std::string text;
        int ms;
    } cases[] = {
        {Tip(2), 5100},   // 17 characters
        {Tip(70), 6900},  // 23 characters, full-width spaces count once each
        {Tip(39), 7800},  // the padding counts
        {"abc", 1000},   {"", 1000}, {"abcd", 1200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TipDisplayMs(c.text), c.ms) << c.text;
}

// Positions count down while tips count up: tip k stands at position 71 - k, so tip 0 is at 71 and
// tip 71 at 0, after which tip 0 returns.
TEST(Tips, RotateOneAfterAnotherEachForItsTime) {
    Fixture f;
    f.tips.Start();
    EXPECT_EQ(f.bar.Text, "（提示）");
    f.clock.Advance(249);
    EXPECT_FALSE(f.tips.RunIfDue(f.context).Ran);

    f.clock.Advance(1);
    ASSERT_TRUE(f.tips.RunIfDue(f.context).Ran);  // first tick 250 ms after the start
    EXPECT_EQ(f.bar.Position, 71);
    EXPECT_EQ(f.bar.Text, Tip(0));
    EXPECT_EQ(f.bar.IntervalMs, TipDisplayMs(Tip(0)));

    f.clock.Advance(f.bar.IntervalMs - 1);
    EXPECT_FALSE(f.tips.RunIfDue(f.context).Ran);
    f.clock.Advance(1);
    ASSERT_TRUE(f.tips.RunIfDue(f.context).Ran);
    EXPECT_EQ(f.bar.Text, Tip(1));

    for (int k = 2; k <= 70; ++k)
        f.NextTick();
    EXPECT_EQ(f.bar.Text, Tip(70));
    EXPECT_EQ(f.bar.Position, 1);
    f.NextTick();
    EXPECT_EQ(f.bar.Text, Tip(71));  // undo and redo, after the closing line
    EXPECT_EQ(f.bar.Position, 0);
    f.NextTick();
    EXPECT_EQ(f.bar.Text, Tip(0));  // and round again
    // 72 different tips and tip 0 a second time make 73 ticks.
    EXPECT_EQ(f.bar.RemindTicks, 73);
}

TEST(Tips, ArrowsShowTheChosenTipAndRestartItsTime) {
    Fixture f;
    f.tips.Start();
    f.NextTick();
    f.NextTick();  // tip 1, position 70
    f.clock.Advance(1000);
    // The argument is the new position, not a step: 71 selects tip 71 - 71 = 0.
    f.tips.UpDownTipsMouseUp(71, false);  // up: the previous tip
    EXPECT_EQ(f.bar.Text, Tip(0));
    // Counted from the click, so the 1000 ms already spent on tip 1 are not carried over.
    EXPECT_EQ(f.bar.DueAtMs, f.clock.now + TipDisplayMs(Tip(0)));
    f.tips.UpDownTipsMouseUp(0, false);
    EXPECT_EQ(f.bar.Text, Tip(71));
    f.tips.UpDownTipsMouseUp(99, false);  // beyond the range: the last position
    EXPECT_EQ(f.bar.Position, 71);
}

TEST(Tips, PointerOnTheTipPausesTipsAndTheReminderCount) {
    Fixture f;
    f.tips.Start();
    f.NextTick();
    const std::string shown = f.bar.Text;
    f.tips.TipsMouseEnter();
    // An hour is far past the due time, so the pointer alone can be what holds the tick back.
    f.clock.Advance(60 * 60 * 1000);
    EXPECT_FALSE(f.tips.RunIfDue(f.context).Ran);
    EXPECT_EQ(f.bar.Text, shown);
    EXPECT_EQ(f.bar.RemindTicks, 1);

    f.tips.TipsMouseLeave();  // the tip gets its whole time again
    f.clock.Advance(f.bar.IntervalMs - 1);
    EXPECT_FALSE(f.tips.RunIfDue(f.context).Ran);
    f.clock.Advance(1);
    EXPECT_TRUE(f.tips.RunIfDue(f.context).Ran);
    EXPECT_EQ(f.bar.RemindTicks, 2);
}

TEST(Tips, ReminderComesEvery400TicksFromTick800UnlessADragIsUnderWay) {
    Fixture f;
    f.context.Stats = {1, 22, 333, 4444, 55555};
    std::vector<int> shownAt;
    // Reminders would fall on ticks 800, 1200, 1600 and 2000. The two that meet a drag are
    // dropped, not postponed: tick 1201, with the drag over, shows nothing.
    for (int tick = 1; tick <= 2000; ++tick) {
        f.context.WaveDragging = tick == 1200;
        f.context.BackgroundDown = tick == 1600;
        if (f.tips.Timer4RemindTimer(f.context).ReminderShown) shownAt.push_back(tick);
    }
    EXPECT_EQ(shownAt, (std::vector<int>{800, 2000}));
    ASSERT_EQ(f.dialogs.messages.size(), 2u);
    EXPECT_EQ(f.dialogs.messages[0],
              "\r\r　　你已经工作很长时间了，请休息一下。\r\r　　工作量统计：\r"
              "　　　　　　　　按键：1\r　　　　　　　　点击：22\r　　　　　　　　滚轮：333\r"
              "　　　　　　　　拖拽：4444\r　　　　　　　　磁石：55555\r\r");
}

// A window timer keeps firing while the modal reminder is open; those ticks must do nothing.
class ReentrantDialogs final : public UserDialogs {
public:
    void ShowError(const std::string&) override {}
    void ShowMessage(const std::string&) override {
        ++shown;
        if (whileOpen) whileOpen();
    }
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
    std::function<void()> whileOpen;
    int shown = 0;
};

TEST(Tips, NoTickRunsWhileTheReminderIsOpen) {
    FakeClock clock;
    ReentrantDialogs dialogs;
    TipsBar bar;
    bar.RemindTicks = 799;
    TipsReminder tips(bar, clock, dialogs);
    RemindContext context;
    RemindTickResult inner;
    dialogs.whileOpen = [&] {
        clock.Advance(10 * 60 * 1000);  // the user reads for ten minutes
        // Runs inside ShowMessage, while the outer tick has not yet returned.
        inner = tips.Timer4RemindTimer(context);
    };
    const RemindTickResult outer = tips.Timer4RemindTimer(context);
    EXPECT_TRUE(outer.ReminderShown);
    EXPECT_FALSE(inner.Ran);
    EXPECT_EQ(dialogs.shown, 1);
    // 799 + 1: the inner call was not counted.
    EXPECT_EQ(bar.RemindTicks, 800);
    EXPECT_EQ(bar.DueAtMs, clock.now + bar.IntervalMs);  // the next tip gets its whole time
}

TEST(Tips, ProgressBarKeepsTheTextButThePositionAdvances) {
    Fixture f;
    f.tips.Start();
    f.NextTick();
    const std::string shown = f.bar.Text;
    const int interval = f.bar.IntervalMs;
    f.context.ProgressBarVisible = true;
    f.NextTick();
    EXPECT_EQ(f.bar.Text, shown);
    // 71 - 1 = 70: this tick's tip is passed over unseen, and the old interval stays along with
    // the old text.
    EXPECT_EQ(f.bar.Position, 70);
    EXPECT_EQ(f.bar.IntervalMs, interval);
    EXPECT_EQ(f.bar.DueAtMs, f.clock.now + interval);
}

TEST(Tips, HomeScreenGetsItsBarsBack) {
    struct Case {
        int appState;
        bool tipsVisible;
        bool showBars;
    } cases[] = {{0, false, true}, {1, false, true}, {1, true, false}, {5, false, false}, {7, false, false}};
    // Among these cases, states 0 and 1 with the tips panel hidden ask for the bars; a visible
    // panel in state 1, or states 5 and 7, do not.
    for (const auto& c : cases) {
        Fixture f;
        f.context.AppState = c.appState;
        f.context.PanelTipsVisible = c.tipsVisible;
        EXPECT_EQ(f.tips.Timer4RemindTimer(f.context).ShowBars, c.showBars) << c.appState;
    }
}

}  // namespace
}  // namespace tle
