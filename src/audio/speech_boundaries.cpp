// Where speech really starts and ends, heard in the sound around a magnet.
//
// The magnets come from 10 ms levels under running means, so they lag the sound by a spread of
// delays: an in-magnet's snapping point lies 4 to 24 points after the onset that made it (12 at
// the middle), an out-magnet run begins up to 22 points after the end of the speech (8 at the
// middle), now and then a little before it. Around each magnet the loudness in the voice's band is
// followed at 2.5 ms steps: the speech is the stretch that stands clearly above the quiet next to it
// and within 35 dB of its loudest moment, short dips bridged. A boundary heard outside the usual delay is
// mostly the music or the noise, not the voice, and the magnet then moves by the usual delay, which over a
// loud bed is right more often than any edge heard in it; only speech standing 40 dB out of silence is
// trusted that far (after speech that stops dead in silence, an out-magnet begins up to 34 points late).
// These choices were measured on spoken sentences with known boundaries over low noise, louder noise and
// music (bench/bench_magnets.cpp) and on recorded voices in a film's sound (bench/bench_snapping.cpp).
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
constexpr int kGapHops = 32;                // a dip shorter than 80 ms (a stop consonant) does not end speech
constexpr float kMinRise = 6.0f;            // dB above the quiet where speech is heard
constexpr float kMinContrast = 9.0f;        // dB from the quiet to the peak for speech to count
constexpr float kClearContrast = 40.0f;     // and for it to be trusted beyond the usual delay
constexpr float kHeardBelowPeak = 35.0f;    // dB under the loudest moment where a voice still counts

// The delays of the magnets behind the sound, in points: accepted, and the usual one.
struct Delay {
    int64_t min, max, usual;
};
constexpr Delay kOnsetDelay{4, 24, 12};
constexpr Delay kEndDelay{-5, 22, 8};

// A boundary heard in the sound, and how far the speech stood above the quiet beside it (dB).
struct Heard {
    int64_t point;
    float contrast;
};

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
constexpr double kVoiceCutoff = 200;  // Hz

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
    const auto halves = Halves(Merged(std::move(spans), m_points));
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

// The quietest fifth of hops [FROM, TO): the level of the quiet beside the speech.
float QuietLevel(const LoudnessTrack& t, int64_t from, int64_t to) {
    std::vector<float> v;
    for (int64_t h = std::max<int64_t>(from, 0); h < std::min(to, t.Hops()); ++h)
        v.push_back(t.Db(h));
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 5), v.end());
    return v[v.size() / 5];
}

// The loudest hop in [FROM, TO) (FROM when the stretch is empty).
int64_t Loudest(const LoudnessTrack& t, int64_t from, int64_t to) {
    int64_t best = from;
    for (int64_t h = from; h < to; ++h)
        if (t.Db(h) > t.Db(best)) best = h;
    return best;
}

// The level speech must reach: clearly above the quiet, and a fifth of the way up to the peak.
float ThresholdOf(float quiet, float peak) {
    return std::max(quiet + std::max(kMinRise, 0.2f * (peak - quiet)), peak - kHeardBelowPeak);
}

// A boundary heard where it may be: within the usual delay, or anywhere the move may reach when
// it is as clear as speech over silence.
int64_t WithinDelay(std::optional<Heard> heard, int64_t ref, Delay delay) {
    if (heard) {
        const int64_t lag = ref - heard->point;
        const bool usual = lag >= delay.min && lag <= delay.max;
        const bool clear = heard->contrast >= kClearContrast && lag >= std::min<int64_t>(delay.min, 0) &&
                           lag <= kMaxPreciseMove;
        if (usual || clear) return heard->point;
    }
    return ref - delay.usual;
}

// The first hop of the stretch above the threshold that holds the loudest moment near the anchor.
std::optional<Heard> OnsetHeard(const LoudnessTrack& t, int64_t anchor) {
    const int64_t a = anchor * kHops;
    const float quiet = QuietLevel(t, a - 50 * kHops, a - 5 * kHops);
    const int64_t loudest =
        Loudest(t, std::max<int64_t>(a - 15 * kHops, 0), std::min(a + 10 * kHops, t.Hops()));
    const float peak = t.Db(loudest);
    if (peak - quiet < kMinContrast) return std::nullopt;
    const float threshold = ThresholdOf(quiet, peak);
    int64_t start = loudest;
    for (int64_t k = loudest; k >= 0 && start - k <= kGapHops; --k)
        if (t.Db(k) >= threshold) start = k;
    return Heard{(start + kHops / 2) / kHops, peak - quiet};
}

// The end of the stretch above the threshold that holds the loudest moment before the run: a hop
// before its last hop, whose 10 ms still reached back into the speech.
std::optional<Heard> EndHeard(const LoudnessTrack& t, int64_t begin) {
    const int64_t a = begin * kHops;
    const float quiet = QuietLevel(t, a - 5 * kHops, a + 40 * kHops);
    const int64_t loudest = Loudest(t, std::max<int64_t>(a - 40 * kHops, 0), std::min(a, t.Hops()));
    const float peak = t.Db(loudest);
    if (peak - quiet < kMinContrast) return std::nullopt;
    const float threshold = ThresholdOf(quiet, peak);
    int64_t last = loudest;
    for (int64_t k = loudest; k < t.Hops() && k - last <= kGapHops; ++k)
        if (t.Db(k) >= threshold) last = k;
    return Heard{(last - 1 + kHops / 2) / kHops, peak - quiet};
}

}  // namespace

int64_t SpeechOnsetFor(const LoudnessTrack& track, int64_t anchor) {
    return WithinDelay(OnsetHeard(track, anchor), anchor, kOnsetDelay);
}

int64_t SpeechEndFor(const LoudnessTrack& track, int64_t begin) {
    return WithinDelay(EndHeard(track, begin), begin, kEndDelay);
}

}  // namespace tle
