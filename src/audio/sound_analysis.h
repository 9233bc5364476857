#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/analysis_settings.h"
#include "audio/preparation_view.h"

namespace tle {

// The sound's shape as the WAV header gives it.
struct WaveShape {
    int Channels = 0;
    int SamplesPer10ms = 0;
};

// The samples of a WAV's data chunk: signed 16-bit, little-endian, channels interleaved.
struct SampleData {
    uint8_t* bytes = nullptr;
    uint64_t size = 0;
};

// Blocks of 10 ms: N of sound, a capacity A of N + 3000 cut to a multiple of 100.
inline size_t WholeBlocks(uint64_t dataBytes, WaveShape shape) {
    return static_cast<size_t>(dataBytes / (uint64_t(shape.SamplesPer10ms) * uint64_t(shape.Channels) * 2));
}
inline size_t CapacityFor(size_t N) {
    return (N + 3000) / 100 * 100;
}

// Peak (left, right) per block of A from every eighth frame of blocks 0..N-2; the rest stay 0.
std::vector<int32_t> MeasurePeaks(const SampleData& data, WaveShape shape, size_t N, size_t A,
                                  ProgressRatchet& progress);
// The gain per block that evens out loud and quiet passages (A gains).
std::vector<float> VolumeDynamics(const std::vector<int32_t>& peak, size_t N,
                                  const AnalysisSettings& settings);
// Level (left, right) per block: the peak times the block's gain, truncated.
std::vector<int32_t> LevelsOf(const std::vector<int32_t>& peak, const std::vector<float>& gain);
// Lowers the gains around every block where a sample would reach 32700.
void PreventClipping(const SampleData& data, WaveShape shape, std::vector<float>& gain,
                     ProgressRatchet& progress);
// Applies the gains to blocks 0..L in place, limiting samples to -32767..32767.
void ApplyGain(const SampleData& data, WaveShape shape, const std::vector<float>& gain,
               ProgressRatchet& progress);

// The waveform summary of the first N blocks: 2N signed bytes (height above, below).
std::vector<int8_t> MakeWaveSummary(const std::vector<int32_t>& level, size_t N,
                                    const AnalysisSettings& settings);
// The magnet file of the first N blocks: 2N bytes (in-strength, out-strength); LEVEL is the
// sequence of 2A levels measured before clipping prevention.
std::vector<uint8_t> FindMagnets(std::vector<int32_t> level, size_t N, const AnalysisSettings& settings,
                                 ProgressRatchet& progress);

}  // namespace tle
