#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/analysis_settings.h"
#include "audio/block_memory.h"
#include "audio/preparation_view.h"

namespace tle {

// The sound's shape as the WAV header gives it.
struct WaveShape {
    int Channels = 0;
    int SamplesPer10ms = 0;
};

// Blocks of 10 ms: N of sound, a capacity A of N + 3000 cut to a multiple of 100.
inline size_t WholeBlocks(uint64_t dataBytes, WaveShape shape) {
    return static_cast<size_t>(dataBytes / (uint64_t(shape.SamplesPer10ms) * uint64_t(shape.Channels) * 2));
}
inline size_t CapacityFor(size_t N) {
    return (N + 3000) / 100 * 100;
}

// The widest vector instructions the measuring and scaling use: the widest the processor has, unless a
// test asks for narrower ones to check them against the plain loops.
enum class VectorWidth { None, Avx2, Avx512 };
VectorWidth WidestVectors();

// Peak (left, right) per block from every eighth frame, for COUNT blocks from block FIRST (of
// blocks 0..N-2), whose samples begin at SAMPLES, into PEAK.
void MeasureBlocks(const int16_t* samples, size_t first, size_t count, WaveShape shape, size_t N,
                   BlockList<int32_t>& peak, ProgressRatchet& progress, VectorWidth width = WidestVectors());
// The gain per block that evens out loud and quiet passages (A gains).
BlockList<float> VolumeDynamics(const BlockList<int32_t>& peak, size_t N, const AnalysisSettings& settings);
// Level (left, right) per block: the peak times the block's gain, truncated. A peak handed over
// with std::move becomes the level in its own memory.
BlockList<int32_t> LevelsOf(BlockList<int32_t> peak, const BlockList<float>& gain);
// The blocks 0..L the conditioning works on, and where each ends.
struct ConditionSpan {
    int64_t L;         // the last block worked on
    int64_t perBlock;  // words (samples) per block
    int64_t endLimit;  // no block reaches past this word
};
ConditionSpan ConditionSpanOf(uint64_t dataBytes, WaveShape shape);
// Tests block L, whose samples begin at BLOCK, against its gain as lowered so far.
void PreventClippingInBlock(const int16_t* block, int64_t l, const ConditionSpan& span,
                            BlockList<float>& gain);
// Applies GAIN to block L, whose samples begin at BLOCK.
void ApplyGainToBlock(int16_t* block, int64_t l, const ConditionSpan& span, float gain,
                      VectorWidth width = WidestVectors());

// The waveform summary of the first N blocks: 2N signed bytes (height above, below).
BlockList<int8_t> MakeWaveSummary(const BlockList<int32_t>& level, size_t N,
                                  const AnalysisSettings& settings);
// The magnet file of the first N blocks: 2N bytes (in-strength, out-strength); LEVEL is the
// sequence of 2A levels measured before clipping prevention.
BlockList<uint8_t> FindMagnets(BlockList<int32_t> level, size_t N, const AnalysisSettings& settings,
                               ProgressRatchet& progress);

}  // namespace tle
