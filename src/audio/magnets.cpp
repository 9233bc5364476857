// Magnets: the moments where speech starts (in) and ends (out), with a strength per entry.
#include <algorithm>
#include <functional>

#include "audio/sound_analysis.h"

namespace tle {
namespace {

using Levels = BlockList<int32_t>;
using Strengths = BlockList<uint8_t>;

// Each entry becomes the mean of itself and the same channel's three previous blocks.
void ShortAverage(Levels& v) {
    for (size_t j = 8; j < v.size(); ++j)
        v[j] = int32_t((int64_t(v[j - 6]) + v[j - 4] + v[j - 2] + v[j]) / 4);
}

void FollowLevels(Levels& v, int k) {
    const int64_t A = int64_t(v.size() / 2);
    for (int64_t i = 1; i <= A - 10; ++i) {
        for (int64_t c = 0; c < 2; ++c) {
            const int64_t j = 2 * i + c;
            v[j] = int32_t((k * int64_t(v[j - 2]) + (16 - k) * int64_t(v[j])) / 16);
        }
    }
}

// Passages well below a slowly moving reference are weakened or silenced.
void SuppressWeak(Levels& v) {
    const int64_t last = int64_t(v.size()) - 1;
    const int64_t c = std::min<int64_t>(last, 1000);
    int64_t sum = v[0];
    for (int64_t j = 0; j <= c; ++j)
        sum += v[j];
    int64_t r = sum / c;
    for (int64_t j = 1; j <= last; ++j) {
        if (v[j] - r > 100) ++r;
        if (v[j] - r < -100) --r;
        if (v[j] > r) v[j] = int32_t(r);
        if (v[j] < r / 8) {
            v[j] = 0;
        } else if (v[j] < r / 4) {
            v[j] /= 4;
        } else if (v[j] < r / 2) {
            v[j] /= 2;
        }
    }
}

// A rise is slowed to P/16 of the gap per entry unless it jumps by more than 8192; a fall is
// followed at once.
void LimitRise(Levels& v, int64_t p) {
    int64_t base = 0;
    for (int64_t j = 0; j <= p; ++j)
        base += v[j];
    base /= p;
    for (int64_t j = 0; j < int64_t(v.size()); ++j) {
        if (v[j] < base) {
            base = v[j];
            continue;
        }
        base += ((v[j] - base) * p) / 16;
        if (v[j] - base > 8192) {
            base = v[j];
        } else {
            v[j] = int32_t(base);
        }
    }
}

uint8_t StrengthOf(int64_t diff, int64_t threshold) {
    if (diff < threshold) return 0;
    int s = 2;
    while (diff > 4) {
        ++s;
        diff /= 2;
    }
    return uint8_t(s);
}

// Distance from a running mean of D entries: a rise above it (in) or a fall below it (out).
template <int64_t Fixed>
Strengths DeparturesOver(const Levels& v, int64_t d, int64_t threshold, bool rise) {
    const int64_t D = Fixed != 0 ? Fixed : d;
    Strengths out(v.size(), 0);
    int64_t m = 0;
    for (int64_t j = 0; j < D; ++j)
        m += v[j];
    m /= D;
    for (size_t j = 0; j < v.size(); ++j) {
        const int64_t diff = rise ? v[j] - m : m - v[j];
        m = (m * D + v[j]) / (D + 1);
        out[j] = StrengthOf(diff, threshold);
    }
    return out;
}

// D is 3, 4, 5 or 9 for the slider's positions; a fixed divisor makes the pass over millions of
// entries cheap.
Strengths Departures(const Levels& v, int64_t d, int64_t threshold, bool rise) {
    switch (d) {
        case 3:
            return DeparturesOver<3>(v, d, threshold, rise);
        case 4:
            return DeparturesOver<4>(v, d, threshold, rise);
        case 5:
            return DeparturesOver<5>(v, d, threshold, rise);
        case 9:
            return DeparturesOver<9>(v, d, threshold, rise);
        default:
            return DeparturesOver<0>(v, d, threshold, rise);
    }
}

void SmearAndClear(Strengths& x) {
    for (size_t j = 1; j + 1 < x.size(); ++j)
        x[j] = uint8_t((3 * x[j - 1] + x[j]) / 4);
    for (uint8_t& s : x) {
        if (s < 3) s = 0;
    }
}

// Removes the runs of non-zero entries that REMOVE judges by their length and average.
void PruneRuns(Strengths& x, const std::function<bool(int64_t len, int64_t avg)>& remove) {
    const int64_t last = int64_t(x.size()) - 1;
    int64_t j = 0;
    while (j < last - 8) {
        if (x[j] == 0) {
            ++j;
            continue;
        }
        int64_t len = 1, sum = 0;
        while (x[j + len] > 0 && j + len < last) {
            sum += x[j + len];
            ++len;
        }
        if (remove(len, sum / len)) std::fill(x.begin() + j, x.begin() + j + len, uint8_t(0));
        j += len;
    }
}

}  // namespace

BlockList<uint8_t> FindMagnets(BlockList<int32_t> v, size_t N, const AnalysisSettings& settings,
                               ProgressRatchet& progress) {
    const int64_t P = settings.TraBarRhythm;
    const bool reduce = settings.CheckBoxReduce;
    const int64_t threshold = 32 - 4 * P;

    ShortAverage(v);
    FollowLevels(v, reduce ? 15 : int(15 - 2 * P));
    if (reduce) SuppressWeak(v);
    LimitRise(v, reduce ? 3 : P + 1);

    Strengths in = Departures(v, reduce ? 9 : (10 - P) / 2, threshold, true);
    SmearAndClear(in);
    const int64_t inMinLen = reduce ? 6 : 6 - P / 2;
    PruneRuns(in, [&](int64_t len, int64_t avg) { return (len < inMinLen || avg < 5) && !(avg > 5); });
    progress.Advance(99);

    ShortAverage(v);
    Strengths out = Departures(v, reduce ? 5 : (10 - P) / 2, threshold, false);
    SmearAndClear(out);
    const int64_t outMinLen = reduce ? 6 : 10 - P;
    const int64_t outAvgMin = reduce ? 4 : 5;
    PruneRuns(out, [&](int64_t len, int64_t avg) { return len < outMinLen || avg < outAvgMin; });
    progress.Advance(100);

    // The magnets are the left entries' in-strengths and the right entries' out-strengths, put
    // together where the in-strengths are.
    for (size_t i = 0; i < N; ++i)
        in[2 * i + 1] = out[2 * i + 1];
    in.resize(2 * N);
    return in;
}

}  // namespace tle
