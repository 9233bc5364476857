#pragma once

#include <cstdint>

#include "document/document.h"

namespace tle {

// The stretch of the waveform the wave panel shows, in summary points (two per point of 10 ms).
struct WaveWindow {
    int BeginPoint = 0;
    int EndPoint = 0;
    int CursorPoint = 0;  // the play cursor's
    bool operator==(const WaveWindow&) const = default;
};

// The stretch around PLAYPOSMS (ms) on a panel WIDTH pixels wide, one point per pixel: the cursor
// stays in the middle, except near the start and the end of a media of MEDIALENGTH points, where
// the view stops and the cursor moves across it. Every point is even.
WaveWindow WaveWindowAround(int64_t playPosMs, int width, Centis mediaLength);

}  // namespace tle
