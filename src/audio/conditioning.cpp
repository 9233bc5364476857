// Clipping prevention and applying the gain to the samples.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/sound_analysis.h"

namespace tle {
namespace {

float Scaled(float g, int k) {
    return static_cast<float>(double(g) * k / 100.0);
}

// The gain dips in a V around block L: down over E blocks before it, back up over 2E after it.
void DipAround(std::vector<float>& gain, int64_t l, int64_t e) {
    const int64_t last = int64_t(gain.size()) - 1;
    int k = 100;
    const int64_t from = std::max<int64_t>(l - e, 0);
    for (int64_t j = from; j <= std::min(from + e, last); ++j) {
        gain[j] = Scaled(gain[j], k);
        --k;
    }
    const int64_t from2 = std::min(from + e, last);
    for (int64_t j = from2; j <= std::min(from2 + 2 * e, last); ++j) {
        gain[j] = Scaled(gain[j], k);
        k = std::min(k + 1, 100);
    }
}

// The words of block L relative to its first: [0, count) are tested, [0, count] scaled.
int64_t TestedWords(int64_t l, const ConditionSpan& span) {
    const int64_t start = l * span.perBlock;
    return std::min(start + span.perBlock - 1, span.endLimit) - start;
}

inline int Magnitude(int16_t s) {
    return s < 0 ? -int(s) : int(s);
}

__attribute__((target_clones("avx2", "default"))) int LoudestOf(const int16_t* samples, int count) {
    int loudest = 0;
    for (int w = 0; w < count; ++w)
        loudest = std::max(loudest, Magnitude(samples[w]));
    return loudest;
}

// The same over a run of 16 samples, inline in the scan of a block that may clip.
inline int LoudestOfRun(const int16_t* samples) {
    int loudest = 0;
    for (int w = 0; w < 16; ++w)
        loudest = std::max(loudest, Magnitude(samples[w]));
    return loudest;
}

// The smallest sample magnitude that GAIN takes to 32700 or more (then q = |v| div 100 >= 327);
// above 32768 when none does.
int ClipThreshold(float gain) {
    const double g = gain;
    if (!(g > 0)) return 32769;
    int t = int(std::min(std::ceil(32700.0 / g), 32769.0));
    while (t > 0 && double(t - 1) * g >= 32700.0)
        --t;
    while (t <= 32768 && double(t) * g < 32700.0)
        ++t;
    return t;
}

}  // namespace

ConditionSpan ConditionSpanOf(uint64_t dataBytes, WaveShape shape) {
    const int64_t words = int64_t(dataBytes / 2);
    ConditionSpan span;
    span.L = ((words - 8) / shape.SamplesPer10ms / shape.Channels) - 10;
    span.perBlock = int64_t(shape.SamplesPer10ms) * shape.Channels;
    span.endLimit = words - 1 - 16;
    return span;
}

void PreventClippingInBlock(const int16_t* block, int64_t l, const ConditionSpan& span,
                            std::vector<float>& gain) {
    const int count = int(TestedWords(l, span));
    // Only a sample whose magnitude reaches the threshold of the block's current gain can clip, and
    // the gain only ever falls: most blocks are passed over after one scan for their loudest sample.
    int threshold = ClipThreshold(gain[l]);
    if (LoudestOf(block, count) < threshold) return;
    for (int w = 0; w < count;) {
        // Runs of 16 quiet samples are skipped a run at a time.
        while (w + 16 <= count && LoudestOfRun(block + w) < threshold)
            w += 16;
        for (const int end = std::min(w + 16, count); w < end; ++w) {
            if (Magnitude(block[w]) < threshold) continue;
            const int64_t v = static_cast<int64_t>(block[w] * double(gain[l]));
            const int64_t q = std::abs(v) / 100;
            DipAround(gain, l, (q - 327) * 100 / q);
            threshold = ClipThreshold(gain[l]);
        }
    }
}

__attribute__((target_clones("avx2", "default"))) void ApplyGainToBlock(int16_t* block, int64_t l,
                                                                        const ConditionSpan& span,
                                                                        float gain) {
    const int count = int(TestedWords(l, span) + 1);
    const double g = gain;
    // The same limits as std::clamp for every double (NaN included), written as max and min so the
    // loop becomes a few vector instructions.
    for (int w = 0; w < count; ++w) {
        const double v = std::min(std::max(block[w] * g, -32767.0), 32767.0);
        block[w] = static_cast<int16_t>(static_cast<int>(v));
    }
}

void PreventClipping(const SampleData& data, WaveShape shape, std::vector<float>& gain,
                     ProgressRatchet& progress) {
    const ConditionSpan span = ConditionSpanOf(data.size, shape);
    for (int64_t l = 0; l <= span.L; ++l) {
        PreventClippingInBlock(data.samples + l * span.perBlock, l, span, gain);
        if (span.L > 0) progress.Advance(71 + int((15 * l) / span.L));
    }
}

void ApplyGain(const SampleData& data, WaveShape shape, const std::vector<float>& gain,
               ProgressRatchet& progress) {
    const ConditionSpan span = ConditionSpanOf(data.size, shape);
    const int64_t lastGain = int64_t(gain.size()) - 1;
    for (int64_t l = 0; l <= span.L; ++l) {
        ApplyGainToBlock(data.samples + l * span.perBlock, l, span, gain[l]);
        if (lastGain > 0) progress.Advance(86 + int((13 * l) / lastGain));
    }
}

}  // namespace tle
