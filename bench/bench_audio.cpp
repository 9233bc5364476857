// The analysis of a whole film's sound (CreatWs: measuring, dynamics, summary, clipping prevention,
// applying the gain, rewriting the WAV, magnets) against one gain pass of ffmpeg over the same file
// and against the floor of reading and writing it once (cat). Target: CreatWs in at most half of
// ffmpeg's time, with peak memory under twice the WAV's size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/creat_ws.h"
#include "bench_support.h"

namespace tle {
namespace {

using bench::Quiet;

struct Film {
    const char* name;
    int channels;
    int rate;
    int seconds;
};
// A benchmark's range argument is an index into this table, so DenseRange(0, 1) at the
// registrations has to change with the number of rows. The two films hold similar amounts of
// sound: 24000 * 5400 = 129.6 million samples against 2 * 48000 * 1200 = 115.2 million.
constexpr Film kFilms[] = {{"90min_24k_mono", 1, 24000, 90 * 60}, {"20min_48k_stereo", 2, 48000, 20 * 60}};

// The process id keeps two runs at the same time apart. Within one process the path stays the
// same, so the benchmarks share it one after another.
std::string Folder() {
    return "/tmp/tle-bench-audio-" + std::to_string(::getpid());
}
std::string WavOf(const Film& f) {
    return Folder() + "/" + f.name + ".wav";
}

// Makes the folder anew each time, because every benchmark removes it when it ends.
void MakeWav(const Film& f) {
    std::filesystem::create_directories(Folder());
    bench::WriteSpeechWav(WavOf(f), f.channels, f.rate, f.seconds);
}

// Runs PROGRAM with ARGS, its stdout into STDOUTFILE when given; the exit status.
int Run(const std::string& program, const std::vector<std::string>& args,
        const std::string& stdoutFile = "") {
    return bench::RunProcess(program, args, stdoutFile).status;
}

using bench::MiB;

// Linux gives ru_maxrss in KiB, hence the single division. It is a high-water mark for the life of
// the process and never falls, so a later reading includes everything that ran before it.
double PeakRssMiB(int who) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void BM_CreatWs(benchmark::State& state) {
    const Film& f = kFilms[state.range(0)];
    MakeWav(f);
    const std::string wav = WavOf(f);
    const AnalysisFiles files{wav, Folder() + "/film.ws", Folder() + "/film.ai"};
    Quiet quiet;
    WaveShape shape;
    // Taken after the WAV is made: if peak_rss_MiB ends up equal to this, CreatWs did not raise
    // the peak, and the figure belongs to earlier work in the process.
    const double before = PeakRssMiB(RUSAGE_SELF);
    for (auto _ : state) {
        // Each call starts without the .ws and .ai of the one before, and deleting them stays out
        // of the measured time.
        state.PauseTiming();
        std::filesystem::remove(files.WsFileName);
        std::filesystem::remove(files.AiFileName);
        state.ResumeTiming();
        if (!CreatWs(files, AnalysisSettings{}, quiet, quiet, shape)) state.SkipWithError("CreatWs failed");
    }
    // The size has to be read before the folder is removed below.
    const double size = double(std::filesystem::file_size(wav));
    state.counters["wav_MiB"] = MiB(size);
    state.counters["peak_rss_MiB"] = PeakRssMiB(RUSAGE_SELF);
    state.counters["rss_before_MiB"] = before;
    // A WAV of 250 MiB with a peak of 400 MiB gives 1.6; the target is a value under 2.
    state.counters["peak_over_wav"] = PeakRssMiB(RUSAGE_SELF) / MiB(size);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    std::filesystem::remove_all(Folder());
}

void BM_FfmpegVolume(benchmark::State& state) {
    const Film& f = kFilms[state.range(0)];
    MakeWav(f);
    const std::string wav = WavOf(f);
    for (auto _ : state) {
        // The output of the previous iteration is still there, so -y is needed to overwrite it,
        // and -nostdin keeps ffmpeg from reading the terminal.
        if (Run("ffmpeg", {"-v", "error", "-nostdin", "-y", "-i", wav, "-af", "volume=2",
                           Folder() + "/out.wav"}) != 0) {
            state.SkipWithError("ffmpeg failed");
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(wav)));
    std::filesystem::remove_all(Folder());
}

void BM_CatFloor(benchmark::State& state) {
    const Film& f = kFilms[state.range(0)];
    MakeWav(f);
    const std::string wav = WavOf(f);
    for (auto _ : state) {
        if (Run("cat", {wav}, Folder() + "/out.wav") != 0) state.SkipWithError("cat failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(wav)));
    std::filesystem::remove_all(Folder());
}

using bench::CpuSeconds;
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// CreatWs and the ffmpeg pass taking turns on the same file, so that a busy machine slows both
// alike; the ratios of wall-clock and of processor time (user + system) are the figures to read.
void BM_RatioToFfmpeg(benchmark::State& state) {
    const Film& f = kFilms[state.range(0)];
    MakeWav(f);
    const std::string wav = WavOf(f);
    const AnalysisFiles files{wav, Folder() + "/film.ws", Folder() + "/film.ai"};
    Quiet quiet;
    WaveShape shape;
    double oursWall = 0, oursCpu = 0, theirsWall = 0, theirsCpu = 0;
    for (auto _ : state) {
        std::filesystem::remove(files.WsFileName);
        std::filesystem::remove(files.AiFileName);
        double wall = WallSeconds(), cpu = CpuSeconds(RUSAGE_SELF);
        if (!CreatWs(files, AnalysisSettings{}, quiet, quiet, shape)) state.SkipWithError("CreatWs failed");
        oursWall += WallSeconds() - wall;
        oursCpu += CpuSeconds(RUSAGE_SELF) - cpu;
        wall = WallSeconds();
        // The children's total takes in a process only once it has ended and been waited for, so
        // the second reading must come after Run has returned.
        cpu = CpuSeconds(RUSAGE_CHILDREN);
        if (Run("ffmpeg", {"-v", "error", "-nostdin", "-y", "-i", wav, "-af", "volume=2",
                           Folder() + "/out.wav"}) != 0) {
            state.SkipWithError("ffmpeg failed");
        }
        theirsWall += WallSeconds() - wall;
        theirsCpu += CpuSeconds(RUSAGE_CHILDREN) - cpu;
    }
    const double n = double(state.iterations());
    state.counters["creatws_ms"] = 1000 * oursWall / n;
    state.counters["ffmpeg_ms"] = 1000 * theirsWall / n;
    // Both sums cover the same number of turns, so the count cancels out: 3 s against 6 s gives
    // 0.5, the limit of the target.
    state.counters["wall_ratio"] = oursWall / theirsWall;
    state.counters["cpu_ratio"] = oursCpu / theirsCpu;
    std::filesystem::remove_all(Folder());
}

// Real time is what counts here, since the work of ffmpeg and cat happens in child processes and
// would hardly show in this process's own processor time. The iterations are fixed because one
// pass over a film is long.
BENCHMARK(BM_CreatWs)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FfmpegVolume)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RatioToFfmpeg)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_CatFloor)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace tle
