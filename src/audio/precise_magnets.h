#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/speech_boundaries.h"

namespace tle {

// The magnets run late: they come from 10 ms levels under running means. This puts the peak of
// every run of in-magnets on the speech onset heard in the sound and the peak of every run of
// out-magnets on the end of the speech, each peak then the run's only point of that strength.
// IN and OUT hold one strength per point, before the out-point delay. Every run keeps its
// strength, no run is made, none moves by more than kMaxPreciseMove points; runs that meet keep the
// stronger value at each point.
void RefineMagnets(const SoundView& sound, std::vector<uint8_t>& in, std::vector<uint8_t>& out);
// The same with the sound read through READ (SHAPE gives channels, rate and frames).
void RefineMagnets(const FrameReader& read, const SoundView& shape, std::vector<uint8_t>& in,
                   std::vector<uint8_t>& out);

// The same on the conditioned WAV WAVFILENAME; only the stretches around the magnets are read.
// False (and IN and OUT untouched) when the WAV cannot be read as 16-bit PCM.
bool RefineMagnetsFromWav(const std::string& WavFileName, std::vector<uint8_t>& in,
                          std::vector<uint8_t>& out);

}  // namespace tle
