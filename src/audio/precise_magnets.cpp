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

// In-magnet runs rise to their peak early and may stay there a while: each moves so that its peak
// sits on the onset, and the peak's repeats after it are left out, so that a step backwards onto
// the speech lands on the onset and not on a later point of equal strength.
std::vector<uint8_t> MovedInRuns(const LoudnessTrack& track, const std::vector<uint8_t>& in,
                                 const std::vector<Run>& runs, int64_t points) {
    std::vector<uint8_t> moved = Without(in, runs);
    for (const Run& r : runs) {
        int64_t shift = SpeechOnsetFor(track, int64_t(r.anchor)) - int64_t(r.anchor);
        if (std::abs(shift) > kMaxPreciseMove) shift = 0;
        shift = std::clamp<int64_t>(shift, -int64_t(r.begin), points - int64_t(r.end));
        std::vector<uint8_t> values(in.begin() + long(r.begin), in.begin() + long(r.end));
        const auto peak = values.begin() + long(r.anchor - r.begin);
        values.erase(std::remove(peak + 1, values.end(), *peak), values.end());
        int64_t at = int64_t(r.begin) + shift;
        for (uint8_t v : values)
            Keep(moved, size_t(at++), v);
    }
    return moved;
}

// Out-magnet runs begin after the voice has fallen and grow to their peak long after it: each is
// laid out afresh from the end of the voice, its strongest value there and the lower ones after
// it, so that an out-point snaps onto the end and nowhere later.
std::vector<uint8_t> MovedOutRuns(const LoudnessTrack& track, const std::vector<uint8_t>& out,
                                  const std::vector<Run>& runs, int64_t points) {
    std::vector<uint8_t> moved = Without(out, runs);
    for (const Run& r : runs) {
        const int64_t end = SpeechEndFor(track, int64_t(r.begin));
        std::vector<uint8_t> values(out.begin() + long(r.begin), out.begin() + long(r.end));
        std::sort(values.begin(), values.end(), std::greater<>());
        // Only the first of the strongest values stays, so that it alone is the peak.
        const auto lower =
            std::upper_bound(values.begin() + 1, values.end(), values.front(), std::greater<>());
        values.erase(values.begin() + 1, lower);
        const int64_t room = points - int64_t(values.size());
        if (std::abs(end - int64_t(r.begin)) > kMaxPreciseMove || room < 0) {
            for (size_t j = r.begin; j < r.end; ++j)
                Keep(moved, j, out[j]);
            continue;
        }
        int64_t at = std::clamp<int64_t>(end, 0, room);
        for (uint8_t v : values)
            Keep(moved, size_t(at++), v);
    }
    return moved;
}

// The stretches the searches look at: around every run of either kind.
PointSpans LookedAt(const std::vector<Run>& in, const std::vector<Run>& out) {
    PointSpans spans;
    for (const auto* runs : {&in, &out})
        for (const Run& r : *runs)
            spans.emplace_back(int64_t(std::min(r.begin, r.anchor)) - kLookBefore,
                               int64_t(std::max(r.begin, r.anchor)) + kLookAfter);
    return spans;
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
    in = MovedInRuns(track, in, inRuns, int64_t(inPoints));
    out = MovedOutRuns(track, out, outRuns, int64_t(outPoints));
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
