// How close a snapped click lands to where speech really starts and ends, for the magnets as the
// analysis writes them (literal), as moved onto the speech boundaries (precise) and for ffmpeg's
// silencedetect, on spoken sentences over low noise, louder noise and a music bed; and what moving
// the magnets adds to entering editing for a two-hour film.
//
// A click lands within 150 ms of a true boundary (every 10 ms from -150 to +150) and is snapped as a
// cut at the play cursor snaps it: AiSeachBeginAt / AiSeachEndAt over 5 x KeyStep + 5 points, no
// subtitle in the way. The counters are the median distance to the truth in ms and the share of
// clicks within 50 ms, at starts and at ends (out-points less the out-point delay).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>

#include "audio/analysis.h"
#include "audio/creat_ws.h"
#include "audio/precise_magnets.h"
#include "audio/wave_file.h"
#include "speech_scenes.h"
#include "timing/magnet_search.h"

namespace tle {
namespace {

using bench::Truth;

constexpr int kDelay = 3;          // TrackBarOutDelay's default
constexpr int kRange = 5 * 3 + 5;  // a cut's reach at TrackBarKeyStep's default
constexpr int kClickReach = 15;    // points either side of the truth

using bench::Median;
using bench::Quiet;

struct Scene {
    const char* name;
    bool music;
    double db;  // bed below the speech
};
constexpr Scene kScenes[] = {{"clean", false, 50},  {"noise20", false, 20}, {"noise10", false, 10},
                             {"music20", true, 20}, {"music14", true, 14},  {"music8", true, 8},
                             {"silent", false, 200}};  // digital silence between the sentences

std::string CacheFolder() {
    return "/tmp/tle-bench-magnets-v2";
}

// The sentences, spoken once and kept between runs.
const bench::SpeechTrack& Speech() {
    static const bench::SpeechTrack track = [] {
        std::filesystem::create_directories(CacheFolder());
        std::vector<bench::Spoken> spoken;
        int i = 0;
        // Every sentence at three speeds, the slowest by another voice.
        const char* zhOthers[] = {"cmn+f2", "cmn+m1"};
        const char* enOthers[] = {"en-us+f5", "en-gb+m2"};
        int k = 0;
        for (const bench::Sentence& s : bench::Sentences()) {
            spoken.push_back(bench::Speak(s, CacheFolder(), i++));
            bench::Sentence faster = s;
            faster.speed = s.speed + 35;
            spoken.push_back(bench::Speak(faster, CacheFolder(), i++));
            bench::Sentence slower = s;
            slower.speed = s.speed - 25;
            slower.voice = s.voice.rfind("cmn", 0) == 0 ? zhOthers[k++ / 2 % 2] : enOthers[k++ / 2 % 2];
            spoken.push_back(bench::Speak(slower, CacheFolder(), i++));
        }
        return bench::LaySentences(spoken, 7);
    }();
    return track;
}

// A scene's conditioned WAV and its companion files, made once per run.
struct Made {
    std::string wav, ws, ai, original;
};

Made MakeScene(const Scene& scene) {
    static std::map<std::string, Made> made;
    if (auto it = made.find(scene.name); it != made.end()) return it->second;
    const bench::SpeechTrack& speech = Speech();
    const std::string base = CacheFolder() + "/" + scene.name;
    Made m{base + ".wav", base + ".ws", base + ".ai", base + ".mix.wav"};
    const auto bed =
        scene.music ? bench::MusicBed(speech.samples.size(), 3) : bench::PinkNoise(speech.samples.size(), 5);
    bench::WriteScene(m.original, speech, bed, scene.db);
    std::filesystem::copy_file(m.original, m.wav, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(m.ws);
    std::filesystem::remove(m.ai);
    Quiet quiet;
    WaveShape shape;
    if (!CreatWs({m.wav, m.ws, m.ai}, AnalysisSettings{}, quiet, quiet, shape))
        std::fprintf(stderr, "CreatWs failed\n");
    made[scene.name] = m;
    return m;
}

struct Figures {
    std::vector<double> start, end;  // distances in ms, one per click
};

double ShareWithin(const std::vector<double>& v, double ms) {
    if (v.empty()) return 0;
    return 100.0 * double(std::count_if(v.begin(), v.end(), [&](double d) { return d <= ms; })) /
           double(v.size());
}

// Clicks around every truth, snapped as a cut at the play cursor with the editor's search.
Figures SnapWithMagnets(const Analysis& a, const std::vector<Truth>& truths) {
    Magnets magnets{a.MagnetsIn, a.MagnetsOut};
    Timeline timeline;
    Document doc;
    TimingSettings settings;
    int64_t count = 0;
    MagnetSearch search(magnets, timeline, doc, settings, count);
    Figures f;
    for (const Truth& t : truths) {
        const int64_t in = std::llround(t.startMs / 10), out = std::llround(t.endMs / 10) + 10 * kDelay;
        for (int d = -kClickReach; d <= kClickReach; ++d) {
            f.start.push_back(std::fabs(10.0 * double(search.AiSeachBeginAt(in + d, kRange)) - t.startMs));
            f.end.push_back(
                std::fabs(10.0 * double(search.AiSeachEndAt(out + d, kRange) - 10 * kDelay) - t.endMs));
        }
    }
    return f;
}

// The nearest boundary ffmpeg's silencedetect reports within the same reach, else the click.
Figures SnapWithSilencedetect(const std::string& wav, const std::vector<Truth>& truths) {
    const auto [starts, ends] = bench::Silencedetect(wav, wav + ".silence.txt");
    auto snap = [](const std::vector<double>& found, double clickMs) {
        double best = clickMs, distance = 10 * kRange + 1;
        for (double at : found) {
            if (std::fabs(at - clickMs) < distance) {
                best = at;
                distance = std::fabs(at - clickMs);
            }
        }
        return 10.0 * std::round(best / 10);
    };
    Figures f;
    for (const Truth& t : truths) {
        for (int d = -kClickReach; d <= kClickReach; ++d) {
            f.start.push_back(std::fabs(snap(starts, 10.0 * (std::round(t.startMs / 10) + d)) - t.startMs));
            f.end.push_back(std::fabs(snap(ends, 10.0 * (std::round(t.endMs / 10) + d)) - t.endMs));
        }
    }
    return f;
}

void Report(benchmark::State& state, const Figures& f) {
    state.counters["start_med_ms"] = Median(f.start);
    state.counters["start_in50_pct"] = ShareWithin(f.start, 50);
    state.counters["end_med_ms"] = Median(f.end);
    state.counters["end_in50_pct"] = ShareWithin(f.end, 50);
}

void BM_Snapping(benchmark::State& state) {
    const Scene& scene = kScenes[state.range(0)];
    const int method = int(state.range(1));
    const Made m = MakeScene(scene);
    const auto& truths = Speech().truths;
    Figures f;
    for (auto _ : state) {
        if (method == 2) {
            f = SnapWithSilencedetect(m.original, truths);
            continue;
        }
        Analysis a;
        std::string wav = method == 1 ? m.wav : std::string();
        if (!LoadAnalysis(m.ws, m.ai, kDelay, a, wav)) state.SkipWithError("LoadAnalysis failed");
        f = SnapWithMagnets(a, truths);
    }
    const char* methods[] = {"literal", "precise", "silencedetect"};
    state.SetLabel(std::string(scene.name) + " " + methods[method]);
    Report(state, f);
}

void SnappingArgs(benchmark::internal::Benchmark* b) {
    for (int scene = 0; scene < int(std::size(kScenes)); ++scene)
        for (int method = 0; method < 3; ++method)
            b->Args({scene, method});
}

BENCHMARK(BM_Snapping)->Apply(SnappingArgs)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tle

namespace tle {
namespace {

// The biggest WAVs the extraction makes: two hours at 16 kHz on one channel, twenty minutes at
// 48 kHz on two (about 230 MB each), cut from the music scene.
struct Film {
    const char* name;
    int seconds, rate, channels;
};
constexpr Film kFilms[] = {{"2 h, 16 kHz mono", 2 * 3600, 16000, 1},
                           {"20 min, 48 kHz stereo", 20 * 60, 48000, 2}};

// Kept for the process: several benchmarks read the same film.
Made MakeFilm(int index) {
    static std::map<int, Made> made;
    if (auto it = made.find(index); it != made.end()) return it->second;
    const Film& f = kFilms[index];
    const Made scene = MakeScene(kScenes[4]);
    const std::string base = CacheFolder() + "/film" + std::to_string(index);
    Made film{base + ".wav", base + ".ws", base + ".ai", base + ".piece.wav"};
    bench::Run("sox", {"-D", scene.original, "-r", std::to_string(f.rate), "-c", "1", film.original});
    const std::vector<float> piece = bench::ReadMonoWav(film.original);
    std::vector<int16_t> samples(size_t(f.seconds) * size_t(f.rate) * size_t(f.channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(piece[(i / size_t(f.channels)) % piece.size()]);
    bench::WriteWav(film.wav, samples, f.channels, f.rate);
    std::filesystem::remove(film.ws);
    std::filesystem::remove(film.ai);
    Quiet quiet;
    WaveShape shape;
    if (!CreatWs({film.wav, film.ws, film.ai}, AnalysisSettings{}, quiet, quiet, shape))
        std::fprintf(stderr, "CreatWs failed\n");
    made[index] = film;
    return film;
}

// Entering editing reads the analysis: literal (second argument 0) or with the magnets moved (1).
// The WAV is in the page cache, as it is right after the analysis or a playback read.
void BM_LoadFilmAnalysis(benchmark::State& state) {
    const Made film = MakeFilm(int(state.range(0)));
    const bool precise = state.range(1) == 1;
    for (auto _ : state) {
        Analysis a;
        if (!LoadAnalysis(film.ws, film.ai, kDelay, a, precise ? film.wav : std::string()))
            state.SkipWithError("failed");
    }
    state.SetLabel(std::string(kFilms[state.range(0)].name) + (precise ? ", precise" : ", literal"));
}

BENCHMARK(BM_LoadFilmAnalysis)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

}  // namespace
}  // namespace tle
