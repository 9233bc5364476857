// Magnets moved onto the true speech boundaries, found in the sound around each magnet.
#include "audio/precise_magnets.h"

#include <algorithm>
#include <functional>

namespace tle {
namespace {

// A run of non-zero strengths [begin, end) and the point a snap lands on.
struct Run {
    size_t begin = 0;
    size_t end = 0;
    size_t anchor = 0;
};

std::vector<Run> RunsOf(const std::vector<uint8_t>& x, bool earliestOfEquals) {
    const size_t points = x.size();
    std::vector<Run> runs;
    for (size_t j = 0; j < points;) {
        if (x[j] == 0) {
            ++j;
            continue;
        }
        Run r{j, j, j};
        for (; r.end < points && x[r.end] != 0; ++r.end) {
            const bool stronger = x[r.end] > x[r.anchor];
            if (stronger || (!earliestOfEquals && x[r.end] == x[r.anchor])) r.anchor = r.end;
        }
        runs.push_back(r);
        j = r.end;
    }
    return runs;
}

// The runs that lie wholly inside the first POINTS points.
std::vector<Run> RunsInside(const std::vector<uint8_t>& x, size_t points, bool earliestOfEquals) {
    std::vector<Run> runs = RunsOf(x, earliestOfEquals);
    std::erase_if(runs, [points](const Run& r) { return r.end > points; });
    return runs;
}

void Keep(std::vector<uint8_t>& to, size_t at, uint8_t v) {
    to[at] = std::max(to[at], v);
}

// A copy of X without the runs that are about to be laid down again.
std::vector<uint8_t> Without(const std::vector<uint8_t>& x, const std::vector<Run>& runs) {
    std::vector<uint8_t> rest = x;
    for (const Run& r : runs)
        std::fill(rest.begin() + long(r.begin), rest.begin() + long(r.end), uint8_t(0));
    return rest;
}

// A run of strength S with its peak on P: in-runs rise to it, out-runs fall from it.
void Lay(std::vector<uint8_t>& x, int64_t p, int s, bool rising, int64_t points) {
    for (int v = s, k = 0; v >= 3 || k == 0; --v, ++k) {
        const int64_t at = rising ? p - k : p + k;
        if (at < 0 || at >= points) break;
        Keep(x, size_t(at), uint8_t(v));
    }
}

// The magnets lag the sound: a run stands for a boundary heard this many points before its snapping
// point (in-runs) or its first point (out-runs); now and then a little after it.
struct Lag {
    int64_t min, max;
};
constexpr Lag kOnsetLag{-5, 35};
constexpr Lag kEndLag{-10, 35};

// A boundary that stands this far (dB) out of near silence is the voice's even when no run lags it
// (the analysis makes none for the short pauses inside a phrase); it gets the weakest magnet.
constexpr float kClearContrast = 40.0f;
constexpr int kClearStrength = 3;

// The runs of X laid afresh on the boundaries HEARD: each boundary that a run lags takes the
// strength of the strongest such run; a run with no boundary heard before it stood for the bed,
// not the voice, and goes, and a boundary that no run lags gets none unless it is clear.
std::vector<uint8_t> OnEdges(const std::vector<uint8_t>& x, const std::vector<Run>& runs,
                             const std::vector<HeardEdge>& heard, int64_t points, bool onsets) {
    std::vector<uint8_t> laid = Without(x, runs);
    const Lag lag = onsets ? kOnsetLag : kEndLag;
    // Both lists are in order: the runs a boundary may stand for start at FIRST.
    size_t first = 0;
    for (const HeardEdge& e : heard) {
        auto ref = [&](size_t i) { return int64_t(onsets ? runs[i].anchor : runs[i].begin); };
        while (first < runs.size() && ref(first) - e.heardAt < lag.min)
            ++first;
        int s = 0;
        for (size_t i = first; i < runs.size() && ref(i) - e.heardAt <= lag.max; ++i)
            s = std::max<int>(s, x[runs[i].anchor]);
        if (s == 0 && e.contrast >= kClearContrast) s = kClearStrength;
        if (s > 0) Lay(laid, e.point, s, onsets, points);
    }
    return laid;
}

// The stretches the boundaries are looked for in: around every run of either kind, wide enough for
// the quiet before an onset and after an end, and joined across gaps shorter than a phrase, so that
// the pauses between its words are heard too.
PointSpans LookedAt(const std::vector<Run>& in, const std::vector<Run>& out) {
    constexpr int64_t kPhrasePoints = 200;
    PointSpans spans;
    for (const auto* runs : {&in, &out})
        for (const Run& r : *runs)
            spans.emplace_back(int64_t(r.begin) - kLookAround, int64_t(r.end) + kLookAround);
    std::sort(spans.begin(), spans.end());
    PointSpans joined;
    for (const auto& span : spans) {
        if (!joined.empty() && span.first - joined.back().second < kPhrasePoints) {
            joined.back().second = std::max(joined.back().second, span.second);
        } else {
            joined.push_back(span);
        }
    }
    return joined;
}

}  // namespace

void RefineMagnets(const FrameReader& read, const SoundView& shape, std::vector<uint8_t>& in,
                   std::vector<uint8_t>& out) {
    if (shape.channels <= 0 || shape.rate < 100) return;
    // Runs past the end of the sound (a WAV shorter than its analysis) stay where they are.
    const size_t points = shape.frames / size_t(shape.rate / 100);
    const size_t inPoints = std::min(points, in.size()), outPoints = std::min(points, out.size());
    const std::vector<Run> inRuns = RunsInside(in, inPoints, true);
    const std::vector<Run> outRuns = RunsInside(out, outPoints, false);
    const LoudnessTrack track(read, shape.channels, shape.rate, shape.frames, LookedAt(inRuns, outRuns));
    const HeardEdges edges = VoiceEdges(track);
    in = OnEdges(in, inRuns, edges.onsets, int64_t(inPoints), true);
    out = OnEdges(out, outRuns, edges.ends, int64_t(outPoints), false);
}

void RefineMagnets(const SoundView& sound, std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    if (sound.samples == nullptr) return;
    const FrameReader read = [&sound](int64_t first, size_t count, int16_t* dest) -> size_t {
        if (first < 0 || size_t(first) >= sound.frames) return 0;
        const size_t n = std::min(count, sound.frames - size_t(first));
        const size_t ch = size_t(sound.channels);
        std::copy_n(sound.samples + size_t(first) * ch, n * ch, dest);
        return n;
    };
    RefineMagnets(read, sound, in, out);
}

}  // namespace tle
