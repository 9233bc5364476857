// Auto-timing of parked lines: each line is spoken by the synthesizer, which tells how long it
// lasts; the film's speech is found as islands of speech between pauses and dips; the lines are laid
// in order onto runs of islands by dynamic programming (lengths near the spoken ones scaled to the
// film's pace, long pauses between lines, short ones inside); the ends then follow a fading voice
// and snap to the speech boundaries nearby. Matching the spoken lines' cepstra against the film
// frame by frame was measured too: it placed synthetic voices as well but lost recorded ones
// (bench/bench_autotime.cpp).
#include "audio/auto_timing.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "audio/auto_timing_islands.h"
#include "audio/speech_features.h"
#include "audio/voice_likeness.h"
#include "document/text_utils.h"

namespace tle {
namespace {

constexpr Centis kGap = 5;  // between one line's out-point and the next in-point
constexpr int kFrameCs = kFeatureHopMs / 10;
constexpr int kSilentLineStates = 15;  // a line the synthesizer cannot speak counts as 0.3 s
constexpr int kSnapReach = 12;         // points a boundary may move onto a magnet
// Points a boundary may move later onto a magnet: a voice fades out under the sound, and a sound
// of the bed just before a line makes its speech seem to begin early.
constexpr int kSnapAhead = 30;
constexpr float kSnapPenalty = 0.25f;                        // strength a point farther away must make up
constexpr double kShortestRatio = 0.5, kLongestRatio = 2.0;  // of the expected length: doubtful
constexpr double kSlowestPace = 0.5, kFastestPace = 2.5;     // film frames per spoken frame
constexpr double kSureMargin = 0.5;        // the least a line's other placings must cost more
constexpr int64_t kOneBreath = 5;          // frames: a shorter pause between two lines is no pause
constexpr size_t kQuietReach = 5;          // seconds either side in which the quiet and the loudest are found
constexpr float kSpeechRise = 12.0f;       // dB above the quiet where speech is as likely as not
constexpr float kSpeechBelowPeak = 24.0f;  // nor further below the loudest speech around
constexpr float kSpeechRamp = 8.0f;
constexpr float kNoSound = 1.0f;    // dB: a frame without any sound
constexpr float kNoQuiet = 1e9f;    // the quiet of a second without any sound: none
constexpr int64_t kTailFrames = 8;  // a fading end is followed at most 160 ms
constexpr float kTailRise = 3.0f;   // while it stands this far above the quiet
constexpr float kTailStep = 0.0f;   // and grows no louder (music strikes again, a voice does not)
// A drum hit before a line's voice (see SkipLeadingHits): at most 60 ms, rising 6 dB at once, then
// 100 ms without speech and a voice 12 dB louder within the 0.3 s after; at most 0.5 s in all, and
// at least 0.2 s of the line left.
constexpr int64_t kHitFrames = 3;
constexpr float kHitRise = 6.0f;
constexpr int64_t kHitGap = 5;
constexpr float kHitBelowVoice = 12.0f;
constexpr int64_t kHitVoiceReach = 15;
constexpr int64_t kHitVoiceFrames = 10;
constexpr int64_t kHitReach = 25;
constexpr int kMostHits = 3;
// An echo after the voice: followed at most kEchoFrames further while it stands kEchoRise above the
// quiet and no more than kEchoDepth under the line's loudest frame, and (over kEchoSmooth frames)
// falls kEchoFall a frame give or take kEchoSlack, never rising kEchoStep above its lowest so far.
constexpr int64_t kEchoFrames = 25;
constexpr float kEchoRise = 16.0f;
constexpr float kEchoDepth = 35.0f;
constexpr int64_t kEchoSmooth = 3;
constexpr float kEchoFall = 0.15f;
constexpr float kEchoSlack = 2.0f;
constexpr int64_t kEchoSlackFrames = 10;
constexpr float kEchoStep = 1.0f;
constexpr int64_t kEdgeFrames = 5;      // the 100 ms before and after a line
constexpr double kEdgeSpeech = 0.5;     // must be quieter than speech on average
constexpr double kLeftOverFrames = 30;  // speech left between two lines, in frames (0.6 s)
constexpr double kLeftOverShare = 0.5;  // or half the line's own length, when that is less
// A voice fades on under the bed: the less far the bed lies below the line's loudest frame (less
// than kFadeDepth), the more of the fade it hides, and the out-point moves on by the time such a
// fade takes (kHiddenCsPerDb), at most kHiddenTailMost.
constexpr float kFadeDepth = 45.0f;
constexpr double kHiddenCsPerDb = 0.4;
constexpr Centis kHiddenTailMost = 6;

// A spoken line: its frames from the first to the last heard.
struct SpokenLine {
    SpeechFeatures features;
    std::vector<float> speech;
    bool spoken = false;
};

// A run of consecutive parked lines and the stretch of points they may take.
struct ParkedRun {
    size_t first = 0, last = 0;  // lines [first, last]
    Centis from = 0, to = 0;     // points [from, to)
};

float Clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

std::vector<ParkedRun> ParkedRuns(const std::vector<TSub>& subs, Centis mediaLength) {
    std::vector<ParkedRun> runs;
    for (size_t i = 0; i < subs.size();) {
        if (!IsParked(subs[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j + 1 < subs.size() && IsParked(subs[j + 1]))
            ++j;
        ParkedRun r{i, j, 0, mediaLength};
        if (i > 0) r.from = subs[i - 1].TimeOut + kGap;
        if (j + 1 < subs.size()) r.to = std::min(r.to, subs[j + 1].TimeIn - kGap);
        r.from = std::clamp<Centis>(r.from, 0, std::max<Centis>(mediaLength, 0));
        runs.push_back(r);
        i = j + 1;
    }
    return runs;
}

// The line spoken and measured, cut to the stretch from its first to its last frame of speech.
SpokenLine Speak(SpeechSynthesizer& synth, const std::string& dialogue, const std::string& chosen) {
    SpokenLine line;
    const std::string text = SpokenText(dialogue);
    SynthesizedSpeech speech;
    if (text.empty() || !synth.Speak(text, SpeechLanguageOf(text, chosen), speech) || speech.rate < 8000)
        return line;
    SpeechFeatures f = FeaturesOfSamples(speech.samples.data(), speech.samples.size(), speech.rate);
    if (f.Frames() == 0) return line;
    const float peak = *std::max_element(f.db.begin(), f.db.end());
    std::vector<float> q(f.Frames());
    for (size_t k = 0; k < q.size(); ++k)
        q[k] = Clamp01((f.db[k] - (peak - 35.0f)) / 10.0f);
    size_t a = 0, b = q.size();
    while (a < b && q[a] < 0.5f)
        ++a;
    while (b > a && q[b - 1] < 0.5f)
        --b;
    if (b - a < 2) return line;
    line.features.db.assign(f.db.begin() + long(a), f.db.begin() + long(b));
    line.features.cep.assign(f.cep.begin() + long(a * kFeatureStride),
                             f.cep.begin() + long(b * kFeatureStride));
    line.speech.assign(q.begin() + long(a), q.begin() + long(b));
    line.spoken = true;
    return line;
}

// How surely each frame is speech: how far it stands above the quiet of the seconds around it.
std::vector<float> SpeechCertainty(const std::vector<float>& db, std::vector<float>& quietOf) {
    const size_t n = db.size(), block = 50;
    const size_t blocks = (n + block - 1) / block;
    std::vector<float> quiet(blocks, 0.0f), loud(blocks, 0.0f), v;
    for (size_t b = 0; b < blocks; ++b) {
        // Digital silence (before the sound, after its end, a cut in it) is no quiet to stand out of.
        v.clear();
        for (size_t k = b * block; k < std::min(n, (b + 1) * block); ++k)
            if (db[k] > kNoSound) v.push_back(db[k]);
        if (v.empty()) {
            quiet[b] = kNoQuiet;
            continue;
        }
        std::nth_element(v.begin(), v.begin() + long(v.size() / 10), v.end());
        quiet[b] = v[v.size() / 10];
        loud[b] = *std::max_element(v.begin(), v.end());
    }
    std::vector<float> p(n);
    quietOf.assign(n, 0.0f);
    for (size_t k = 0; k < n; ++k) {
        const size_t b = k / block;
        float floor = quiet[b], peak = loud[b];
        for (size_t c = b >= kQuietReach ? b - kQuietReach : 0; c <= std::min(blocks - 1, b + kQuietReach);
             ++c) {
            floor = std::min(floor, quiet[c]);
            peak = std::max(peak, loud[c]);
        }
        const float threshold = std::max(floor + kSpeechRise, peak - kSpeechBelowPeak);
        quietOf[k] = floor;
        p[k] = Clamp01((db[k] - threshold) / kSpeechRamp + 0.5f);
    }
    return p;
}

// The strongest magnet from BACK points before AT to AHEAD after it, nearer ones preferred; AT when
// none.
Centis Snapped(const std::vector<uint8_t>& magnets, Centis at, int back = kSnapReach,
               int ahead = kSnapReach) {
    Centis best = at;
    float score = 0;
    for (int d = -back; d <= ahead; ++d) {
        const int64_t p = int64_t(at) + d;
        if (p < 0 || p >= int64_t(magnets.size()) || magnets[size_t(p)] == 0) continue;
        const float s = float(magnets[size_t(p)]) - kSnapPenalty * float(std::abs(d)) + 100.0f;
        if (s > score) {
            score = s;
            best = Centis(p);
        }
    }
    return best;
}

// Where one line was laid: its first and last film frame.
struct Placed {
    int64_t firstFrame = -1, lastFrame = -1;
    bool unsure = false;
    double expected = 0;    // frames the line should last
    Centis hiddenTail = 0;  // how much of its fade the bed hides
};

// A voice fades out: the islands leave a line where the frames stop standing clearly above the quiet,
// and the line's end follows the fading sound while it still falls (music strikes again, a voice
// does not) and stands above the quiet, and the next line has not begun.
void ExtendTails(std::vector<Placed>& placed, const std::vector<float>& db, const std::vector<float>& quiet) {
    const int64_t n = int64_t(db.size());
    for (size_t k = 0; k < placed.size(); ++k) {
        Placed& p = placed[k];
        if (p.lastFrame < 0) continue;
        const int64_t next = k + 1 < placed.size() ? placed[k + 1].firstFrame : n;
        const int64_t limit = std::min(next - 1, p.lastFrame + kTailFrames);
        const float pause = quiet[size_t(p.lastFrame)];
        while (p.lastFrame < limit) {
            const float now = db[size_t(p.lastFrame)], after = db[size_t(p.lastFrame + 1)];
            if (after <= pause + kTailRise || after > now + kTailStep) break;
            ++p.lastFrame;
        }
        // A reverberant voice rings on after it has stopped: in a quiet scene the end follows the
        // echo while it dies away steadily, until it lies deep under the line's loudest frame.
        const auto level = [&](int64_t i) {
            const int64_t to = std::min(n, i + kEchoSmooth);
            return std::accumulate(db.begin() + long(i), db.begin() + long(to), 0.0f) / float(to - i);
        };
        const int64_t from = p.lastFrame;
        const int64_t echoLimit = std::min(next - 1, from + kEchoFrames);
        const float start = level(from);
        const float peak = *std::max_element(db.begin() + long(std::clamp<int64_t>(p.firstFrame, 0, from)),
                                             db.begin() + long(from) + 1);
        float lowest = start;
        while (p.lastFrame < echoLimit) {
            const float after = level(p.lastFrame + 1);
            const int64_t on = p.lastFrame + 1 - from;
            const float steady = start - kEchoFall * float(on) +
                                 kEchoSlack * std::max(0.0f, 1.0f - float(on) / float(kEchoSlackFrames));
            if (after <= pause + kEchoRise || after < peak - kEchoDepth || after > lowest + kEchoStep ||
                after > steady)
                break;
            lowest = std::min(lowest, after);
            ++p.lastFrame;
        }
    }
}

// The bed hides the last of a fading voice: the less far it lies below the line's loudest frame, the
// more of the fade is lost under it.
void HiddenTails(std::vector<Placed>& placed, const std::vector<float>& db, const std::vector<float>& quiet) {
    for (Placed& p : placed) {
        if (p.lastFrame < 0 || p.firstFrame > p.lastFrame) continue;
        const float bed = quiet[size_t(p.lastFrame)];
        if (bed >= kNoQuiet) continue;  // digital silence hides nothing
        const float peak =
            *std::max_element(db.begin() + long(p.firstFrame), db.begin() + long(p.lastFrame) + 1);
        const float hidden = kFadeDepth - (peak - bed);
        if (hidden > 0)
            p.hiddenTail = std::min(kHiddenTailMost, Centis(std::lround(hidden * kHiddenCsPerDb)));
    }
}

// A drum hit just before a line: a burst of at most kHitFrames that rises at once (kHitRise over the
// two frames before it), followed by at least kHitGap frames that are not speech and then by a voice
// at least kHitBelowVoice louder. The line begins after it (and after a second or third such hit).
// A voice's own first sound, a "t" or "k", runs straight into its vowel: no gap, no hit.
void SkipLeadingHits(std::vector<Placed>& placed, const std::vector<float>& speech,
                     const std::vector<float>& db) {
    for (Placed& p : placed) {
        if (p.firstFrame < 2 || p.lastFrame < 0) continue;
        const int64_t start = p.firstFrame;
        for (int hits = 0; hits < kMostHits; ++hits) {
            const int64_t s = p.firstFrame;
            int64_t e = s, loudest = s;
            for (; e <= p.lastFrame && speech[size_t(e)] >= kSpeechFrame; ++e)
                if (db[size_t(e)] > db[size_t(loudest)]) loudest = e;
            if (e == s || e - s > kHitFrames || loudest > s + 1) break;
            int64_t voice = e;
            while (voice <= p.lastFrame && speech[size_t(voice)] < kSpeechFrame)
                ++voice;
            if (voice - e < kHitGap || voice - start > kHitReach || p.lastFrame - voice < kHitVoiceFrames)
                break;
            const float peak = db[size_t(loudest)];
            if (peak - std::min(db[size_t(s - 1)], db[size_t(s - 2)]) < kHitRise) break;
            float voiceLoudest = 0;
            for (int64_t t = voice; t <= std::min(p.lastFrame, voice + kHitVoiceReach); ++t)
                voiceLoudest = std::max(voiceLoudest, db[size_t(t)]);
            if (voiceLoudest - peak < kHitBelowVoice) break;
            p.firstFrame = voice;
        }
    }
}

class RunTimer {
public:
    RunTimer(const AutoTimingRequest& request, const FilmSound& sound, SpeechSynthesizer& synth,
             const std::function<bool(double)>& progress)
        : m_request(request), m_sound(sound), m_synth(synth), m_progress(progress) {}

    // Times the lines of RUN in SUBS; false when stopped.
    bool Time(const ParkedRun& run, std::vector<TSub>& subs, std::vector<size_t>& unsure) {
        const size_t lines = run.last - run.first + 1;
        std::vector<SpokenLine> spoken;
        for (size_t k = 0; k < lines; ++k) {
            if (k % 16 == 0 && !m_progress(0.3 * double(k) / double(lines))) return false;
            spoken.push_back(Speak(m_synth, std::string(subs[run.first + k].Dialogue), m_request.language));
        }
        const int64_t firstFrame = run.from / kFrameCs;
        const int64_t frames = std::max<int64_t>(0, run.to / kFrameCs - firstFrame);
        std::vector<Placed> placed;
        if (frames > 0) {
            if (!m_progress(0.3)) return false;
            SpeechFeatures f = FeaturesOfSound(m_sound.read, m_sound.channels, m_sound.rate, m_sound.frames,
                                               firstFrame, frames);
            std::vector<float> quiet;
            std::vector<float> speech = SpeechCertainty(f.db, quiet);
            LowerBedCertainty(speech, f);
            if (!m_progress(0.45)) return false;
            const SpeechIslands islands = IslandsOf(speech, f.db, quiet);
            bool stopped = false;
            placed = Lay(spoken, speech, islands, stopped);
            if (stopped || !m_progress(0.95)) return false;
            MarkDoubtful(placed, speech);
            SkipLeadingHits(placed, speech, f.db);
            ExtendTails(placed, f.db, quiet);
            HiddenTails(placed, f.db, quiet);
        } else {
            placed.assign(lines, Placed{0, 0, true});
        }
        Apply(run, firstFrame, placed, spoken, subs, unsure);
        return true;
    }

private:
    // The lines laid onto the islands twice: first at the pace the film's speech and the spoken
    // lines give, then at the pace the first placing found (the median of its lines).
    std::vector<Placed> Lay(const std::vector<SpokenLine>& spoken, const std::vector<float>& speech,
                            const SpeechIslands& islands, bool& stopped) const {
        const size_t lines = spoken.size();
        std::vector<double> length(lines);
        double spokenFrames = 0;
        for (size_t k = 0; k < lines; ++k) {
            length[k] = spoken[k].spoken ? double(spoken[k].speech.size()) : kSilentLineStates;
            spokenFrames += length[k];
        }
        const double filmSpeech = std::accumulate(speech.begin(), speech.end(), 0.0);
        double pace = std::clamp(filmSpeech / std::max(spokenFrames, 1.0), kSlowestPace, kFastestPace);
        std::vector<IslandSpan> spans;
        std::vector<double> expected(lines);
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t k = 0; k < lines; ++k)
                expected[k] = pace * length[k];
            spans = PlaceOnIslands(
                islands, expected,
                [&](double share) {
                    stopped = stopped || !m_progress(0.45 + 0.25 * (pass + share));
                    return !stopped;
                },
                pass == 1);
            if (stopped) return {};
            std::vector<double> paces;
            for (size_t k = 0; k < lines; ++k)
                if (spans[k].first >= 0)
                    paces.push_back(
                        double(islands.end[size_t(spans[k].last)] - islands.begin[size_t(spans[k].first)]) /
                        length[k]);
            if (paces.empty()) break;
            std::nth_element(paces.begin(), paces.begin() + long(paces.size() / 2), paces.end());
            pace = std::clamp(paces[paces.size() / 2], kSlowestPace, kFastestPace);
        }
        std::vector<Placed> placed(lines);
        const int64_t frames = int64_t(speech.size());
        int64_t after = -1;
        for (size_t k = 0; k < lines; ++k) {
            Placed& p = placed[k];
            if (spans[k].first < 0) {
                // No speech left for it: it follows the line before at its expected length.
                p.firstFrame = std::min<int64_t>(after + 1, frames - 1);
                p.lastFrame = std::min<int64_t>(p.firstFrame + int64_t(expected[k]), frames - 1);
                p.unsure = true;
            } else {
                p.firstFrame = islands.begin[size_t(spans[k].first)];
                p.lastFrame = islands.end[size_t(spans[k].last)] - 1;
                const double ratio = double(p.lastFrame - p.firstFrame + 1) / std::max(expected[k], 1.0);
                // Unsure when the lines around could as well be laid so that this one lies elsewhere.
                p.unsure = ratio < kShortestRatio || ratio > kLongestRatio || spans[k].margin < kSureMargin;
                // Parted from the line before without a pause: two lines in one breath.
                if (k > 0 && spans[k - 1].last + 1 == spans[k].first &&
                    islands.gap[size_t(spans[k].first)] < kOneBreath)
                    p.unsure = true;
            }
            after = p.lastFrame;
            p.expected = expected[k];
        }
        return placed;
    }

    // A line is doubtful when the film speaks right before or after it, or when speech nobody took
    // lies next to it (0.6 s of it, or half as much as the line itself says).
    static void MarkDoubtful(std::vector<Placed>& placed, const std::vector<float>& speech) {
        const int64_t n = int64_t(speech.size());
        const auto speechIn = [&](int64_t from, int64_t to, bool mean) {
            double sum = 0;
            int64_t count = 0;
            for (int64_t t = std::max<int64_t>(from, 0); t < std::min(to, n); ++t, ++count)
                sum += speech[size_t(t)];
            return mean ? (count ? sum / double(count) : 0.0) : sum;
        };
        for (size_t k = 0; k < placed.size(); ++k) {
            Placed& p = placed[k];
            if (speechIn(p.firstFrame - kEdgeFrames, p.firstFrame, true) > kEdgeSpeech ||
                speechIn(p.lastFrame + 1, p.lastFrame + 1 + kEdgeFrames, true) > kEdgeSpeech)
                p.unsure = true;
            const int64_t before = k > 0 ? placed[k - 1].lastFrame + 1 : 0;
            const int64_t next = k + 1 < placed.size() ? placed[k + 1].firstFrame : n;
            const double most = std::min(kLeftOverFrames, kLeftOverShare * p.expected);
            if (speechIn(before, p.firstFrame, false) > most || speechIn(p.lastFrame + 1, next, false) > most)
                p.unsure = true;
        }
    }

    void Apply(const ParkedRun& run, int64_t firstFrame, const std::vector<Placed>& placed,
               const std::vector<SpokenLine>& spoken, std::vector<TSub>& subs,
               std::vector<size_t>& unsure) const {
        const size_t lines = placed.size();
        const Centis m = m_request.minDuration;
        std::vector<Centis> in(lines), out(lines);
        for (size_t k = 0; k < lines; ++k) {
            const Centis a = Centis((firstFrame + placed[k].firstFrame) * kFrameCs - kFrameCs / 2);
            const Centis b = Centis((firstFrame + placed[k].lastFrame) * kFrameCs + kFrameCs / 2);
            in[k] = Snapped(m_request.magnetsIn, std::max<Centis>(a, 0), kSnapReach, kSnapAhead);
            out[k] = Snapped(m_request.magnetsOut, b + Centis(m_request.outDelay), kSnapReach, kSnapAhead) +
                     placed[k].hiddenTail;
        }
        std::vector<bool> doubtful(lines);
        for (size_t k = 0; k < lines; ++k)
            doubtful[k] = placed[k].unsure || !spoken[k].spoken;
        // The alignment tool's rules: a gap before each next line, every line at least M long.
        in[0] = std::max(in[0], run.from);
        for (size_t k = 0; k + 1 < lines; ++k) {
            out[k] = std::min(out[k], in[k + 1] - kGap);
            out[k] = std::max(out[k], in[k] + m);
            in[k + 1] = std::max(in[k + 1], out[k] + kGap);
        }
        out[lines - 1] = std::max(out[lines - 1], in[lines - 1] + m);
        // A line pushed past the end of its stretch keeps its length and is doubtful.
        const Centis end = std::max(run.to, run.from);
        for (size_t k = lines; k-- > 0;) {
            const Centis limit = k + 1 < lines ? in[k + 1] - kGap : end;
            if (out[k] <= limit) continue;
            const Centis length = std::max(out[k] - in[k], m);
            out[k] = limit;
            in[k] = out[k] - length;
            doubtful[k] = true;
        }
        for (size_t k = 0; k < lines; ++k) {
            TSub& s = subs[run.first + k];
            s.TimeIn = std::max<Centis>(in[k], 0);
            s.TimeOut = std::max(out[k], s.TimeIn + m);
            s.Changed = true;
            if (doubtful[k] || s.TimeIn < run.from) unsure.push_back(run.first + k);
        }
    }

    const AutoTimingRequest& m_request;
    const FilmSound& m_sound;
    SpeechSynthesizer& m_synth;
    const std::function<bool(double)>& m_progress;
};

}  // namespace

bool IsParked(const TSub& sub) {
    return sub.TimeIn >= ParkingTime;
}

std::string SpeechLanguageOf(const std::string& text, const std::string& chosen) {
    if (IsHaveChinese(Utf8ToUtf16(text))) return "cmn";
    return chosen.empty() ? "en" : chosen;
}

std::string SpokenText(const std::string& dialogue) {
    std::string out;
    for (size_t i = 0; i < dialogue.size(); ++i) {
        const char c = dialogue[i];
        if (c == '{') {
            const size_t close = dialogue.find('}', i);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        if (c == '\\' && i + 1 < dialogue.size() &&
            std::string_view("Nnh").find(dialogue[i + 1]) != std::string_view::npos) {
            out += ' ';
            ++i;
            continue;
        }
        out += c;
    }
    const size_t a = out.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return out.substr(a, out.find_last_not_of(" \t\r\n") - a + 1);
}

AutoTimingResult AutoTime(const AutoTimingRequest& request, const FilmSound& sound, SpeechSynthesizer& synth,
                          const AutoTimingProgress& progress) {
    AutoTimingResult result;
    result.subs = request.subs;
    const std::vector<ParkedRun> runs = ParkedRuns(request.subs, request.mediaLength);
    size_t total = 0, done = 0;
    for (const ParkedRun& r : runs)
        total += r.last - r.first + 1;
    int shown = -1;
    for (const ParkedRun& r : runs) {
        const size_t lines = r.last - r.first + 1;
        const std::function<bool(double)> share = [&](double part) {
            const int percent =
                int(100.0 * (double(done) + part * double(lines)) / double(std::max<size_t>(total, 1)));
            if (percent == shown || !progress) return true;
            shown = percent;
            return progress(std::clamp(percent, 0, 99));
        };
        if (!RunTimer(request, sound, synth, share).Time(r, result.subs, result.unsure)) return result;
        for (size_t k = r.first; k <= r.last; ++k)
            result.timed.push_back(k);
        done += lines;
    }
    if (progress && !progress(100)) return result;
    result.finished = true;
    return result;
}

}  // namespace tle
