// Clipping prevention and applying the gain to the samples.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "audio/sound_analysis.h"

namespace tle {
namespace {

inline int LoadSample(const uint8_t* p, int64_t word) {
    int16_t v;
    std::memcpy(&v, p + word * 2, 2);
    return v;
}
inline void StoreSample(uint8_t* p, int64_t word, int v) {
    const int16_t s = static_cast<int16_t>(v);
    std::memcpy(p + word * 2, &s, 2);
}

struct BlockSpan {
    int64_t L;         // last block worked on
    int64_t perBlock;  // words per block
    int64_t endLimit;  // no block reaches past this word
};

BlockSpan SpanOf(const SampleData& data, WaveShape shape) {
    const int64_t words = int64_t(data.size / 2);
    BlockSpan span;
    span.L = ((words - 8) / shape.SamplesPer10ms / shape.Channels) - 10;
    span.perBlock = int64_t(shape.SamplesPer10ms) * shape.Channels;
    span.endLimit = words - 1 - 16;
    return span;
}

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

// Only a sample whose scaled value reaches 32700 matters; a block whose loudest sample stays
// below that is passed over without testing each sample.
bool BlockMayClip(const uint8_t* p, int64_t start, int64_t end, float g) {
    int loudest = 0;
    for (int64_t w = start; w < end; ++w)
        loudest = std::max(loudest, std::abs(LoadSample(p, w)));
    return double(loudest) * double(g) >= 32700.0;
}

}  // namespace

void PreventClipping(const SampleData& data, WaveShape shape, std::vector<float>& gain,
                     ProgressRatchet& progress) {
    const BlockSpan span = SpanOf(data, shape);
    for (int64_t l = 0; l <= span.L; ++l) {
        const int64_t start = l * span.perBlock;
        const int64_t end = std::min(start + span.perBlock - 1, span.endLimit);
        if (BlockMayClip(data.bytes, start, end, gain[l])) {
            // Later samples of the block are tested against the gain as lowered so far.
            for (int64_t w = start; w < end; ++w) {
                const int64_t v = static_cast<int64_t>(LoadSample(data.bytes, w) * double(gain[l]));
                const int64_t q = std::abs(v) / 100;
                if (q >= 327) DipAround(gain, l, (q - 327) * 100 / q);
            }
        }
        if (span.L > 0) progress.Advance(71 + int((15 * l) / span.L));
    }
}

void ApplyGain(const SampleData& data, WaveShape shape, const std::vector<float>& gain,
               ProgressRatchet& progress) {
    const BlockSpan span = SpanOf(data, shape);
    const int64_t lastGain = int64_t(gain.size()) - 1;
    for (int64_t l = 0; l <= span.L; ++l) {
        const int64_t start = l * span.perBlock;
        const int64_t end = std::min(start + span.perBlock - 1, span.endLimit);
        const double g = gain[l];
        for (int64_t w = start; w <= end; ++w) {
            const int64_t v = static_cast<int64_t>(LoadSample(data.bytes, w) * g);
            StoreSample(data.bytes, w, int(std::clamp<int64_t>(v, -32767, 32767)));
        }
        if (lastGain > 0) progress.Advance(86 + int((13 * l) / lastGain));
    }
}

}  // namespace tle
