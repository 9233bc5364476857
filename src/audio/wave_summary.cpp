// The waveform summary: two signed bytes per 10 ms, height above and below the centre line.
#include <algorithm>

#include "audio/sound_analysis.h"

namespace tle {
namespace {

int FloorDiv16(int x) {
    return x >= 0 ? x / 16 : -((-x + 15) / 16);
}

// One edge of the waveform (above or below), worked point by point in a single pass. Smoothing
// runs left to right over points already smoothed; then each point follows the previous one by K
// sixteenths, rounded down. A point only ever depends on the points before it, so the smoothed
// points are kept in a ring of eight and the summary needs no list of its own.
class Edge {
public:
    Edge(int64_t A, bool wavSmooth, int k)
        : m_smoothFrom(wavSmooth ? 8 : 4),
          m_smoothTo(wavSmooth ? A - 9 : A - 5),
          m_followTo(A - 10),
          m_wavSmooth(wavSmooth),
          m_k(k) {}

    // Point I (points come in order from 0) with its height E before smoothing.
    int Next(int64_t i, int e) {
        if (i >= m_smoothFrom && i <= m_smoothTo) {
            e = m_wavSmooth ? (At(i - 6) + At(i - 4) + At(i - 2) + e) / 4
                            : (At(i - 4) + At(i - 2) + 2 * e) / 4;
        }
        m_smoothed[i & 7] = e;
        if (i >= 1 && i <= m_followTo) e = FloorDiv16(m_followed * m_k + e * (16 - m_k));
        m_followed = e;
        return e;
    }

private:
    int At(int64_t i) const { return m_smoothed[i & 7]; }

    int64_t m_smoothFrom, m_smoothTo, m_followTo;
    bool m_wavSmooth;
    int m_k;
    int m_smoothed[8] = {};
    int m_followed = 0;
};

}  // namespace

BlockList<int8_t> MakeWaveSummary(const BlockList<int32_t>& level, size_t N,
                                  const AnalysisSettings& settings) {
    const int64_t A = int64_t(level.size() / 2);
    const int shift = 8 - settings.TrackBarVol / 2;
    const int k = (settings.ChkBoxWavSmooth ? 15 : 8) - settings.TraBarRhythm;
    Edge up(A, settings.ChkBoxWavSmooth, k), down(A, settings.ChkBoxWavSmooth, k);
    BlockList<int8_t> summary(2 * N);
    for (size_t i = 0; i < N; ++i) {
        const int u = std::min(level[2 * i] >> shift, 110);
        const int d = std::min(level[2 * i + 1] >> shift, 110);
        summary[2 * i] = static_cast<int8_t>(up.Next(int64_t(i), u));
        summary[2 * i + 1] = static_cast<int8_t>(down.Next(int64_t(i), d == 0 ? -1 : -d));
    }
    return summary;
}

}  // namespace tle
