#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "app/form_view.h"

namespace tle {

// The steps of the editor's one tick; kTickOrder is the order a tick runs them in.
enum class TickStep {
    kPointer,       // Timer2GetMouseXY: the pointer step, then the playback step
    kPicture,       // Timer4VideoSeek: the picture following the sound, the status line
    kDisplay,       // Timer4ShowWav: clock, focus subtitle, scrolling waveform
    kAutosave,      // Timer4SaveFile
    kReminder,      // Timer4Remind: the tips bar and the rest reminder
    kClipProgress,  // Timer4CutVideo: a clip being cut
    kSetUp          // entering editing, its next step: first of all while a film is being set up
};
inline constexpr std::array<TickStep, 7> kTickOrder = {
    TickStep::kSetUp,    TickStep::kPointer,  TickStep::kPicture,     TickStep::kDisplay,
    TickStep::kAutosave, TickStep::kReminder, TickStep::kClipProgress};

// When each step of the tick is due. Each keeps its own interval, as the timer it stands for: a
// step that starts, or gets a new interval, is first due one interval later; after running it is
// due one interval after the time it was due (or after now, when the tick came that late).
class TickSchedule {
public:
    // The timers as the editor has set them, at NOWMS.
    void Apply(const TimerSet& timers, int64_t nowMs);
    // True when STEP is running and due at NOWMS; it is then due again one interval on.
    bool TakeDue(TickStep step, int64_t nowMs);
    // Milliseconds from NOWMS to the earliest due step (0 when one is overdue), or nothing when
    // every step is stopped.
    std::optional<int64_t> NextInMs(int64_t nowMs) const;

private:
    struct Slot {
        TimerState State{false, 0};
        int64_t DueMs = 0;
    };
    std::array<Slot, kTickOrder.size()> m_slots{};
};

}  // namespace tle
