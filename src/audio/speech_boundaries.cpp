// Where a voice starts and stops, heard in the sound around the magnets.
//
// The magnets come from 10 ms levels under running means: they tell where the level changed, late
// and not always for the voice. Around them the sound is followed at 2.5 ms steps in the voice's
// band, above 200 Hz, where a music bed's bass line and drums lie below. The quiet of the bed
// beside the voice is a low share of the levels within 1.5 s; the voice is heard where its level
// over 25 ms stands 6 dB above that quiet, dips shorter than 70 ms (a stop consonant before its
// release) bridged, for at least 30 ms and 9 dB clear of the quiet at its loudest. It starts where
// it first comes within 35 dB of the first word's loudest moment and ends where it last does of the
// last word's (of the voice's in the last second, when a faint bed ran on after it); where the bed hides the
// end of that fall, the voice is taken to go on falling at the rate it fell into the bed, for at most 30 ms
// more. Where music rose just before the voice, the first rise is the music's: the vowel's steep attack out
// of it is an onset too, and a click placed on the voice stays there rather than going back to the music.
// These choices were measured on recorded voices in a film's sound, clean, over pink noise and over music 20
// and 14 dB down (bench/bench_snapping.cpp), and on synthetic speech (bench/bench_magnets.cpp).
#include "audio/speech_boundaries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

namespace tle {
namespace {

constexpr int kHops = LoudnessTrack::kHopsPerPoint;
constexpr int64_t kChunkPoints = 50;        // points read and filtered at a time
constexpr int64_t kLeadInPoints = 3;        // read before them, for the filter to settle
constexpr int64_t kParallelPoints = 30000;  // five minutes of sound: worth a second thread
constexpr double kVoiceCutoff = 200;        // Hz: the voice's band starts here

constexpr int64_t kFloorReach = 150;      // points either side whose levels give the bed's quiet
constexpr int64_t kFloorStep = 10;        // points between two measures of it
constexpr double kFloorShare = 0.15;      // the share of those levels below the quiet
constexpr float kMinRise = 6.0f;          // dB above the quiet where a voice is heard
constexpr float kMinContrast = 9.0f;      // dB from the quiet to its loudest moment for it to count
constexpr int64_t kPauseHops = 28;        // a dip shorter than 70 ms does not end it
constexpr int64_t kSlowHops = 4;          // hops either side of the level a voice is heard on
constexpr int64_t kMinVoiceHops = 12;     // nor is anything shorter than 30 ms a voice
constexpr int64_t kQuietSeenHops = 8;     // the quiet heard before an onset or after an end
constexpr int64_t kWordHops = 160;        // 400 ms: the first or last word, for its loudest moment
constexpr float kHeardBelowPeak = 35.0f;  // dB under that moment where a voice still counts
// A stretch may run on after the voice in a faint bed (music fading out of silence after it): when
// its last 400 ms stand more than 15 dB under its loudest moment in the last second, they are the
// bed, and the end is heard against that moment instead.
constexpr int64_t kVoiceSeenHops = 400;
constexpr float kTailBelowVoice = 15.0f;
constexpr float kDecayDb = 10.0f;       // the fall into the bed that gives its rate
constexpr int64_t kMaxHiddenHops = 12;  // at most 30 ms of it hidden under the bed
// Under a bed that rose just before the voice, the first rise out of the quiet is the bed's; the
// vowel's attack out of it is a boundary too: a rise of at least 8 dB over 25 ms, at least 25 ms
// after the first rise, out of a stretch at least 12 dB under the word's loudest moment, and only
// where the voice stands less than 45 dB over the quiet (a bed to hear at all; in near silence the
// sound before the attack is the voice's own soft start).
constexpr int64_t kAttackHops = 10;
constexpr float kAttackDb = 8.0f;
constexpr int64_t kAttackAfterHops = 10;
constexpr float kBedBelowPeak = 12.0f;
constexpr float kBedContrast = 45.0f;
// Nor where the bed before the first rise is steady (noise, not music: it never rose by itself):
// its levels over the 1.5 s before, from the lowest 15% to the lowest 40%, spread less than 1.5 dB.
constexpr int64_t kBedSeenHops = 600;
constexpr float kSteadyBedDb = 1.5f;

// Joins overlapping or touching spans and clips them to the sound.
PointSpans Merged(PointSpans spans, int64_t points) {
    std::sort(spans.begin(), spans.end());
    PointSpans out;
    for (auto [first, last] : spans) {
        first = std::max<int64_t>(first, 0);
        last = std::min(last, points);
        if (first >= last) continue;
        if (!out.empty() && first <= out.back().second) {
            out.back().second = std::max(out.back().second, last);
        } else {
            out.emplace_back(first, last);
        }
    }
    return out;
}

// Eight independent sums, so that the compiler can keep them in one vector register.
float SumOfSquares(const float* x, int64_t n) {
    float lane[8] = {};
    int64_t i = 0;
    for (; i + 8 <= n; i += 8)
        for (int j = 0; j < 8; ++j)
            lane[j] += x[i + j] * x[i + j];
    float sum = 0;
    for (; i < n; ++i)
        sum += x[i] * x[i];
    for (float v : lane)
        sum += v;
    return sum;
}

// The channels' sum of N frames; one and two channels in loops the compiler can vectorise.
void MixDown(const int16_t* frames, int64_t n, int channels, float* mono) {
    if (channels == 1) {
        for (int64_t i = 0; i < n; ++i)
            mono[i] = float(frames[i]);
    } else if (channels == 2) {
        for (int64_t i = 0; i < n; ++i)
            mono[i] = float(frames[2 * i]) + float(frames[2 * i + 1]);
    } else {
        for (int64_t i = 0; i < n; ++i) {
            int v = 0;
            for (int c = 0; c < channels; ++c)
                v += frames[i * channels + c];
            mono[i] = float(v);
        }
    }
}

// A second-order Butterworth high-pass: what lies below the voice (a bed's bass line, its drums)
// stays out of the level, fricatives and the voice's harmonics stay in.
struct HighPass {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    HighPass(double cutoff, double rate) {
        const double w = 2 * M_PI * cutoff / rate, c = std::cos(w), alpha = std::sin(w) / std::sqrt(2.0);
        const double a0 = 1 + alpha;
        b0 = float((1 + c) / 2 / a0);
        b1 = float(-(1 + c) / a0);
        b2 = b0;
        a1 = float(-2 * c / a0);
        a2 = float((1 - alpha) / a0);
    }
    void Run(float* x, int64_t n) {
        for (int64_t i = 0; i < n; ++i) {
            const float y = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x[i];
            y2 = y1;
            y1 = y;
            x[i] = y;
        }
    }
};

// The mean square of the channels' sum, high-passed, over each hop of points [FIRST, LAST) into
// ENERGY. The sound is read and filtered a block of kChunkPoints at a time, each block from the same
// multiple of kChunkPoints and with the same lead-in before it, so that a hop's value never depends
// on where a stretch asked for begins.
void MeasureSpan(const FrameReader& read, int channels, int64_t spp, int64_t first, int64_t last,
                 std::vector<float>& energy) {
    std::vector<int16_t> frames;
    std::vector<float> mono;
    for (int64_t p0 = first / kChunkPoints * kChunkPoints; p0 < last; p0 += kChunkPoints) {
        const int64_t lead = std::min(p0, kLeadInPoints);
        const int64_t p1 = std::min(last, p0 + kChunkPoints);
        const int64_t n = (p1 - p0 + lead) * spp;
        frames.resize(static_cast<size_t>(n * channels));
        const int64_t got = std::clamp<int64_t>(
            static_cast<int64_t>(read((p0 - lead) * spp, size_t(n), frames.data())), 0, n);
        std::fill(frames.begin() + got * channels, frames.end(), int16_t(0));
        mono.resize(static_cast<size_t>(n));
        MixDown(frames.data(), n, channels, mono.data());
        HighPass(kVoiceCutoff, double(spp) * 100).Run(mono.data(), n);
        for (int64_t h = std::max(first, p0) * kHops; h < p1 * kHops; ++h) {
            const int64_t base = (h / kHops - p0 + lead) * spp;
            const int64_t from = base + (h % kHops) * spp / kHops;
            const int64_t to = base + (h % kHops + 1) * spp / kHops;
            energy[size_t(h)] = SumOfSquares(mono.data() + from, to - from) / float(to - from);
        }
    }
}

// Each hop of [FROM, TO) is heard over the 10 ms around it, so that single periods of a low voice do
// not flicker.
void Smooth(const std::vector<float>& energy, int64_t from, int64_t to, std::vector<float>& db) {
    const int64_t n = int64_t(energy.size());
    for (int64_t h = from; h < to; ++h) {
        double sum = 0;
        for (int64_t k = std::max<int64_t>(0, h - 2); k <= std::min(n - 1, h + 1); ++k)
            sum += energy[size_t(k)];
        db[size_t(h)] = float(10.0 * std::log10(sum / 4 + 1.0));
    }
}

// SPANS cut into two parts of about the same length.
std::array<PointSpans, 2> Halves(const PointSpans& spans) {
    int64_t total = 0;
    for (const auto& [first, last] : spans)
        total += last - first;
    std::array<PointSpans, 2> halves;
    int64_t left = total / 2;  // points still to go into the first half
    for (const auto& [first, last] : spans) {
        const int64_t cut = first + std::clamp<int64_t>(left, 0, last - first);
        if (cut > first) halves[0].emplace_back(first, cut);
        if (last > cut) halves[1].emplace_back(cut, last);
        left -= cut - first;
    }
    return halves;
}

// WORK on both halves, the second on a thread of its own when there is enough to share: a long
// film's analysis is read in about half the time on two cores.
template <typename Work>
void InParallel(const std::array<PointSpans, 2>& halves, Work work) {
    int64_t second = 0;
    for (const auto& [first, last] : halves[1])
        second += last - first;
    if (second < kParallelPoints) {
        work(halves[0]);
        work(halves[1]);
        return;
    }
    std::thread helper([&] { work(halves[1]); });
    work(halves[0]);
    helper.join();
}

}  // namespace

LoudnessTrack::LoudnessTrack(const FrameReader& read, int channels, int rate, size_t frames,
                             PointSpans spans) {
    channels = std::max(channels, 1);
    const int64_t spp = std::max(rate / 100, kHops);
    m_points = static_cast<int64_t>(frames) / spp;
    std::vector<float> energy(size_t(m_points * kHops), 0.0f);
    m_db.assign(energy.size(), 0.0f);
    m_spans = Merged(std::move(spans), m_points);
    const auto halves = Halves(m_spans);
    InParallel(halves, [&](const PointSpans& part) {
        for (const auto& [first, last] : part)
            MeasureSpan(read, channels, spp, first, last, energy);
    });
    InParallel(halves, [&](const PointSpans& part) {
        for (const auto& [first, last] : part)
            Smooth(energy, first * kHops, last * kHops, m_db);
    });
}

namespace {

// The quiet of the bed at each hop of the stretch of points [FIRST, LAST): a low share of the
// points' levels within kFloorReach, measured every kFloorStep points and joined by straight lines.
std::vector<float> QuietOf(const LoudnessTrack& t, int64_t first, int64_t last) {
    std::vector<float> level(size_t(last - first));
    for (int64_t p = first; p < last; ++p) {
        float sum = 0;
        for (int k = 0; k < kHops; ++k)
            sum += t.Db(p * kHops + k);
        level[size_t(p - first)] = sum / kHops;
    }
    std::vector<float> measured, window;
    for (int64_t c = first; c < last + kFloorStep; c += kFloorStep) {
        const int64_t from = std::max(first, c - kFloorReach), to = std::min(last, c + kFloorReach);
        window.assign(level.begin() + (from - first), level.begin() + std::max(from, to) - first);
        if (window.empty()) window.push_back(0);
        const auto k = window.begin() + long(double(window.size() - 1) * kFloorShare);
        std::nth_element(window.begin(), k, window.end());
        measured.push_back(*k);
    }
    std::vector<float> quiet(size_t((last - first) * kHops));
    const int64_t stepHops = kFloorStep * kHops;
    for (size_t h = 0; h < quiet.size(); ++h) {
        const size_t i = h / size_t(stepHops);
        const float f = float(h % size_t(stepHops)) / float(stepHops);
        const float lo = measured[i], hi = measured[std::min(measured.size() - 1, i + 1)];
        quiet[h] = lo + (hi - lo) * f;
    }
    return quiet;
}

// The loudest hop of [FROM, TO]; the latest of equals when LATEST.
int64_t LoudestIn(const LoudnessTrack& t, int64_t from, int64_t to, bool latest) {
    int64_t best = from;
    for (int64_t h = from; h <= to; ++h)
        if (t.Db(h) > t.Db(best) || (latest && t.Db(h) == t.Db(best))) best = h;
    return best;
}

// The point where the voice's own attack starts after hop FROM and before hop TOP, the loudest of
// the first word (PEAK dB); -1 when the level rises steeply only out of the voice itself.
int64_t AttackAfter(const LoudnessTrack& t, int64_t from, int64_t top, float peak) {
    float before = t.Db(from);
    for (int64_t h = from + 1; h + kAttackHops <= top; ++h) {
        before = std::max(before, t.Db(h));
        if (before > peak - kBedBelowPeak) return -1;
        if (h - from < kAttackAfterHops || t.Db(h + kAttackHops) - t.Db(h) < kAttackDb) continue;
        int64_t quietest = h;  // the rise starts from the quietest moment just before it
        for (int64_t k = h; k >= h - kAttackHops / 2; --k)
            if (t.Db(k) < t.Db(quietest)) quietest = k;
        return (quietest + kHops / 2) / kHops;
    }
    return -1;
}

// Whether the bed heard in the stretch of hops [FROM, TO) is steady: its levels, a point apart, spread
// little (too little of it heard counts as steady).
bool SteadyBed(const LoudnessTrack& t, int64_t from, int64_t to) {
    std::vector<float> levels;
    for (int64_t h = from; h < to; h += kHops)
        levels.push_back(t.Db(h));
    if (levels.size() <= 20) return true;
    std::sort(levels.begin(), levels.end());
    return levels[levels.size() * 40 / 100] - levels[levels.size() * 15 / 100] < kSteadyBedDb;
}

// The voice's edges in the stretch of hops [A, B) whose quiet is QUIET, added to EDGES.
void EdgesIn(const LoudnessTrack& t, int64_t a, int64_t b, const std::vector<float>& quiet,
             HeardEdges& edges) {
    auto q = [&](int64_t h) { return quiet[size_t(h - a)]; };
    // Whether the voice is heard is judged on the level over 25 ms, on which a steady bed's own
    // flutter stays within the rise.
    std::vector<float> slow(size_t(b - a));
    for (int64_t h = a; h < b; ++h) {
        float sum = 0;
        int n = 0;
        for (int64_t k = std::max(a, h - kSlowHops); k <= std::min(b - 1, h + kSlowHops); ++k, ++n)
            sum += t.Db(k);
        slow[size_t(h - a)] = sum / float(n);
    }
    auto heard = [&](int64_t h) { return slow[size_t(h - a)] >= q(h) + kMinRise; };
    for (int64_t h = a; h < b;) {
        if (!heard(h)) {
            ++h;
            continue;
        }
        const int64_t s = h;
        int64_t e = h;
        for (int64_t k = h; k < b && k - e <= kPauseHops; ++k)
            if (heard(k)) e = k;
        h = e + 1;
        int64_t loud = 0;  // hops where the voice itself, not its 25 ms, stands above the quiet
        for (int64_t k = s; k <= e; ++k)
            loud += t.Db(k) >= q(k) + kMinRise ? 1 : 0;
        if (loud < kMinVoiceHops) continue;
        const float contrast = t.Db(LoudestIn(t, s, e, false)) - std::max(q(s), q(e));
        if (contrast < kMinContrast) continue;
        if (s >= a + kQuietSeenHops) {
            const float peak = t.Db(LoudestIn(t, s, std::min(e, s + kWordHops), false));
            const float threshold = std::max(q(s) + kMinRise, peak - kHeardBelowPeak);
            int64_t o = s;
            while (o < e && t.Db(o) < threshold)
                ++o;
            const int64_t onset = (o + kHops / 2) / kHops;
            edges.onsets.push_back({onset, contrast, onset});
            if (contrast < kBedContrast) {
                const int64_t attack =
                    AttackAfter(t, o, LoudestIn(t, s, std::min(e, s + kWordHops), false), peak);
                if (attack > onset && !SteadyBed(t, std::max(a, o - kBedSeenHops), o))
                    edges.onsets.push_back({attack, contrast, onset});
            }
        }
        if (e < b - kQuietSeenHops) {
            const float word = t.Db(LoudestIn(t, std::max(s, e - kWordHops), e, true));
            const float voice = t.Db(LoudestIn(t, std::max(s, e - kVoiceSeenHops), e, true));
            const float peak = voice - word > kTailBelowVoice ? voice : word;
            const float threshold = std::max(q(e) + kMinRise, peak - kHeardBelowPeak);
            int64_t z = e;
            while (z > s && t.Db(z) < threshold)
                --z;
            // The bed hides the rest of the fall: it goes on at the rate the voice fell into the bed.
            const float hidden = threshold - (peak - kHeardBelowPeak);
            if (hidden > 0) {
                int64_t above = z;
                while (above > s && t.Db(above) < threshold + kDecayDb)
                    --above;
                const float rate = kDecayDb / float(std::max<int64_t>(z - above, 1));
                z += std::min(int64_t(hidden / rate), kMaxHiddenHops);
            }
            // A hop before the last one heard, whose 10 ms still reached back into the voice.
            const int64_t end = (z - 1 + kHops / 2) / kHops;
            edges.ends.push_back({end, contrast, end});
        }
    }
}

}  // namespace

HeardEdges VoiceEdges(const LoudnessTrack& t) {
    HeardEdges edges;
    for (const auto& [first, last] : t.Spans())
        EdgesIn(t, first * kHops, last * kHops, QuietOf(t, first, last), edges);
    return edges;
}

}  // namespace tle
