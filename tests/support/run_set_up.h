#pragma once

#include <chrono>
#include <thread>

#include "app/editor.h"
#include "support/fake_clock.h"

namespace tle::test {

// Runs the editor's tick, as the window's timer would, until entering editing is over (the
// player's length learnt, the wave panel shown, the sound started, or home again). CLOCK jumps to
// each step; without one the steps wait for the real time.
inline void RunSetUp(Editor& editor, FakeClock* clock) {
    for (int step = 0; step < 1000 && editor.AppState() == 4; ++step) {
        const auto next = editor.NextTickInMs();
        if (!next) return;
        if (clock != nullptr) {
            clock->Advance(*next);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(*next));
        }
        editor.Tick(PointerSample{});
    }
}

}  // namespace tle::test
