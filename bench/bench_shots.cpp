// Shot changes: how well and how fast they are found. Accuracy on films made here with known cuts
// (varied and similar shots, dissolves, flashes, fast motion, noise, stills; and seeded random films
// the detector was not tuned on), and the detection speed on a two-hour 1080p film on two cores.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "audio/shot_detection.h"
#include "media/ffmpeg_picture_frames.h"
#include "media/posix_process_runner.h"
#include "shot_films_set.h"
#include "timing/shot_changes.h"

namespace tle {
namespace {

namespace fs = std::filesystem;

fs::path DataDir() {
    const fs::path dir = fs::temp_directory_path() / "tle-bench-shots";
    fs::create_directories(dir);
    return dir;
}

struct Score {
    int cuts = 0, found = 0, reported = 0, falses = 0, inDissolves = 0, atFlashes = 0;
};

// Where the film has dissolves (their frames) and flashes (their frames and the one after).
void Hazards(const test::ShotFilm& film, std::vector<std::pair<int64_t, int64_t>>& dissolves,
             std::vector<int64_t>& flashes) {
    int64_t start = 0;
    for (size_t i = 0; i < film.shots.size(); ++i) {
        const test::FilmShot& s = film.shots[i];
        if (i > 0 && s.dissolveFrames > 0) {
            start -= s.dissolveFrames;
            dissolves.push_back({start, start + s.dissolveFrames});
        }
        for (int f : s.flashes) {
            flashes.push_back(start + f);
            flashes.push_back(start + f + 1);
        }
        start += s.frames;
    }
}

Score Judge(const test::ShotFilm& film, const ShotChanges& found) {
    Score score;
    const std::vector<int64_t> known = test::KnownCuts(film);
    std::vector<int64_t> reported;
    for (int64_t ms : found.Shots)
        reported.push_back(FrameAt(ms, found.FrameMs));
    std::vector<std::pair<int64_t, int64_t>> dissolves;
    std::vector<int64_t> flashes;
    Hazards(film, dissolves, flashes);
    score.cuts = static_cast<int>(known.size());
    score.reported = static_cast<int>(reported.size());
    std::vector<bool> used(reported.size(), false);
    for (int64_t k : known) {
        for (size_t i = 0; i < reported.size(); ++i) {
            if (!used[i] && std::llabs(reported[i] - k) <= 1) {
                used[i] = true;
                ++score.found;
                break;
            }
        }
    }
    for (size_t i = 0; i < reported.size(); ++i) {
        if (used[i]) continue;
        ++score.falses;
        for (const auto& [from, to] : dissolves)
            if (reported[i] >= from && reported[i] <= to) ++score.inDissolves;
        for (int64_t f : flashes)
            if (reported[i] == f) ++score.atFlashes;
    }
    return score;
}

// The development films (the named set and random films 1 to 12, which the thresholds were chosen
// on), or the held-out random films 101 to 124, looked at once the choice was made.
std::vector<bench::NamedFilm> Films(bool heldOut) {
    std::vector<bench::NamedFilm> films = heldOut ? std::vector<bench::NamedFilm>{} : bench::ShotFilmSet();
    const unsigned first = heldOut ? 101 : 1, last = heldOut ? 124 : 12;
    for (unsigned seed = first; seed <= last; ++seed) {
        const int rates[] = {24, 25, 30};
        films.push_back({"random-" + std::to_string(seed), test::RandomFilm(seed * 7919u, rates[seed % 3])});
    }
    return films;
}

// ffmpeg's own scene-change filter at THRESHOLD, for comparison: the frames it marks.
ShotChanges Scdet(const std::string& path, int threshold, double frameMs) {
    const std::string answer = (DataDir() / "scdet.txt").string();
    PosixProcessRunner runner;
    auto p = runner.Start(runner.FindProgram("ffmpeg"),
                          {"-nostdin", "-v", "error", "-i", "file:" + path, "-vf",
                           "scdet=threshold=" + std::to_string(threshold) +
                               ",metadata=mode=print:key=lavfi.scd.time:file=" + answer,
                           "-f", "null", "-"});
    ShotChanges shots{frameMs, {}};
    if (!p || p->WaitFor(600000) != 0) return shots;
    std::ifstream in(answer);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("frame:", 0) == 0)
            shots.Shots.push_back(std::llround(std::stod(line.substr(6)) * frameMs));
    return shots;
}

// Argument 0: the detector (0: ours; else ffmpeg's scdet at that threshold); 1: held-out films;
// 2: ours in one pass over every frame (1) or in two (0).
void BM_ShotAccuracy(benchmark::State& state) {
    PosixProcessRunner runner;
    FfmpegPictureFrames frames(runner);
    const int scdet = static_cast<int>(state.range(0));
    const std::vector<bench::NamedFilm> films = Films(state.range(1) == 1);
    ShotSearch search;
    search.TwoPasses = state.range(2) == 0;
    Score total;
    for (auto _ : state) {
        total = {};
        for (const bench::NamedFilm& f : films) {
            // Named after what it holds, so that a changed film is made again.
            const size_t hash = std::hash<std::string>{}(test::ShotFilmGraph(f.film));
            const std::string path =
                (DataDir() / (f.name + "-" + std::to_string(hash % 1000000) + ".mkv")).string();
            if (!fs::exists(path) && !test::MakeShotFilm(f.film, path)) {
                state.SkipWithError(("could not make " + f.name).c_str());
                return;
            }
            const ShotChanges found = scdet > 0 ? Scdet(path, scdet, 1000.0 / f.film.rate)
                                                : DetectShotChanges(
                                                      frames, path, [](double) { return true; }, search)
                                                      .Shots;
            const Score s = Judge(f.film, found);
            total.cuts += s.cuts, total.found += s.found, total.reported += s.reported;
            total.falses += s.falses, total.inDissolves += s.inDissolves, total.atFlashes += s.atFlashes;
        }
    }
    state.counters["films"] = static_cast<double>(films.size());
    state.counters["cuts"] = total.cuts;
    state.counters["found_pct"] = 100.0 * total.found / std::max(total.cuts, 1);
    state.counters["false_pct"] = 100.0 * total.falses / std::max(total.cuts, 1);
    state.counters["false_in_dissolves"] = total.inDissolves;
    state.counters["false_at_flashes"] = total.atFlashes;
}
BENCHMARK(BM_ShotAccuracy)
    ->ArgNames({"scdet", "heldout", "onepass"})
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({0, 0, 1})
    ->Args({0, 1, 1})
    ->Args({5, 0, 0})
    ->Args({10, 0, 0})
    ->Args({20, 0, 0})
    ->Args({10, 1, 0})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// A minute of 1080p at 23.976 frames a second in shots of 2 to 6 s with a little grain, at BITRATE.
bool MakeHdMinute(const std::string& path, const std::string& bitrate) {
    test::ShotFilm minute{1920, 1080, 24, {}};
    const std::vector<std::string> sources = {"testsrc2",  "mandelbrot", "smptehdbars",
                                              "gradients", "testsrc",    "life=mold=10:ratio=0.4"};
    std::mt19937 rng(3);
    int frames = 0;
    for (int i = 0; frames < 1440; ++i) {
        const int n = std::min(48 + static_cast<int>(rng() % 96), 1440 - frames);
        minute.shots.emplace_back(sources[static_cast<size_t>(i) % sources.size()], n, "noise=alls=3:allf=t",
                                  5 + static_cast<int>(rng() % 300));
        frames += n;
    }
    return test::MakeShotFilm(minute, path,
                              {"-r", "24000/1001", "-c:v", "libx264", "-preset", "veryfast", "-b:v", bitrate,
                               "-maxrate", bitrate, "-bufsize", "16M", "-pix_fmt", "yuv420p"});
}

// The minute repeated to MINUTES by stream copy: a feature film's length in seconds of work.
bool Repeat(const std::string& minute, int minutes, const std::string& path) {
    const std::string list = path + ".txt";
    {
        std::ofstream out(list);
        for (int i = 0; i < minutes; ++i)
            out << "file '" << minute << "'\n";
    }
    PosixProcessRunner runner;
    auto p =
        runner.Start(runner.FindProgram("ffmpeg"), {"-nostdin", "-v", "error", "-y", "-f", "concat", "-safe",
                                                    "0", "-i", list, "-c", "copy", "file:" + path});
    const bool ok = p && p->WaitFor(1800000) == 0;
    fs::remove(list);
    return ok;
}

// Two cores only: this process and the ffmpeg it starts.
void UseTwoCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    cpu_set_t two;
    CPU_ZERO(&two);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &two), ++taken;
    sched_setaffinity(0, sizeof two, &two);
}

// Arguments: the bitrate in Mbit/s, the film's length in minutes, one pass over every frame (1) or two (0).
void BM_ShotDetectionHd(benchmark::State& state) {
    const std::string bitrate = std::to_string(state.range(0)) + "M";
    const int minutes = static_cast<int>(state.range(1));
    const std::string minute = (DataDir() / ("hd-minute-" + bitrate + ".mkv")).string();
    const std::string film = (DataDir() / ("hd-film-" + bitrate + ".mkv")).string();
    if (!fs::exists(minute) && !MakeHdMinute(minute, bitrate)) {
        state.SkipWithError("could not make the 1080p minute");
        return;
    }
    if (!Repeat(minute, minutes, film)) {
        state.SkipWithError("could not make the film");
        return;
    }
    UseTwoCores();
    PosixProcessRunner runner;
    FfmpegPictureFrames frames(runner);
    ShotDetectionResult r;
    ShotSearch search;
    search.TwoPasses = state.range(2) == 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        r = DetectShotChanges(
            frames, film, [](double) { return true; }, search);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
    fs::remove(film);  // gigabytes
    if (r.Outcome != PictureOutcome::Done) {
        state.SkipWithError(r.Error.c_str());
        return;
    }
    state.counters["film_min"] = minutes;
    state.counters["x_realtime"] = minutes * 60.0 / seconds;
    state.counters["cuts"] = static_cast<double>(r.Shots.Shots.size());
}
// A web 1080p film of two hours at 6 Mbit/s; a Blu-ray-like 20 Mbit/s for ten minutes.
BENCHMARK(BM_ShotDetectionHd)
    ->ArgNames({"mbit", "min", "onepass"})
    ->Args({6, 120, 0})
    ->Args({20, 10, 0})
    ->Args({20, 10, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseManualTime();

}  // namespace
}  // namespace tle
