// How close a snap lands to where a voice is really heard, on recorded human speech in a film's
// AAC sound: spoken phrases (bench/voice_scenes.h) in clean sound, over pink noise and over real
// music 20 and 14 dB under the speech, for precise snapping (the magnets moved onto the speech
// boundaries), literal snapping (the magnets as the analysis writes them) and ffmpeg's
// silencedetect. Each set is measured on its own: "dev" (the voices and music the boundaries were
// tuned on), "held-out" (other speakers, other music) and "espeak" (synthetic sentences), and on
// continuous recorded dialogue (bench/dialogue_lines.h: whole dubbed lines, 0.3 to 2.5 s apart):
// "dialogue cs" (Czech lines over the development music) and "held-out dialogue nl" (Dutch lines
// over the held-out music), clean and over music only. The dubs carry an echo that dies away for
// 0.3 to 0.5 s after the voice; TLE_BENCH_DIALOGUE_DB=N puts their truth N dB under a line's loudest
// 5 ms instead of 35 dB (same films).
//
// The film: the mix is encoded as AAC, 48 kHz stereo, in an MP4 with a picture, then extracted
// with the editor's own ffmpeg arguments and analysed as the editor does. The encoder's delay is
// measured by correlating the extracted sound with the mix (counter aac_lag_ms) and the truth moved
// by it.
//
// The figures, at starts (in-points) and ends (out-points less the out-point delay):
// - med_ms, in50_pct: the median distance to the truth and the share within 50 ms, for clicks
//   every 10 ms from 150 ms before to 150 ms after the truth, snapped as a cut at the play cursor
//   (AiSeachBeginAt / AiSeachEndAt over 5 x KeyStep + 5 points, no subtitle in the way);
// - worse_pct: the share of those clicks that the snap leaves farther from the truth than the click
//   was (by more than 5 ms, half a point);
// - careful_kept_pct, careful_off_pct: for careful clicks (the truth rounded to a point, then 20
//   and 10 ms either side), the share left within 30 ms and the share pulled more than 60 ms away;
// - align_moved30_pct: the alignment of all in-points (default reach) on lines whose in-points are
//   exactly the truth: the share moved by more than 30 ms;
// - for the magnets themselves, whatever a snap makes of them: start_bias_ms, end_bias_ms, the
//   median signed distance from the truth to the nearest boundary (a run's peak) within 300 ms,
//   start_found_med_ms, end_found_med_ms, its median size, and start_found50_pct, end_found50_pct,
//   the share of truths with a boundary within 50 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include <unistd.h>

#include "audio/analysis.h"
#include "audio/creat_ws.h"
#include "audio/preparatory_work.h"
#include "dialogue_lines.h"
#include "timing/magnet_search.h"
#include "voice_scenes.h"

namespace tle {
namespace {

using bench::Truth;

constexpr int kDelay = 3;          // TrackBarOutDelay's default
constexpr int kRange = 5 * 3 + 5;  // a cut's reach at TrackBarKeyStep's default
constexpr int kAlignRange = 20;    // the alignment's reach at TrackBarAutoAdj's default
constexpr int kClickReach = 15;    // points either side of the truth
constexpr int kCareful = 2;        // points either side of the truth for a careful click
constexpr int kPhrases = 80;

// The decoded words and music, kept between runs (they depend only on the packages' files).
std::string CacheFolder() {
    return "/tmp/tle-bench-snapping-v1";
}

// The films made from them and their analyses, made afresh by each run in a folder of its own, so
// that two runs at once (or a run of changed analysis code) never read each other's.
// They go when the run ends.
std::string SceneFolder() {
    struct Folder {
        std::string path = CacheFolder() + "/run-" + std::to_string(getpid());
        Folder() {
            std::filesystem::remove_all(path);
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code e;
            std::filesystem::remove_all(path, e);
        }
    };
    static const Folder folder;
    return folder.path;
}

using bench::Median;
using bench::Quiet;

enum class Bed { Pink, Music };
struct Scene {
    const char* name;
    Bed bed;
    double db;  // bed below the speech
};
constexpr Scene kScenes[] = {{"clean", Bed::Pink, 50},
                             {"noise20", Bed::Pink, 20},
                             {"music20", Bed::Music, 20},
                             {"music14", Bed::Music, 14}};
const char* const kSets[] = {"dev", "held-out", "espeak", "dialogue cs", "held-out dialogue nl"};
constexpr int kDialogueCs = 3, kDialogueNl = 4;
constexpr int kDialogueLines = 80;
const char* const kMethods[] = {"precise", "literal", "silencedetect"};

// The speech of a set, made once per run (the decoded words stay in the cache folder).
const bench::SpeechTrack& SpeechOf(int set) {
    static std::map<int, bench::SpeechTrack> made;
    if (auto it = made.find(set); it != made.end()) return it->second;
    std::filesystem::create_directories(CacheFolder());
    bench::SpeechTrack track;
    if (set == kDialogueCs || set == kDialogueNl) {
        const auto lines =
            set == kDialogueNl ? bench::DialogueLines("nl", false) : bench::DialogueLines("cs", true);
        track =
            bench::LayDialogue(lines, CacheFolder(), set == kDialogueNl ? 37 : 31, kDialogueLines, 0.3, 2.5)
                .speech;
    } else if (set == 2) {
        std::vector<bench::Spoken> spoken;
        int i = 0;
        for (const bench::Sentence& s : bench::Sentences())
            spoken.push_back(bench::Speak(s, CacheFolder(), i++));
        track = bench::LaySentences(spoken, 9);
    } else {
        const bench::VoiceSet& voices = set == 0 ? bench::DevelopmentSet() : bench::HeldOutSet();
        track = bench::LayPhrases(voices, CacheFolder(), 11 + unsigned(set), kPhrases).speech;
    }
    return made[set] = std::move(track);
}

// The lag of B behind A (samples at kRate, within 50 ms), where they correlate best around FROM.
long LagOf(const std::vector<float>& a, const std::vector<float>& b, size_t from) {
    constexpr long kMax = bench::kRate / 20;
    const size_t n = bench::kRate;  // a second of sound
    long best = 0;
    double bestScore = -1e300;
    for (long lag = -kMax; lag <= kMax; ++lag) {
        double s = 0;
        for (size_t i = from; i < from + n && i < a.size(); ++i) {
            const long j = long(i) + lag;
            if (j >= 0 && size_t(j) < b.size()) s += double(a[i]) * b[size_t(j)];
        }
        if (s > bestScore) {
            bestScore = s;
            best = lag;
        }
    }
    return best;
}

// A scene as a film, extracted and analysed as the editor does it.
struct Made {
    std::string film, wav, ws, ai;
    std::vector<Truth> truths;  // on the extracted sound
    double lagMs = 0;
};

const Made& MakeScene(int set, const Scene& scene) {
    static std::map<std::string, Made> made;
    std::string key = std::string(kSets[set]) + "-" + scene.name;
    std::replace(key.begin(), key.end(), ' ', '-');
    if (auto it = made.find(key); it != made.end()) return it->second;
    const bench::SpeechTrack& speech = SpeechOf(set);
    const std::string base = SceneFolder() + "/" + key;
    Made m{base + ".mp4", base + ".wav", base + ".ws", base + ".ai", speech.truths, 0};
    const size_t n = speech.samples.size();
    const bool heldOut = set == 1 || set == kDialogueNl;
    const bench::VoiceSet& voices = heldOut ? bench::HeldOutSet() : bench::DevelopmentSet();
    const auto bed = scene.bed == Bed::Music ? bench::MusicOf(voices, CacheFolder(), n, 3 + unsigned(set))
                                             : bench::PinkNoise(n, 5);
    const std::string mix = base + ".mix.wav";
    bench::WriteScene(mix, speech, bed, scene.db);
    const int seconds = int(n / bench::kRate) + 1;
    std::filesystem::remove(m.film);
    bench::Run(
        "ffmpeg",
        {"-nostdin", "-v",      "error",     "-y",
         "-f",       "lavfi",   "-i",        "color=c=black:s=320x180:r=25:d=" + std::to_string(seconds),
         "-i",       mix,       "-map",      "0:v",
         "-map",     "1:a",     "-shortest", "-c:v",
         "libx264",  "-preset", "ultrafast", "-c:a",
         "aac",      "-b:a",    "160k",      "-ar",
         "48000",    "-ac",     "2",         m.film});
    std::filesystem::remove(m.wav);
    bench::Run("ffmpeg", ExtractionArguments(m.film, m.wav, ChooseExtractionFormat(seconds)));
    // The encoder's delay, as the extracted sound has it.
    const std::string monoMix = base + ".mono-mix.wav", monoFilm = base + ".mono-film.wav";
    bench::Run("ffmpeg", {"-nostdin", "-v", "error", "-y", "-i", mix, "-ac", "1", monoMix});
    bench::Run("ffmpeg",
               {"-nostdin", "-v", "error", "-y", "-i", m.wav, "-ac", "1", "-ar", "48000", monoFilm});
    const auto a = bench::ReadMonoWav(monoMix), b = bench::ReadMonoWav(monoFilm);
    const size_t from = speech.truths.empty() ? 0 : size_t(speech.truths[0].startMs * bench::kRate / 1000);
    m.lagMs =
        1000.0 * double(LagOf(a, b, from > bench::kRate / 4 ? from - bench::kRate / 4 : 0)) / bench::kRate;
    for (Truth& t : m.truths) {
        t.startMs += m.lagMs;
        t.endMs += m.lagMs;
    }
    std::filesystem::remove(m.ws);
    std::filesystem::remove(m.ai);
    Quiet quiet;
    WaveShape shape;
    if (!CreatWs({m.wav, m.ws, m.ai}, AnalysisSettings{}, quiet, quiet, shape))
        std::fprintf(stderr, "CreatWs failed on %s\n", m.wav.c_str());
    return made[key] = m;
}

// A method: where a click at a point snaps (in- and out-points) and where the alignment takes an
// in-point.
struct Snapper {
    std::function<int64_t(int64_t)> in, out, align;
};

double Share(const std::vector<double>& v, const std::function<bool(double)>& pred) {
    if (v.empty()) return 0;
    return 100.0 * double(std::count_if(v.begin(), v.end(), pred)) / double(v.size());
}

struct Figures {
    std::vector<double> start, end, startWorse, endWorse, careful, aligned;  // ms or 0/1
    std::vector<double> startBias, endBias;  // the nearest boundary less the truth, ms
};

// Where the boundaries lie against the truth, whatever a snap makes of them.
void Bias(const Magnets& magnets, const std::vector<Truth>& truths, Figures& f) {
    for (const Truth& t : truths) {
        const int64_t in = std::llround(t.startMs / 10), out = std::llround(t.endMs / 10) + 10 * kDelay;
        const Boundary a = NearestBoundary(magnets.In, in, in - 30, in + 30, true);
        const Boundary b = NearestBoundary(magnets.Out, out, out - 30, out + 30, false);
        if (a.point >= 0) f.startBias.push_back(10.0 * double(a.point) - t.startMs);
        if (b.point >= 0) f.endBias.push_back(10.0 * double(b.point - 10 * kDelay) - t.endMs);
    }
}

Figures Measure(const Snapper& s, const std::vector<Truth>& truths) {
    Figures f;
    for (const Truth& t : truths) {
        const int64_t in = std::llround(t.startMs / 10), out = std::llround(t.endMs / 10) + 10 * kDelay;
        for (int d = -kClickReach; d <= kClickReach; ++d) {
            const double a = std::fabs(10.0 * double(s.in(in + d)) - t.startMs);
            const double b = std::fabs(10.0 * double(s.out(out + d) - 10 * kDelay) - t.endMs);
            f.start.push_back(a);
            f.end.push_back(b);
            f.startWorse.push_back(a > std::fabs(10.0 * double(in + d) - t.startMs) + 5 ? 1 : 0);
            f.endWorse.push_back(b > std::fabs(10.0 * double(out + d - 10 * kDelay) - t.endMs) + 5 ? 1 : 0);
            if (std::abs(d) <= kCareful) {
                f.careful.push_back(a);
                f.careful.push_back(b);
            }
        }
        f.aligned.push_back(std::fabs(10.0 * double(s.align(in) - in)));
    }
    return f;
}

Snapper WithMagnets(const Magnets& magnets, MagnetSearch& search) {
    (void)magnets;
    return {[&search](int64_t p) { return search.AiSeachBeginAt(p, kRange); },
            [&search](int64_t p) { return search.AiSeachEndAt(p, kRange); },
            [&search](int64_t p) { return search.AiSeachMax(p, kAlignRange); }};
}

// The nearest boundary ffmpeg's silencedetect reports within the same reach, else the click; the
// alignment likewise to the nearest start within its reach.
Figures WithSilencedetect(const Made& m) {
    const auto [starts, ends] = bench::Silencedetect(m.film, m.film + ".silence.txt");
    auto nearest = [](const std::vector<double>* found, int range) {
        return [found, range](int64_t click) {
            double best = 10.0 * double(click), distance = 10.0 * range + 1;
            for (double at : *found) {
                if (std::fabs(at - 10.0 * double(click)) < distance) {
                    best = at;
                    distance = std::fabs(at - 10.0 * double(click));
                }
            }
            return int64_t(std::llround(best / 10));
        };
    };
    auto snapOut = nearest(&ends, kRange);
    Snapper s{nearest(&starts, kRange),
              [snapOut](int64_t p) { return snapOut(p - 10 * kDelay) + 10 * kDelay; },
              nearest(&starts, kAlignRange)};
    return Measure(s, m.truths);
}

void Report(benchmark::State& state, const Figures& f, const std::string& label) {
    auto within = [](double ms) { return [ms](double d) { return d <= ms; }; };
    auto set = [](double v) { return v > 0.5; };
    auto& c = state.counters;
    c["start_med_ms"] = Median(f.start);
    c["start_in50_pct"] = Share(f.start, within(50));
    c["end_med_ms"] = Median(f.end);
    c["end_in50_pct"] = Share(f.end, within(50));
    c["start_worse_pct"] = Share(f.startWorse, set);
    c["end_worse_pct"] = Share(f.endWorse, set);
    c["careful_kept_pct"] = Share(f.careful, within(30));
    c["careful_off_pct"] = Share(f.careful, [](double d) { return d > 60; });
    c["align_moved30_pct"] = Share(f.aligned, [](double d) { return d > 30; });
    if (!f.startBias.empty()) {
        c["start_bias_ms"] = Median(f.startBias);
        c["end_bias_ms"] = Median(f.endBias);
        std::vector<double> as, ae;
        for (double v : f.startBias)
            as.push_back(std::fabs(v));
        for (double v : f.endBias)
            ae.push_back(std::fabs(v));
        c["start_found_med_ms"] = Median(as);
        c["end_found_med_ms"] = Median(ae);
        c["start_found50_pct"] = Share(as, within(50)) * double(as.size()) / double(f.aligned.size());
        c["end_found50_pct"] = Share(ae, within(50)) * double(ae.size()) / double(f.aligned.size());
    }
    // The same as a row of the report's table.
    std::fprintf(
        stderr, "| %s | %.0f ms / %.0f%% | %.0f ms / %.0f%% | %.0f%% / %.0f%% | %.0f%% / %.1f%% | %.0f%% |\n",
        label.c_str(), c["start_med_ms"].value, c["start_in50_pct"].value, c["end_med_ms"].value,
        c["end_in50_pct"].value, c["start_worse_pct"].value, c["end_worse_pct"].value,
        c["careful_kept_pct"].value, c["careful_off_pct"].value, c["align_moved30_pct"].value);
}

void BM_SnapOnVoices(benchmark::State& state) {
    const int set = int(state.range(0));
    const Scene& scene = kScenes[state.range(1)];
    const int method = int(state.range(2));
    const Made& m = MakeScene(set, scene);
    Figures f;
    for (auto _ : state) {
        if (method == 2) {
            f = WithSilencedetect(m);
            continue;
        }
        Analysis a;
        if (!LoadAnalysis(m.ws, m.ai, kDelay, a, method == 0 ? m.wav : std::string()))
            state.SkipWithError("LoadAnalysis failed");
        Magnets magnets{a.MagnetsIn, a.MagnetsOut, a.Precise};
        Timeline timeline;
        Document doc;
        TimingSettings settings;
        int64_t count = 0;
        MagnetSearch search(magnets, timeline, doc, settings, count);
        f = Measure(WithMagnets(magnets, search), m.truths);
        Bias(magnets, m.truths, f);
    }
    const std::string label = std::string(kSets[set]) + " | " + scene.name + " | " + kMethods[method];
    state.SetLabel(label);
    state.counters["aac_lag_ms"] = m.lagMs;
    state.counters["phrases"] = double(m.truths.size());
    Report(state, f, label);
}

void Args(benchmark::internal::Benchmark* b) {
    for (int set = 0; set < int(std::size(kSets)); ++set)
        for (int scene = 0; scene < int(std::size(kScenes)); ++scene) {
            // The dialogue is measured clean and under music.
            if (set >= kDialogueCs && kScenes[scene].bed == Bed::Pink && kScenes[scene].db < 50) continue;
            for (int method = 0; method < 3; ++method)
                b->Args({set, scene, method});
        }
}

BENCHMARK(BM_SnapOnVoices)->Apply(Args)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tle
