#pragma once

#include <cstdint>
#include <string>

#include "audio/wave_file.h"
#include "platform/sound_output.h"

namespace tle {

// The 16-bit samples of a WAV file mapped into memory straight from the file: BYTES bytes from
// OFFSET. Nothing (an empty sound) when the file cannot be mapped; the caller then reads it. A file
// that shrinks while it is mapped never ends the program: what lies past its new end reads as zeros.
PcmSound MapWaveSamples(const std::string& fileName, uint64_t offset, uint64_t bytes, int channels,
                        int sampleRate);

// How many times a mapped WAV was read past the end it shrank to (each time the rest of its mapping
// became zeros).
uint64_t ShrunkMappingFaults();

// The 16-bit samples of an open WAV read into memory at once; an empty sound when they cannot be read.
PcmSound ReadWaveSamples(TReadWaveFile& wave);

}  // namespace tle
