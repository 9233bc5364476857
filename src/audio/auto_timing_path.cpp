// The walk of the film's frames over the chain of spoken lines: dynamic time warping in which
// every film frame takes exactly one state, kept to a band that follows the best state, with two
// bits a cell kept to find the way back.
#include "audio/auto_timing_path.h"

#include <algorithm>
#include <limits>

namespace tle {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

float Distance(const float* a, const float* b) {
    float sum = 0;
    for (int k = 0; k < kFeatureStride; ++k) {
        const float d = a[k] - b[k];
        sum += d * d;
    }
    return sum / kCepstra;
}

// The cost of film frame T on each state of [LO, LO + WIDTH) into OUT.
void StepCosts(const FilmFrames& film, const LineChain& chain, const PathCosts& costs, size_t t, int64_t lo,
               int64_t width, std::vector<float>& out) {
    const float p = film.speech[t];
    const float* f = film.cep.data() + t * kFeatureStride;
    for (int64_t i = 0; i < width; ++i) {
        const size_t s = size_t(lo + i);
        if (chain.line[s] < 0) {
            out[size_t(i)] = costs.speechInPause * p * p;
            continue;
        }
        const float q = chain.speech[s];
        const float match = p * q > 0 ? Distance(f, chain.cep.data() + s * kFeatureStride) : 0.0f;
        out[size_t(i)] =
            p * q * match + (1 - p) * q * costs.silenceInLine + p * (1 - q) * costs.speechOnSilence;
    }
}

}  // namespace

std::vector<int32_t> CheapestWalk(const FilmFrames& film, const LineChain& chain, const PathCosts& costs,
                                  int band, const std::function<bool(double)>& keepGoing,
                                  std::vector<float>* costOf) {
    const int64_t states = int64_t(chain.States());
    const int64_t frames = int64_t(film.Frames());
    if (states < 2 || frames == 0) return {};
    const int64_t width = std::min<int64_t>(states, 2 * int64_t(band) + 1);
    const size_t rowBytes = size_t((width + 3) / 4);
    std::vector<uint8_t> back(rowBytes * size_t(frames), 0);
    std::vector<int64_t> los(size_t(frames), 0);
    std::vector<float> before(size_t(width), kInf), now(size_t(width), kInf), step(size_t(width), 0.0f);
    if (costOf) costOf->assign(size_t(frames), 0.0f);
    before[0] = 0;  // before the first frame the walk stands on the first pause state
    int64_t loBefore = 0, best = 0;
    const auto isLine = [&](int64_t s) { return chain.line[size_t(s)] >= 0; };
    for (int64_t t = 0; t < frames; ++t) {
        if (keepGoing && t % 4096 == 0 && !keepGoing(double(t) / double(frames))) return {};
        const int64_t lo = std::clamp(std::min(best - band, states - width), loBefore, loBefore + 2);
        los[size_t(t)] = lo;
        StepCosts(film, chain, costs, size_t(t), lo, width, step);
        uint8_t* bits = back.data() + size_t(t) * rowBytes;
        float bestCost = kInf;
        for (int64_t i = 0; i < width; ++i) {
            const int64_t s = lo + i;
            float c = kInf;
            int move = 0;
            for (int m = 0; m <= 2; ++m) {
                const int64_t j = s - m - loBefore;
                if (j < 0 || j >= width) continue;
                float v = before[size_t(j)];
                if (m == 0 && isLine(s)) v += costs.stay;
                if (m == 2 && isLine(s - 1)) v += costs.skip;
                if (v < c) {
                    c = v;
                    move = m;
                }
            }
            now[size_t(i)] = c + step[size_t(i)];
            bits[i / 4] = uint8_t(bits[i / 4] | (move << (2 * (i % 4))));
            if (now[size_t(i)] < bestCost) {
                bestCost = now[size_t(i)];
                best = s;
            }
        }
        std::swap(before, now);
        loBefore = lo;
    }
    // The walk ends on the last pause state or on the last line's last state.
    int64_t end = -1;
    float endCost = kInf;
    for (int64_t s = states - 2; s < states; ++s) {
        const int64_t j = s - loBefore;
        if (j >= 0 && j < width && before[size_t(j)] < endCost) {
            endCost = before[size_t(j)];
            end = s;
        }
    }
    if (end < 0) return {};
    std::vector<int32_t> walk(static_cast<size_t>(frames));
    int64_t s = end;
    for (int64_t t = frames - 1; t >= 0; --t) {
        walk[size_t(t)] = int32_t(s);
        const int64_t i = s - los[size_t(t)];
        const int move = (back[size_t(t) * rowBytes + size_t(i / 4)] >> (2 * (i % 4))) & 3;
        s -= move;
    }
    if (costOf) {
        std::vector<float> one(1);
        for (int64_t t = 0; t < frames; ++t) {
            StepCosts(film, chain, costs, size_t(t), walk[size_t(t)], 1, one);
            (*costOf)[size_t(t)] = one[0];
        }
    }
    return walk;
}

}  // namespace tle
