// The auto-timing measured on films with known truth (bench/autotime_material.h): the share of lines
// with both ends within 100 ms of the truth, the median in-point error, the share marked unsure,
// and how many lines off by more than 100 ms (or placed on another line's speech) were not marked
// unsure; over low noise, noise and a music bed 20 and 14 dB down. Printed as a table on stdout,
// and as counters. The out-point delay is 0 here, so that out-points are compared with the end of
// the speech itself.
#include <benchmark/benchmark.h>

#include <map>

#include <sys/resource.h>
#include <regex>
#include "audio/analysis.h"
#include "audio/auto_timing.h"
#include "audio/creat_ws.h"
#include "audio/wave_frames.h"
#include "autotime_material.h"
#include "bench_support.h"
#include "dialogue_lines.h"
#include "speech/espeak_speech_synthesizer.h"

namespace tle {
namespace {

using bench::Quiet;

// The speech of a scene: espeak-ng's voices, recorded voices (the development speakers and
// music, or the held-out ones), or recorded dialogue (Czech lines over the development music, or
// Dutch ones over the held-out music), or read Russian sentences: the first half of the set over the
// development music, the second half over the held-out music.
enum Material {
    kEspeak = 0,
    kVoices = 1,
    kHeldOut = 2,
    kDialogueCs = 3,
    kDialogueNl = 4,
    kReadRu = 5,
    kReadRuDev = 6
};
struct Scene {
    const char* name;
    Material material;
    bool music;
    double db;
};
constexpr Scene kScenes[] = {{"clean", kEspeak, false, 60},
                             {"noise20", kEspeak, false, 20},
                             {"noise14", kEspeak, false, 14},
                             {"music20", kEspeak, true, 20},
                             {"music14", kEspeak, true, 14},
                             {"voices clean", kVoices, false, 60},
                             {"voices noise20", kVoices, false, 20},
                             {"voices music20", kVoices, true, 20},
                             {"voices music14", kVoices, true, 14},
                             {"held-out voices music20", kHeldOut, true, 20},
                             {"held-out voices music14", kHeldOut, true, 14},
                             {"dialogue cs clean", kDialogueCs, false, 60},
                             {"dialogue cs music20", kDialogueCs, true, 20},
                             {"dialogue cs music14", kDialogueCs, true, 14},
                             {"held-out dialogue nl clean", kDialogueNl, false, 60},
                             {"held-out dialogue nl music20", kDialogueNl, true, 20},
                             {"held-out dialogue nl music14", kDialogueNl, true, 14},
                             {"read ru A clean", kReadRuDev, false, 60},
                             {"read ru A music20", kReadRuDev, true, 20},
                             {"read ru A music14", kReadRuDev, true, 14},
                             {"held-out read ru B clean", kReadRu, false, 60},
                             {"held-out read ru B music20", kReadRu, true, 20},
                             {"held-out read ru B music14", kReadRu, true, 14}};

// TLE_BENCH_AUTOTIME_DIR names another folder, so that two runs can go side by side.
std::string Folder() {
    const char* dir = std::getenv("TLE_BENCH_AUTOTIME_DIR");
    return dir != nullptr && *dir != 0 ? dir : "/tmp/tle-bench-autotime-v2";
}

struct Speech {
    bench::SpeechTrack track;
    std::vector<bench::Line> lines;  // the text of each truth
};

// Every line twice, each time by another voice, in two orders.
const Speech& EspeakSpeech() {
    static const Speech speech = [] {
        std::filesystem::create_directories(Folder());
        Speech s;
        std::vector<bench::Spoken> spoken;
        const auto lines = bench::AutoTimeLines();
        int index = 0;
        for (int round = 0; round < 2; ++round) {
            for (size_t i = 0; i < lines.size(); ++i) {
                const size_t k = round == 0 ? i : lines.size() - 1 - i;
                const bench::Line& line = lines[k];
                const auto& voices = line.chinese ? bench::kChineseVoices : bench::kEnglishVoices;
                spoken.push_back(bench::SpeakLine(line, voices[(k + size_t(round)) % 3], Folder(), index++));
                s.lines.push_back(line);
            }
        }
        s.track = bench::LayLines(spoken, 11);
        return s;
    }();
    return speech;
}

// Eighty lines of recorded words.
const Speech& VoiceSpeech(bool heldOut) {
    static Speech speeches[2];
    static bool made[2] = {false, false};
    if (!made[heldOut]) {
        std::filesystem::create_directories(Folder() + "/voices");
        bench::VoiceLines v = bench::LayVoiceLines(heldOut, Folder() + "/voices", heldOut ? 29 : 23, 80);
        speeches[heldOut].track = std::move(v.speech);
        for (const std::string& t : v.texts)
            speeches[heldOut].lines.push_back({t, false});
        made[heldOut] = true;
    }
    return speeches[heldOut];
}

// Eighty recorded lines of dialogue (Czech or Dutch), or eighty read Russian sentences (from the
// first half of the set by its order, or from the second).
const Speech& RecordedSpeech(Material m) {
    static std::map<Material, Speech> speeches;
    if (!speeches.count(m)) {
        std::filesystem::create_directories(Folder() + "/dialogue");
        auto lines = m == kReadRu || m == kReadRuDev ? bench::ReadSentences()
                     : m == kDialogueNl              ? bench::DialogueLines("nl", false)
                                                     : bench::DialogueLines("cs", true);
        if (m == kReadRu || m == kReadRuDev) {
            const auto half = lines.begin() + long(lines.size() / 2);
            lines = m == kReadRuDev ? std::vector(lines.begin(), half) : std::vector(half, lines.end());
        }
        const unsigned seed = m == kReadRu ? 41 : m == kReadRuDev ? 43 : m == kDialogueNl ? 37 : 31;
        bench::DialogueFilm d = bench::LayDialogue(lines, Folder() + "/dialogue", seed, 80);
        Speech& s = speeches[m];
        s.track = std::move(d.speech);
        for (const std::string& t : d.texts)
            s.lines.push_back({t, false});
    }
    return speeches[m];
}

const Speech& TheSpeech(Material m) {
    if (m == kDialogueCs || m == kDialogueNl || m == kReadRu || m == kReadRuDev) return RecordedSpeech(m);
    return m == kEspeak ? EspeakSpeech() : VoiceSpeech(m == kHeldOut);
}

// The voice the aligner speaks a scene's lines with.
const char* LanguageOf(Material m) {
    return m == kDialogueCs ? "cs" : m == kDialogueNl ? "nl" : m == kReadRu || m == kReadRuDev ? "ru" : "en";
}

std::vector<float> BedOf(const Scene& scene, size_t n) {
    if (!scene.music) return bench::PinkNoise(n, 5);
    if (scene.material == kEspeak) return bench::MusicBed(n, 3);
    const bool heldOut =
        scene.material == kHeldOut || scene.material == kDialogueNl || scene.material == kReadRu;
    const bench::VoiceSet& set = heldOut ? bench::HeldOutSet() : bench::DevelopmentSet();
    std::filesystem::create_directories(Folder() + "/voices");
    return bench::MusicOf(set, Folder() + "/voices", n, 7);
}

struct Figures {
    int lines = 0, timed = 0, within = 0, unsure = 0, offNotUnsure = 0, misplacedNotUnsure = 0;
    double inMedianMs = 0, outMedianMs = 0;
    double cpuSeconds = 0, wallSeconds = 0, filmSeconds = 0;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Figures Measure(const Scene& scene) {
    const Speech& speech = TheSpeech(scene.material);
    std::string name = scene.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    const std::string base = Folder() + "/" + name;
    const std::string wav = base + ".wav", ws = base + ".ws", ai = base + ".ai";
    // The film's sound is kept between runs (written aside and renamed, so that a run stopped
    // halfway leaves none); the analysis conditions a copy of it and is made again every run, so
    // that the table always shows the analysis as it is now.
    const std::string mix = base + ".mix.wav";
    if (!std::filesystem::exists(mix)) {
        const auto bed = BedOf(scene, speech.track.samples.size());
        const std::string part = base + ".part.wav";
        bench::WriteScene(part, speech.track, bed, scene.db);
        std::filesystem::rename(part, mix);
    }
    {
        std::filesystem::copy_file(mix, wav, std::filesystem::copy_options::overwrite_existing);
        Quiet quiet;
        WaveShape shape;
        std::filesystem::remove(ws);
        std::filesystem::remove(ai);
        if (!CreatWs({wav, ws, ai}, AnalysisSettings{}, quiet, quiet, shape))
            std::fprintf(stderr, "CreatWs failed\n");
    }
    Analysis a;
    if (!LoadAnalysis(ws, ai, 0, a, wav)) std::fprintf(stderr, "LoadAnalysis failed\n");
    WaveFrames frames;
    if (!frames.Open(wav)) std::fprintf(stderr, "cannot read %s\n", wav.c_str());
    AutoTimingRequest request;
    for (size_t i = 0; i < speech.lines.size(); ++i) {
        TSub s;
        s.IndexBegin = s.IndexEnd = int32_t(i);
        s.TimeIn = ParkingTime + Centis(300 * i);
        s.TimeOut = s.TimeIn + 250;
        s.Dialogue = speech.lines[i].text;
        request.subs.push_back(s);
    }
    request.magnetsIn = a.MagnetsIn;
    request.magnetsOut = a.MagnetsOut;
    request.mediaLength = Centis(a.WaveSummary.size() / 2 - 1000);
    request.language = LanguageOf(scene.material);
    EspeakSpeechSynthesizer synth;
    const FilmSound sound{frames.Reader(), frames.Channels(), frames.Rate(), frames.Frames()};
    const double cpuBefore = bench::CpuSeconds(RUSAGE_SELF);
    const auto wallBefore = std::chrono::steady_clock::now();
    const AutoTimingResult r = AutoTime(request, sound, synth);
    Figures f;
    f.cpuSeconds = bench::CpuSeconds(RUSAGE_SELF) - cpuBefore;
    f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    f.filmSeconds = double(frames.Frames()) / frames.Rate();
    f.lines = int(speech.lines.size());
    f.timed = int(r.timed.size());
    f.unsure = int(r.unsure.size());
    std::vector<double> inErr, outErr;
    const auto& truths = speech.track.truths;
    for (size_t i = 0; i < truths.size() && i < r.subs.size(); ++i) {
        const double in = 10.0 * r.subs[i].TimeIn, out = 10.0 * r.subs[i].TimeOut;
        const double ei = std::fabs(in - truths[i].startMs), eo = std::fabs(out - truths[i].endMs);
        inErr.push_back(ei);
        outErr.push_back(eo);
        const bool ok = ei <= 100 && eo <= 100;
        const bool isUnsure = std::find(r.unsure.begin(), r.unsure.end(), i) != r.unsure.end();
        f.within += ok;
        // On another line's speech: the placed span covers more of another line's speech than of
        // its own (or none of its own).
        const auto overlap = [&](const bench::Truth& t) {
            return std::max(0.0, std::min(out, t.endMs) - std::max(in, t.startMs));
        };
        const double own = overlap(truths[i]);
        bool misplaced = own <= 0;
        for (size_t j = 0; j < truths.size(); ++j)
            misplaced = misplaced || (j != i && overlap(truths[j]) > own);
        if (!ok && !isUnsure) ++f.offNotUnsure;
        if (misplaced && !isUnsure) ++f.misplacedNotUnsure;
        if (std::getenv("TLE_BENCH_MAGNETS")) {
            std::string near;
            const int te = int(truths[i].endMs / 10), ts = int(truths[i].startMs / 10);
            for (int d = -30; d <= 30; ++d)
                if (te + d >= 0 && size_t(te + d) < a.MagnetsOut.size() && a.MagnetsOut[size_t(te + d)] > 0)
                    near += " o" + std::to_string(d) + ":" + std::to_string(a.MagnetsOut[size_t(te + d)]);
            for (int d = -30; d <= 30; ++d)
                if (ts + d >= 0 && size_t(ts + d) < a.MagnetsIn.size() && a.MagnetsIn[size_t(ts + d)] > 0)
                    near += " i" + std::to_string(d) + ":" + std::to_string(a.MagnetsIn[size_t(ts + d)]);
            std::fprintf(stderr, "M %s %zu out %+.0f in %+.0f |%s\n", scene.name, i, out - truths[i].endMs,
                         in - truths[i].startMs, near.c_str());
        }
        if (std::getenv("TLE_BENCH_ALL"))
            std::fprintf(stderr, "E %s %zu %+.0f %+.0f T %.0f %.0f %s\n", scene.name, i,
                         in - truths[i].startMs, out - truths[i].endMs, truths[i].startMs, truths[i].endMs,
                         speech.lines[i].text.c_str());
        if (std::getenv("TLE_BENCH_VERBOSE") && (!ok || isUnsure))
            std::fprintf(stderr, "%s line %zu: in %+.0f out %+.0f ms%s  %s\n", scene.name, i,
                         in - truths[i].startMs, out - truths[i].endMs, isUnsure ? " unsure" : "",
                         speech.lines[i].text.c_str());
    }
    f.inMedianMs = Median(inErr);
    f.outMedianMs = Median(outErr);
    return f;
}

std::map<std::string, Figures>& Results() {
    static std::map<std::string, Figures> results;
    return results;
}

void BM_AutoTimeAccuracy(benchmark::State& state) {
    const Scene& scene = kScenes[state.range(0)];
    Figures f;
    for (auto _ : state)
        f = Measure(scene);
    Results()[scene.name] = f;
    state.SetLabel(scene.name);
    state.counters["lines"] = f.lines;
    state.counters["within100_pct"] = 100.0 * f.within / std::max(f.lines, 1);
    state.counters["in_median_ms"] = f.inMedianMs;
    state.counters["out_median_ms"] = f.outMedianMs;
    state.counters["unsure_pct"] = 100.0 * f.unsure / std::max(f.lines, 1);
    state.counters["off_not_unsure"] = f.offNotUnsure;
    state.counters["misplaced_not_unsure"] = f.misplacedNotUnsure;
    state.counters["film_s"] = f.filmSeconds;
    state.counters["autotime_cpu_s"] = f.cpuSeconds;
    state.counters["autotime_wall_s"] = f.wallSeconds;
    if (state.range(0) + 1 == int(std::size(kScenes))) {
        std::printf(
            "\n| film | lines | timed | both ends within 100 ms | median in-point error | unsure | "
            "off > 100 ms, not unsure | on another line's speech, not unsure "
            "|\n|---|---|---|---|---|---|---|---|\n");
        for (const Scene& s : kScenes) {
            const Figures& g = Results()[s.name];
            std::printf("| %s | %d | %d | %.1f%% | %.0f ms | %.1f%% | %d | %d |\n", s.name, g.lines, g.timed,
                        100.0 * g.within / std::max(g.lines, 1), g.inMedianMs,
                        100.0 * g.unsure / std::max(g.lines, 1), g.offNotUnsure, g.misplacedNotUnsure);
        }
        std::printf("\n");
    }
}

BENCHMARK(BM_AutoTimeAccuracy)
    ->DenseRange(0, int(std::size(kScenes)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// A two-hour film of 1,500 lines: the spoken lines of the scenes again and again, each after a pause
// of 0.3 to 3 s, over a minute of the music bed looped 20 dB down; 48 kHz stereo as the extraction
// makes it, written a line at a time. Its script beside it; the analysis made once.
struct LongFilm {
    std::string media, wav, txt, ass;
    std::vector<bench::Truth> truths;
};

const LongFilm& TheLongFilm() {
    static const LongFilm film = [] {
        LongFilm f;
        const std::string folder = Folder() + "/long";
        std::filesystem::create_directories(folder);
        f.media = folder + "/film.mkv";
        f.wav = folder + "/film.wav";
        f.txt = folder + "/film.txt";
        f.ass = folder + "/film.ass";
        const auto lines = bench::AutoTimeLines();
        std::vector<bench::Spoken> spoken;
        for (size_t i = 0; i < 2 * lines.size(); ++i) {
            const size_t k = i < lines.size() ? i : 2 * lines.size() - 1 - i;
            const auto& voices = lines[k].chinese ? bench::kChineseVoices : bench::kEnglishVoices;
            spoken.push_back(
                bench::SpeakLine(lines[k], voices[(k + i / lines.size()) % 3], Folder(), int(i)));
        }
        double sum = 0, count = 0;
        for (const bench::Spoken& sp : spoken)
            for (size_t i = sp.start; i < sp.end; ++i) {
                sum += 0.3 * double(sp.samples[i]) * 0.3 * sp.samples[i];
                count += 1;
            }
        const double rms = std::sqrt(sum / std::max(count, 1.0));
        std::vector<float> bed = bench::MusicBed(size_t(60 * bench::kRate), 3);
        const double g = rms * std::pow(10.0, -20.0 / 20) / std::max(bench::Rms(bed), 1e-9);
        std::mt19937 rng(17);
        std::uniform_real_distribution<double> pause(0.3, 3.0);
        std::ofstream txt(f.txt, std::ios::binary);
        std::vector<int16_t> out;
        // The sound is kept between runs (written aside and renamed once whole); the analysis
        // conditions a copy of it and is made again every run.
        const std::string mix = folder + "/film.mix.wav";
        const bool made = std::filesystem::exists(mix);
        const std::string part = folder + "/film.part.wav";
        std::ofstream wav;
        if (!made) {
            wav.open(part, std::ios::binary);
            bench::WritePcmHeader(wav, 2, bench::kRate, 0);
        }
        size_t at = 0, bedAt = 0;
        const auto emit = [&](const float* voice, size_t n) {
            out.resize(2 * n);
            for (size_t i = 0; i < n; ++i, ++bedAt) {
                const double b = g * bed[bedAt % bed.size()];
                const double v = voice ? voice[i] : 0.0;
                out[2 * i] = int16_t(std::clamp(std::lround(v + b), -32767L, 32767L));
                out[2 * i + 1] = int16_t(std::clamp(std::lround(v + 0.8 * b), -32767L, 32767L));
            }
            if (!made) wav.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size() * 2));
            at += n;
        };
        std::vector<float> voice;
        emit(nullptr, size_t(2.0 * bench::kRate));
        for (int i = 0; i < 1500; ++i) {
            const size_t k = size_t(i) % spoken.size();
            const bench::Spoken& sp = spoken[k];
            voice.assign(sp.samples.begin() + long(sp.start), sp.samples.begin() + long(sp.end));
            for (float& v : voice)
                v *= 0.3f;
            f.truths.push_back(
                {1000.0 * double(at) / bench::kRate, 1000.0 * double(at + voice.size()) / bench::kRate});
            emit(voice.data(), voice.size());
            emit(nullptr, size_t(pause(rng) * bench::kRate));
            txt << lines[k < lines.size() ? k : 2 * lines.size() - 1 - k].text << "\n";
        }
        emit(nullptr, size_t(2.0 * bench::kRate));
        if (!made) {
            wav.seekp(0);
            bench::WritePcmHeader(wav, 2, bench::kRate, uint32_t(at * 4));
            wav.close();
            std::filesystem::rename(part, mix);
        }
        std::filesystem::copy_file(mix, f.wav, std::filesystem::copy_options::overwrite_existing);
        std::ofstream(f.media, std::ios::binary) << "a film whose sound is film.wav";
        std::filesystem::remove(f.ass);
        std::filesystem::remove(folder + "/film.ws");
        std::filesystem::remove(folder + "/film.ai");
        bench::RunProcess(std::string(TLE_BIN_DIR) + "/tarvik-cli",
                          {"analyse", f.media, "--settings", Folder() + "/none.ini"});
        return f;
    }();
    return film;
}

// The in-points of the dialogue lines of the ASS file at PATH, in ms.
std::vector<std::pair<double, double>> AssTimes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::regex line(R"(Dialogue: \d,(\d):(\d\d):(\d\d)\.(\d\d),(\d):(\d\d):(\d\d)\.(\d\d),)");
    std::vector<std::pair<double, double>> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        const auto at = [&](int k) {
            return 10.0 * (((std::stoi(m[k]) * 60 + std::stoi(m[k + 1])) * 60 + std::stoi(m[k + 2])) * 100 +
                           std::stoi(m[k + 3]));
        };
        out.push_back({at(1), at(5)});
    }
    return out;
}

// tarvik-cli autotime on the two-hour film, its subtitle file made from the script each time: the
// processor time and the peak memory of the whole run as the system counts them (2 cores are used).
void BM_AutoTimeTwoHours(benchmark::State& state) {
    const LongFilm& film = TheLongFilm();
    bench::ProcessRun run;
    for (auto _ : state) {
        std::filesystem::remove(film.ass);
        std::filesystem::remove(film.ass + ".bak");
        const std::string bin = std::string(TLE_BIN_DIR) + "/tarvik-cli";
        run = bench::RunProcess(bin, {"autotime", film.media, "--settings", Folder() + "/none.ini"},
                                Folder() + "/long/out.json");
        if (run.status != 0) state.SkipWithError("tarvik-cli autotime failed");
    }
    const auto times = AssTimes(film.ass);
    int within = 0;
    for (size_t i = 0; i < times.size() && i < film.truths.size(); ++i)
        within += std::fabs(times[i].first - film.truths[i].startMs) <= 100 &&
                  std::fabs(times[i].second - 300 - film.truths[i].endMs) <= 100;
    state.counters["lines"] = double(times.size());
    state.counters["cpu_s"] = run.cpuSeconds;
    state.counters["wall_s"] = run.wallSeconds;
    state.counters["peak_MiB"] = run.peakMiB;
    state.counters["within100_pct"] = 100.0 * within / std::max<double>(double(film.truths.size()), 1);
    state.SetLabel("2 h, 1500 lines, 48 kHz stereo, music 20 dB down");
}

BENCHMARK(BM_AutoTimeTwoHours)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tle
