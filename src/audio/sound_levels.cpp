// Measuring the sound and working out the gain per 10 ms ("动态音量补偿").
#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "audio/sound_analysis.h"

namespace tle {
namespace {

// Envelope: the loudest of each group of 20 blocks (200 ms), never below the floor F.
std::vector<int64_t> GroupMaxima(const BlockList<int32_t>& peak, size_t groups, int64_t floor) {
    std::vector<int64_t> env(groups, floor);
    for (size_t g = 0; g < groups; ++g) {
        for (size_t b = 40 * g; b < 40 * g + 40; ++b)
            env[g] = std::max<int64_t>(env[g], peak[b]);
    }
    return env;
}

int WindowFor(const AnalysisSettings& s) {
    if (s.CheckBoxReduce) return 16;
    int w = 24;
    for (int t = 0; t <= s.TraBarRhythm; ++t)
        w = (w / 4) * 3;
    return w;
}

// Holds each loud passage for W groups after it; runs downwards so every step reads old values.
void HoldPeaks(std::vector<int64_t>& env, int64_t w, int64_t floor) {
    for (int64_t g = int64_t(env.size()) - 1; g >= w; --g) {
        int64_t m = floor;
        for (int64_t h = g - w; h <= g; ++h)
            m = std::max(m, env[h]);
        env[g] = m;
    }
}

// The gain fades in over the first groups and out after the sound.
void FadeEnds(std::vector<int64_t>& env, size_t N) {
    const int64_t last = int64_t(env.size()) - 1;
    auto raise = [&](int64_t g, int64_t bound) {
        if (g >= 0 && g <= last) env[g] = std::max(env[g], bound);
    };
    raise(0, 300000);
    raise(1, 32768);
    raise(2, 3000);
    raise(3, 300);
    const int64_t e = int64_t(N / 20);
    raise(e - 1, 300);
    raise(e, 1000);
    raise(e + 1, 3000);
    raise(e + 2, 10000);
    raise(e + 3, 32768);
    for (int64_t g = e + 4; g <= last; ++g)
        env[g] = 327680;
}

// A moving average of 2W + 1 groups, a quarter of it ahead; it only ever raises a group.
void RaiseToAverage(std::vector<int64_t>& env, int64_t w) {
    const int64_t last = int64_t(env.size()) - 1;
    for (int64_t g = last - w; g >= w; --g) {
        int64_t sum = 0;
        for (int64_t h = g - w + w / 4; h <= g + w / 4; ++h)
            sum += env[h];
        env[g] = std::max(env[g], sum / (w + 1));
    }
}

// The peaks (left, right) of one block from frame FROM on: the loudest of every eighth frame, and
// never below LEFT and RIGHT.
void PeaksFrom(const int16_t* block, uint64_t from, WaveShape shape, int& left, int& right) {
    const uint64_t ch = uint64_t(shape.Channels);
    const uint64_t r = ch > 1 ? 1 : 0;
    for (uint64_t f = from; f < uint64_t(shape.SamplesPer10ms); f += 8) {
        left = std::max(left, int(block[f * ch]));
        right = std::max(right, int(block[f * ch + r]));
    }
}

#if defined(__x86_64__)
// The same for one or two channels, sixteen words a step: a step holds two of the frames measured
// (mono, words 0 and 8) or one (stereo, words 0 and 1); the other words are set to 0, which the
// peaks never fall below anyway.
__attribute__((target("avx2"))) void PeaksAvx2(const int16_t* block, WaveShape shape, int& left, int& right) {
    const bool mono = shape.Channels == 1;
    const uint64_t framesPerStep = mono ? 16 : 8;
    const __m256i keep = mono ? _mm256_setr_epi16(-1, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0)
                              : _mm256_setr_epi16(-1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    __m256i loudest = _mm256_setzero_si256();
    uint64_t f = 0;
    for (; f + framesPerStep <= uint64_t(shape.SamplesPer10ms); f += framesPerStep) {
        const __m256i words =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + f * uint64_t(shape.Channels)));
        loudest = _mm256_max_epi16(loudest, _mm256_and_si256(words, keep));
    }
    alignas(32) int16_t lanes[16];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), loudest);
    left = std::max<int>(lanes[0], mono ? lanes[8] : 0);
    right = mono ? left : lanes[1];
    PeaksFrom(block, f, shape, left, right);
}
#endif

}  // namespace

void MeasureBlocks(const int16_t* samples, size_t first, size_t count, WaveShape shape, size_t N,
                   BlockList<int32_t>& peak, ProgressRatchet& progress, VectorWidth width) {
    const uint64_t wordsPerBlock = uint64_t(shape.SamplesPer10ms) * uint64_t(shape.Channels);
    const bool vectors = width != VectorWidth::None && shape.Channels <= 2;
    // The last whole block is not read and stays silent.
    for (size_t i = first; i < first + count && i + 1 < N; ++i) {
        const int16_t* block = samples + (i - first) * wordsPerBlock;
        int pl = 0, pr = 0;
#if defined(__x86_64__)
        if (vectors) {
            PeaksAvx2(block, shape, pl, pr);
        } else {
            PeaksFrom(block, 0, shape, pl, pr);
        }
#else
        PeaksFrom(block, 0, shape, pl, pr);
#endif
        peak[2 * i] = pl;
        peak[2 * i + 1] = pr;
        progress.Advance(66 + int((2 * (uint64_t(i) + 1)) / N));
    }
}

BlockList<float> VolumeDynamics(const BlockList<int32_t>& peak, size_t N, const AnalysisSettings& settings) {
    const size_t A = peak.size() / 2;
    const int64_t floor = 2048 >> settings.TrackBarVol;
    std::vector<int64_t> env = GroupMaxima(peak, A / 20, floor);
    const int64_t w = WindowFor(settings);
    HoldPeaks(env, w, floor);
    FadeEnds(env, N);
    RaiseToAverage(env, 2 * w);

    BlockList<float> gain(A, 0.0f);
    for (size_t g = 0; g < env.size(); ++g) {
        const double here = double(env[g]) / 20.0;
        const double next = double(g + 1 < env.size() ? env[g + 1] : env[g]) / 20.0;
        for (int s = 0; s < 20; ++s) {
            gain[20 * g + size_t(s)] = static_cast<float>(32770.0 / (here * (20 - s) + next * s));
        }
    }
    return gain;
}

BlockList<int32_t> LevelsOf(BlockList<int32_t> peak, const BlockList<float>& gain) {
    for (size_t j = 0; j < peak.size(); ++j) {
        peak[j] = static_cast<int32_t>(double(peak[j]) * double(gain[j / 2]));
    }
    return peak;
}

}  // namespace tle
