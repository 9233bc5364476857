#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/settings.h"

namespace tle {

class Clock;
class UserDialogs;

inline constexpr int kTipCount = 72;
inline constexpr int kTipsMaxPosition = kTipCount - 1;
// The tip shown for an up-down position is tip (kTipsMaxPosition - position).
const std::array<std::string_view, kTipCount>& TipTexts();

// How long a text stays: 300 ms per character, at least one second.
int TipDisplayMs(std::string_view text);

// "Take a break" with the work statistics, lines separated by carriage returns.
std::string ReminderMessage(const WorkTotals& totals);

// What the tips bar shows and how its timer runs; the window applies it.
struct TipsBar {
    int Position = 0;               // of UpDownTips, 0..kTipsMaxPosition
    std::string Text = "（提示）";  // of StaticTextTips
    bool TimerEnabled = true;       // Timer4Remind
    int IntervalMs = 250;
    int64_t DueAtMs = 0;  // when the timer fires next
    int RemindTicks = 0;  // ticks since the program started
};

// What the tick needs from the rest of the window.
struct RemindContext {
    int AppState = 0;
    bool PanelTipsVisible = true;
    bool ProgressBarVisible = false;  // the analysis uses the tips line for its own messages
    bool WaveDragging = false;
    bool BackgroundDown = false;
    WorkTotals Stats{};
};

struct RemindTickResult {
    bool Ran = false;            // false: the timer was not due, stopped, or a reminder is open
    bool ReminderShown = false;  //
    bool ShowBars = false;       // show PanelTips and PanelMainState again (home screen)
    // The tick also clears the keyboard's repaint latch; the caller does that whenever Ran is set.
};

// The rotating tips and the rest reminder, driven by one timer. The window's timer calls
// RunIfDue (or Timer4RemindTimer directly); the pointer handlers pause and resume it.
class TipsReminder {
public:
    TipsReminder(TipsBar& bar, const Clock& clock, UserDialogs& dialogs);

    // The timer starts 250 ms after the window is made.
    void Start();
    // Runs the tick when its time has come and the timer is running.
    RemindTickResult RunIfDue(const RemindContext& context);
    RemindTickResult Timer4RemindTimer(const RemindContext& context);

    // Shows the tip of the current position and times it; nothing while the progress bar is shown.
    void TipsUpdate(bool progressBarVisible);
    // The up-down arrows moved to POSITION (up: the previous tip, down: the next).
    void UpDownTipsMouseUp(int position, bool progressBarVisible);
    // While the pointer rests on the tip or its arrows, the tip stays and the reminder's count pauses.
    void TipsMouseEnter();
    void TipsMouseLeave();

private:
    void SetInterval(int ms);

    TipsBar& m_bar;
    const Clock& m_clock;
    UserDialogs& m_dialogs;
    bool m_reminderOpen = false;
};

}  // namespace tle
