#pragma once

#include <cstdint>
#include <string>

#include "audio/wave_file.h"
#include "platform/sound_output.h"

namespace tle {

// The 16-bit samples of a WAV file mapped into memory straight from the file: BYTES bytes from
// OFFSET. Nothing (an empty sound) when the file cannot be mapped; the caller then reads it.
PcmSound MapWaveSamples(const std::string& fileName, uint64_t offset, uint64_t bytes, int channels,
                        int sampleRate);

// The 16-bit samples of an open WAV read into memory at once; an empty sound when they cannot be read.
PcmSound ReadWaveSamples(TReadWaveFile& wave);

}  // namespace tle
