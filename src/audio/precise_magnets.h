#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/speech_boundaries.h"

namespace tle {

// The magnets run late, and not only for the voice: they come from 10 ms levels under running
// means. This lays the magnets afresh on the voice's onsets and ends heard in the sound around them
// (VoiceEdges): an in-run rising to its peak on each onset and an out-run falling from its peak on
// each end, the peak the strength of the strongest run that lags the boundary as the magnets lag
// the sound. A run with no boundary heard before it goes, and a boundary no run lags gets none, so
// every peak is a boundary the voice makes. IN and OUT hold one strength per point, before the
// out-point delay; runs past the end of the sound stay as they are.
void RefineMagnets(const SoundView& sound, std::vector<uint8_t>& in, std::vector<uint8_t>& out);
// The same with the sound read through READ (SHAPE gives channels, rate and frames).
void RefineMagnets(const FrameReader& read, const SoundView& shape, std::vector<uint8_t>& in,
                   std::vector<uint8_t>& out);

// The same on the conditioned WAV WAVFILENAME; only the stretches around the magnets are read.
// False (and IN and OUT untouched) when the WAV cannot be read as 16-bit PCM.
bool RefineMagnetsFromWav(const std::string& WavFileName, std::vector<uint8_t>& in,
                          std::vector<uint8_t>& out);

}  // namespace tle
