#pragma once

#include <cstdint>

namespace tle {

// The stretch being played and its neighbours, in milliseconds: whole subtitle spans, or in head
// and tail mode the head or the tail piece of a long span.
struct PlayRegions {
    int64_t PrevStart = 0;
    int64_t PrevEnd = 0;
    int64_t CurStart = 0;
    int64_t CurEnd = 0;
    int64_t NextStart = 0;
    int64_t NextEnd = 0;
    bool operator==(const PlayRegions&) const = default;
};

// The three play modes; head-and-tail and loop are only ever on together with dialogue only.
struct PlayModes {
    bool DialogOnly = false;
    bool HeadTailOnly = false;
    bool LoopPlay = false;
    bool Any() const { return DialogOnly || HeadTailOnly || LoopPlay; }
};

// What the picture's following learns across ticks: how long a seek at normal speed takes before
// its picture runs, so that the next one aims where the sound will be by then. A seek that lands
// behind the sound would otherwise only call for another, and so on without end on a slow machine.
struct PictureFollow {
    int64_t SeekLeadMs = 0;
    bool Landing = false;        // a seek at normal speed whose picture has not run yet
    int64_t LandingFromMs = 0;   // where that picture stands until it runs
    int64_t LandingSoundMs = 0;  // where the sound was when it was sought
};

// Speed and direction of playback and what keeps it inside the play regions. The play cursor
// itself, PlayPos, lives in TimingPlace, where every timing operation reads it.
struct Playback {
    double PlayRate = 1.0;  // 0 stopped, 1 normal, between 0 and 1 slow, negative backwards
    int HoldPlay = -1;      // 1: a click or key started normal play that the pointer does not govern yet
    PlayModes Modes;
    PlayRegions Regions;
    int64_t LastStepMs = -1;  // clock reading of the previous playback step, -1 before the first
    double StepCarry = 0;     // the part of a millisecond the stepped cursor still owes
    PictureFollow Picture;
};

}  // namespace tle
