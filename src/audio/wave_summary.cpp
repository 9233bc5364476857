// The waveform summary: two signed bytes per 10 ms, height above and below the centre line.
#include <algorithm>

#include "audio/sound_analysis.h"

namespace tle {
namespace {

int FloorDiv16(int x) {
    return x >= 0 ? x / 16 : -((-x + 15) / 16);
}

// Smoothing over points in place, left to right, so that earlier points are already smoothed.
void Smooth(std::vector<int>& e, bool wavSmooth) {
    const int64_t A = int64_t(e.size());
    if (wavSmooth) {
        for (int64_t i = 8; i <= A - 9; ++i)
            e[i] = (e[i - 6] + e[i - 4] + e[i - 2] + e[i]) / 4;
    } else {
        for (int64_t i = 4; i <= A - 5; ++i)
            e[i] = (e[i - 4] + e[i - 2] + 2 * e[i]) / 4;
    }
}

// Each point follows the previous one by K sixteenths, rounded down.
void Follow(std::vector<int>& e, int k) {
    const int64_t A = int64_t(e.size());
    for (int64_t i = 1; i <= A - 10; ++i)
        e[i] = FloorDiv16(e[i - 1] * k + e[i] * (16 - k));
}

}  // namespace

std::vector<int8_t> MakeWaveSummary(const std::vector<int32_t>& level, size_t N,
                                    const AnalysisSettings& settings) {
    const size_t A = level.size() / 2;
    const int shift = 8 - settings.TrackBarVol / 2;
    std::vector<int> up(A), down(A);
    for (size_t i = 0; i < A; ++i) {
        up[i] = std::min(level[2 * i] >> shift, 110);
        const int d = std::min(level[2 * i + 1] >> shift, 110);
        down[i] = d == 0 ? -1 : -d;
    }
    const int k = (settings.ChkBoxWavSmooth ? 15 : 8) - settings.TraBarRhythm;
    for (std::vector<int>* e : {&up, &down}) {
        Smooth(*e, settings.ChkBoxWavSmooth);
        Follow(*e, k);
    }
    std::vector<int8_t> summary(2 * N);
    for (size_t i = 0; i < N; ++i) {
        summary[2 * i] = static_cast<int8_t>(up[i]);
        summary[2 * i + 1] = static_cast<int8_t>(down[i]);
    }
    return summary;
}

}  // namespace tle
