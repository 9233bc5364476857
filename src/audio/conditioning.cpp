// Clipping prevention and applying the gain to the samples.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "audio/sound_analysis.h"

namespace tle {
namespace {

float Scaled(float g, int k) {
    return static_cast<float>(double(g) * k / 100.0);
}

// The gain dips in a V around block L: down over E blocks before it, back up over 2E after it.
void DipAround(BlockList<float>& gain, int64_t l, int64_t e) {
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

// One sample times the gain, limited to -32767..32767 and truncated. Max and min in this order give
// std::clamp's result for every double, NaN included, and let the loops below vectorise.
inline int16_t Scaled16(int16_t sample, double g) {
    const double v = std::min(std::max(sample * g, -32767.0), 32767.0);
    return static_cast<int16_t>(static_cast<int>(v));
}

void ScaleRun(int16_t* samples, int count, double g) {
    for (int w = 0; w < count; ++w)
        samples[w] = Scaled16(samples[w], g);
}

#if defined(__x86_64__)
// Eight samples a step with the very same double operations as Scaled16: the max and min take the
// constant first so that a NaN passes through as in std::clamp, and the 32-bit results are cut to
// their low 16 bits (not saturated) as the cast does.
__attribute__((target("avx2"))) inline __m128i Scaled4(__m128i words32, __m256d gain) {
    const __m256d v = _mm256_mul_pd(_mm256_cvtepi32_pd(words32), gain);
    const __m256d limited =
        _mm256_min_pd(_mm256_set1_pd(32767.0), _mm256_max_pd(_mm256_set1_pd(-32767.0), v));
    const __m128i low16 = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
    return _mm_shuffle_epi8(_mm256_cvttpd_epi32(limited), low16);
}

__attribute__((target("avx2"))) void ScaleRunAvx2(int16_t* samples, int count, double g) {
    const __m256d gain = _mm256_set1_pd(g);
    int w = 0;
    for (; w + 8 <= count; w += 8) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + w));
        const __m128i a = Scaled4(_mm_cvtepi16_epi32(in), gain);
        const __m128i b = Scaled4(_mm_cvtepi16_epi32(_mm_srli_si128(in, 8)), gain);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(samples + w), _mm_unpacklo_epi64(a, b));
    }
    ScaleRun(samples + w, count - w, g);
}

// The same eight samples a step in one register of doubles; the 32-bit results are cut to their low
// 16 bits by the instruction made for that. (The masked forms, with every lane taken, spare GCC 12 a
// false warning about the unmasked forms' undefined pass-through.)
__attribute__((target("avx512f,avx512vl"))) void ScaleRunAvx512(int16_t* samples, int count, double g) {
    const __mmask8 all = 0xFF;
    const __m512d gain = _mm512_set1_pd(g);
    const __m512d high = _mm512_set1_pd(32767.0);
    const __m512d low = _mm512_set1_pd(-32767.0);
    int w = 0;
    for (; w + 8 <= count; w += 8) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + w));
        const __m512d v = _mm512_mul_pd(_mm512_maskz_cvtepi32_pd(all, _mm256_cvtepi16_epi32(in)), gain);
        const __m512d limited = _mm512_maskz_min_pd(all, high, _mm512_maskz_max_pd(all, low, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(samples + w),
                         _mm256_cvtepi32_epi16(_mm512_maskz_cvttpd_epi32(all, limited)));
    }
    ScaleRun(samples + w, count - w, g);
}
#endif

}  // namespace

VectorWidth WidestVectors() {
#if defined(__x86_64__)
    static const VectorWidth widest = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl")
                                          ? VectorWidth::Avx512
                                      : __builtin_cpu_supports("avx2") ? VectorWidth::Avx2
                                                                       : VectorWidth::None;
    return widest;
#else
    return VectorWidth::None;
#endif
}

ConditionSpan ConditionSpanOf(uint64_t dataBytes, WaveShape shape) {
    const int64_t words = int64_t(dataBytes / 2);
    ConditionSpan span;
    span.L = ((words - 8) / shape.SamplesPer10ms / shape.Channels) - 10;
    span.perBlock = int64_t(shape.SamplesPer10ms) * shape.Channels;
    span.endLimit = words - 1 - 16;
    return span;
}

void PreventClippingInBlock(const int16_t* block, int64_t l, const ConditionSpan& span,
                            BlockList<float>& gain) {
    const int count = int(TestedWords(l, span));
    // Only a sample whose magnitude reaches the threshold of the block's current gain can clip, and
    // the gain only ever falls: most blocks are passed over after one scan for their loudest sample,
    // whose product with an ordinary gain tells at once that it stays below.
    const int loudest = LoudestOf(block, count);
    if (const double g = gain[l]; g > 0 && g < HUGE_VAL && loudest * g < 32700.0) return;
    int threshold = ClipThreshold(gain[l]);
    if (loudest < threshold) return;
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

void ApplyGainToBlock(int16_t* block, int64_t l, const ConditionSpan& span, float gain, VectorWidth width) {
    const int count = int(TestedWords(l, span) + 1);
#if defined(__x86_64__)
    if (width == VectorWidth::Avx512) return ScaleRunAvx512(block, count, gain);
    if (width == VectorWidth::Avx2) return ScaleRunAvx2(block, count, gain);
#endif
    ScaleRun(block, count, gain);
}

}  // namespace tle
