#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/speech_boundaries.h"

namespace tle {

// The magnets run late: they come from 10 ms levels under running means. This moves every run of
// in-magnets so that the point a snap lands on (its strongest, earliest of equals) sits on the
// speech onset heard in the sound, and lays every run of out-magnets out afresh from the end of the
// speech. IN and OUT hold one strength per point, before the out-point delay. No run is made, none
// is moved by more than kMaxPreciseMove points, and one whose boundary cannot be told from the
// sound stays where it is.
void RefineMagnets(const SoundView& sound, std::vector<uint8_t>& in, std::vector<uint8_t>& out);
// The same with the sound read through READ (SHAPE gives channels, rate and frames).
void RefineMagnets(const FrameReader& read, const SoundView& shape, std::vector<uint8_t>& in,
                   std::vector<uint8_t>& out);

// The same on the conditioned WAV WAVFILENAME; only the stretches around the magnets are read.
// False (and IN and OUT untouched) when the WAV cannot be read as 16-bit PCM.
bool RefineMagnetsFromWav(const std::string& WavFileName, std::vector<uint8_t>& in,
                          std::vector<uint8_t>& out);

}  // namespace tle
