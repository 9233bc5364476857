// Auto-timing of parked lines: each line is spoken by the synthesizer, the spoken lines are laid
// end to end with a pause between each two, and the film's frames walk that chain (dynamic time
// warping over cepstra, speech against pauses, kept near the expected durations). The walk gives
// each line the stretch of film it heard; the ends then snap to the speech boundaries nearby.
#include "audio/auto_timing.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "audio/auto_timing_path.h"
#include "audio/speech_features.h"
#include "document/text_utils.h"

namespace tle {
namespace {

constexpr Centis kGap = 5;  // between one line's out-point and the next in-point
constexpr int kFrameCs = kFeatureHopMs / 10;
constexpr int kMinLineStates = 3;      // a line's chain is never shorter (it cannot be stepped over)
constexpr int kSilentLineStates = 15;  // a line the synthesizer cannot speak counts as 0.3 s
constexpr int kSnapReach = 12;         // points a boundary may move onto a magnet
constexpr float kSnapPenalty = 0.25f;  // strength a point farther away must make up
constexpr float kUnsureCostFactor = 2.2f;
constexpr float kUnsureCost = 2.0f;
constexpr double kShortestRatio = 0.5, kLongestRatio = 2.0;
constexpr size_t kQuietReach = 5;          // seconds either side in which the quiet and the loudest are found
constexpr float kSpeechRise = 9.0f;        // dB above the quiet where speech is as likely as not
constexpr float kSpeechBelowPeak = 28.0f;  // nor further below the loudest speech around
constexpr float kSpeechRamp = 8.0f;
constexpr float kNoSound = 1.0f;        // dB: a frame without any sound
constexpr float kNoQuiet = 1e9f;        // the quiet of a second without any sound: none
constexpr int64_t kTailFrames = 8;      // a fading end is followed at most 160 ms
constexpr float kTailRise = 6.0f;       // while it stands this far above the quiet
constexpr float kTailStep = 2.0f;       // and does not grow louder
constexpr double kLeftOverFrames = 30;  // speech left between two lines, in frames (0.6 s)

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

// Brings the cepstra of the frames in CEP whose weight W is above one half to mean 0 and spread 1.
void Normalise(std::vector<float>& cep, const std::vector<float>& w) {
    double sum[kCepstra] = {}, sq[kCepstra] = {};
    double count = 0;
    for (size_t k = 0; k < w.size(); ++k) {
        if (w[k] <= 0.5f) continue;
        count += 1;
        for (int c = 0; c < kCepstra; ++c) {
            const double x = cep[k * kFeatureStride + size_t(c)];
            sum[c] += x;
            sq[c] += x * x;
        }
    }
    if (count < 2) return;
    for (int c = 0; c < kCepstra; ++c) {
        const double mean = sum[c] / count;
        const double spread = std::sqrt(std::max(sq[c] / count - mean * mean, 1e-6));
        for (size_t k = 0; k < w.size(); ++k) {
            float& x = cep[k * kFeatureStride + size_t(c)];
            x = float((x - mean) / spread);
        }
    }
}

// The chain of the lines' states, each line stretched by RATE (film frames per spoken frame).
LineChain ChainOf(std::vector<SpokenLine>& lines, double rate) {
    LineChain chain;
    const auto pause = [&] {
        chain.cep.insert(chain.cep.end(), kFeatureStride, 0.0f);
        chain.speech.push_back(0.0f);
        chain.line.push_back(-1);
    };
    pause();
    for (size_t k = 0; k < lines.size(); ++k) {
        const SpokenLine& l = lines[k];
        chain.firstState.push_back(int32_t(chain.States()));
        const size_t spoken = l.speech.size();
        const size_t n = l.spoken
                             ? std::max<size_t>(kMinLineStates, size_t(std::lround(double(spoken) * rate)))
                             : size_t(kSilentLineStates);
        for (size_t i = 0; i < n; ++i) {
            if (l.spoken) {
                const size_t from = std::min(spoken - 1, size_t(double(i) / double(n) * double(spoken)));
                chain.cep.insert(chain.cep.end(), l.features.Cep(from),
                                 l.features.Cep(from) + kFeatureStride);
                chain.speech.push_back(l.speech[from]);
            } else {
                chain.cep.insert(chain.cep.end(), kFeatureStride, 0.0f);
                chain.speech.push_back(1.0f);
            }
            chain.line.push_back(int32_t(k));
        }
        pause();
    }
    return chain;
}

// The strongest magnet within kSnapReach points of AT, nearer ones preferred; AT when none.
Centis Snapped(const std::vector<uint8_t>& magnets, Centis at) {
    Centis best = at;
    float score = 0;
    for (int d = -kSnapReach; d <= kSnapReach; ++d) {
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

// What the walk gave one line.
struct Placed {
    int64_t firstFrame = -1, lastFrame = -1;
    double cost = 0;   // mean step cost on the line's frames
    double ratio = 1;  // film frames over the line's states
    bool unsure = false;
};

std::vector<Placed> ReadWalk(const std::vector<int32_t>& walk, const std::vector<float>& stepCost,
                             const LineChain& chain, const FilmFrames& film, size_t lines) {
    std::vector<Placed> placed(lines);
    std::vector<double> leftOver(lines + 1, 0.0);  // speech in the pause before line k (k = lines: after all)
    for (size_t t = 0; t < walk.size(); ++t) {
        const int32_t s = walk[t];
        const int32_t k = chain.line[size_t(s)];
        if (k < 0) {
            // The pause state after line k - 1 comes before line k.
            const auto before = std::upper_bound(chain.firstState.begin(), chain.firstState.end(), s) -
                                chain.firstState.begin();
            leftOver[size_t(before)] += film.speech[t];
            continue;
        }
        Placed& p = placed[size_t(k)];
        if (p.firstFrame < 0) p.firstFrame = int64_t(t);
        p.lastFrame = int64_t(t);
        p.cost += stepCost[t];
    }
    for (size_t k = 0; k < lines; ++k) {
        Placed& p = placed[k];
        const int32_t states =
            (k + 1 < lines ? chain.firstState[k + 1] - 1 : int32_t(chain.States()) - 1) - chain.firstState[k];
        const double frames = double(p.lastFrame - p.firstFrame + 1);
        p.cost /= std::max(frames, 1.0);
        p.ratio = frames / std::max(states, 1);
        if (leftOver[k] > kLeftOverFrames || leftOver[k + 1] > kLeftOverFrames) p.unsure = true;
        if (p.ratio < kShortestRatio || p.ratio > kLongestRatio) p.unsure = true;
    }
    std::vector<double> costs;
    for (const Placed& p : placed)
        costs.push_back(p.cost);
    std::nth_element(costs.begin(), costs.begin() + long(costs.size() / 2), costs.end());
    const double median = costs[costs.size() / 2];
    for (Placed& p : placed)
        if (p.cost > kUnsureCost && p.cost > kUnsureCostFactor * median) p.unsure = true;
    return placed;
}

// Lines laid over the stretch in proportion to their spoken lengths, when no walk got through.
std::vector<Placed> Proportional(const LineChain& chain, size_t lines, size_t frames) {
    std::vector<Placed> placed(lines);
    const double scale = double(frames) / double(std::max<size_t>(chain.States(), 1));
    for (size_t k = 0; k < lines; ++k) {
        const int32_t end = k + 1 < lines ? chain.firstState[k + 1] - 1 : int32_t(chain.States()) - 1;
        placed[k].firstFrame = int64_t(chain.firstState[k] * scale);
        placed[k].lastFrame = std::max(placed[k].firstFrame, int64_t(end * scale) - 1);
        placed[k].unsure = true;
    }
    return placed;
}

// A voice fades out: the walk leaves a line where the frames stop standing clearly above the quiet,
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
            FilmFrames film;
            std::vector<float> quiet;
            film.speech = SpeechCertainty(f.db, quiet);
            film.cep = std::move(f.cep);
            Normalise(film.cep, film.speech);
            if (!m_progress(0.45)) return false;
            // A walk that falls behind its band never gets to the end: the lines are then said
            // faster than the film's speech suggested, and a shorter chain is walked.
            const double rate = NormaliseAndRate(spoken, film);
            bool stopped = false;
            const auto walked = [&](double share) {
                stopped = stopped || !m_progress(0.45 + 0.5 * share);
                return !stopped;
            };
            for (double faster : {1.0, 0.75, 0.55}) {
                LineChain chain = ChainOf(spoken, std::max(rate * faster, 0.3));
                std::vector<float> stepCost;
                const std::vector<int32_t> walk =
                    CheapestWalk(film, chain, PathCosts{}, kPathBand, walked, &stepCost);
                if (stopped) return false;
                if (walk.empty()) {
                    placed = Proportional(chain, lines, film.Frames());
                    continue;
                }
                placed = ReadWalk(walk, stepCost, chain, film, lines);
                break;
            }
            if (!m_progress(0.95)) return false;
            ExtendTails(placed, f.db, quiet);
        } else {
            placed.assign(lines, Placed{0, 0, 0, 1, true});
        }
        Apply(run, firstFrame, placed, spoken, subs, unsure);
        return true;
    }

private:
    // Brings the spoken lines' cepstra to the film's scale; the film frames a spoken frame takes.
    static double NormaliseAndRate(std::vector<SpokenLine>& spoken, const FilmFrames& film) {
        std::vector<float> weights;
        std::vector<float> all;
        double spokenFrames = 0;
        for (const SpokenLine& l : spoken) {
            all.insert(all.end(), l.features.cep.begin(), l.features.cep.end());
            weights.insert(weights.end(), l.speech.begin(), l.speech.end());
            spokenFrames += l.spoken ? double(l.speech.size()) : kSilentLineStates;
        }
        Normalise(all, weights);
        size_t at = 0;
        for (SpokenLine& l : spoken) {
            std::copy(all.begin() + long(at), all.begin() + long(at + l.features.cep.size()),
                      l.features.cep.begin());
            at += l.features.cep.size();
        }
        const double filmSpeech = std::accumulate(film.speech.begin(), film.speech.end(), 0.0);
        return std::clamp(filmSpeech / std::max(spokenFrames, 1.0), 0.6, 1.8);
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
            in[k] = Snapped(m_request.magnetsIn, std::max<Centis>(a, 0));
            out[k] = Snapped(m_request.magnetsOut, b + Centis(m_request.outDelay));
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
