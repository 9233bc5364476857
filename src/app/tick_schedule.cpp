/*
 * Keeps a due time for each step and works from the time the caller passes in, with no clock of
 * its own. Apply takes over the editor's timer settings, TakeDue answers for one step and moves
 * its due time on, and NextInMs tells how long the caller may wait.
 */
#include "app/tick_schedule.h"

#include <algorithm>

namespace tle {
namespace {

const TimerState& StateOf(const TimerSet& t, TickStep step) {
    switch (step) {
        case TickStep::kSetUp:
            return t.SetUp;
        case TickStep::kPointer:
            return t.Timer2GetMouseXY;
        case TickStep::kPicture:
            return t.Timer4VideoSeek;
        case TickStep::kDisplay:
            return t.Timer4ShowWav;
        case TickStep::kAutosave:
            return t.Timer4SaveFile;
        case TickStep::kReminder:
            return t.Timer4Remind;
        case TickStep::kClipProgress:
            break;
    }
    return t.Timer4CutVideo;
}

}  // namespace

void TickSchedule::Apply(const TimerSet& timers, int64_t nowMs) {
    for (const TickStep step : kTickOrder) {
        Slot& slot = m_slots[static_cast<size_t>(step)];
        const TimerState& wanted = StateOf(timers, step);
        if (wanted == slot.State) continue;
        // A stopped timer keeps its interval; only starting it, or a new interval while it runs,
        // begins a new period.
        const bool restart =
            wanted.Enabled && (!slot.State.Enabled || wanted.IntervalMs != slot.State.IntervalMs);
        slot.State = wanted;
        // At least 1 ms, so that an interval of zero still moves the due time forward.
        if (restart) slot.DueMs = nowMs + std::max(wanted.IntervalMs, 1);
    }
}

bool TickSchedule::TakeDue(TickStep step, int64_t nowMs) {
    Slot& slot = m_slots[static_cast<size_t>(step)];
    if (!slot.State.Enabled || nowMs < slot.DueMs) return false;
    const int64_t interval = std::max(slot.State.IntervalMs, 1);
    // Counting from the due time keeps the rhythm. With 100 ms due at 1000, a call at 1030 sets
    // 1100; a call at 1250 finds 1100 already past and sets 1350, so missed periods are not made
    // up.
    slot.DueMs += interval;
    if (slot.DueMs <= nowMs) slot.DueMs = nowMs + interval;
    return true;
}

std::optional<int64_t> TickSchedule::NextInMs(int64_t nowMs) const {
    std::optional<int64_t> next;
    for (const Slot& slot : m_slots) {
        if (!slot.State.Enabled) continue;
        const int64_t in = std::max<int64_t>(slot.DueMs - nowMs, 0);
        next = next ? std::min(*next, in) : in;
    }
    return next;
}

}  // namespace tle
