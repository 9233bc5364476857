// tarvik-cli as whole processes, each taking turns with a reference on the same files so that a
// busy machine slows both alike: its start (--help, against true), the load of a 20,000-line ASS
// (against cat), the peak memory of load and save of a 200,000-line ASS (against the file's size),
// and the analysis of a 90-minute WAV (against one gain pass of ffmpeg). Targets: --help under
// 15 ms, the load under 40 ms of processor time, peaks under three times the file, the analysis at
// most 0.35 of ffmpeg's time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"

namespace tle::bench {
namespace {

const std::string kCli = TLE_BIN_DIR "/tarvik-cli";

// A fresh folder holding a film's name, which is also the settings folder of the runs.
struct Folder {
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tle-bench-cli-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
        std::ofstream(File("film.mkv")) << "media";
        ::setenv("TARVIK_CONFIG_DIR", path.c_str(), 1);
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

// Sums of a command's runs and of its reference's.
struct Pair {
    double cpu = 0, wall = 0, peak = 0, refCpu = 0, refWall = 0, refPeak = 0;
    int failures = 0;
    void Add(const ProcessRun& ours, const ProcessRun& ref) {
        cpu += ours.cpuSeconds;
        wall += ours.wallSeconds;
        peak = std::max(peak, ours.peakMiB);
        refCpu += ref.cpuSeconds;
        refWall += ref.wallSeconds;
        refPeak = std::max(refPeak, ref.peakMiB);
        failures += (ours.status != 0) + (ref.status != 0);
    }
    void Report(benchmark::State& state, const char* ours, const char* ref) const {
        const double n = double(state.iterations());
        state.counters[std::string(ours) + "_cpu_ms"] = 1000 * cpu / n;
        state.counters[std::string(ours) + "_wall_ms"] = 1000 * wall / n;
        state.counters[std::string(ref) + "_cpu_ms"] = 1000 * refCpu / n;
        state.counters[std::string(ref) + "_wall_ms"] = 1000 * refWall / n;
        if (failures > 0) state.SkipWithError("a run failed");
    }
};

void BM_CliHelp(benchmark::State& state) {
    Pair pair;
    for (auto _ : state) {
        const ProcessRun help = RunProcess(kCli, {"--help"});
        pair.Add(help, RunProcess("true", {}));
        state.SetIterationTime(help.wallSeconds);
    }
    pair.Report(state, "help", "true");
    state.counters["help_peak_MiB"] = pair.peak;
}
BENCHMARK(BM_CliHelp)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CliLoad20000(benchmark::State& state) {
    Folder folder;
    WriteAss(folder.File("film.ass"), 20000);
    Pair pair;
    for (auto _ : state) {
        const ProcessRun load = RunProcess(kCli, {"load", folder.File("film.mkv")});
        pair.Add(load, RunProcess("cat", {folder.File("film.ass")}));
        state.SetIterationTime(load.cpuSeconds);
    }
    pair.Report(state, "load", "cat");
}
BENCHMARK(BM_CliLoad20000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The peak of each command over the file's own size: at most 3.
void BM_CliPeak200000(benchmark::State& state) {
    Folder folder;
    const std::string ass = folder.File("film.ass");
    WriteAss(ass, 200000);
    const double fileMiB = MiB(double(std::filesystem::file_size(ass)));
    double loadPeak = 0, savePeak = 0, catPeak = 0;
    int failures = 0;
    for (auto _ : state) {
        const ProcessRun load = RunProcess(kCli, {"load", folder.File("film.mkv")});
        const ProcessRun save = RunProcess(kCli, {"save", folder.File("film.mkv")});
        const ProcessRun cat = RunProcess("cat", {ass});
        loadPeak = std::max(loadPeak, load.peakMiB);
        savePeak = std::max(savePeak, save.peakMiB);
        catPeak = std::max(catPeak, cat.peakMiB);
        failures += (load.status != 0) + (save.status != 0);
    }
    state.counters["file_MiB"] = fileMiB;
    state.counters["load_peak_MiB"] = loadPeak;
    state.counters["save_peak_MiB"] = savePeak;
    state.counters["cat_peak_MiB"] = catPeak;
    state.counters["load_over_file"] = loadPeak / fileMiB;
    state.counters["save_over_file"] = savePeak / fileMiB;
    if (failures > 0) state.SkipWithError("a run failed");
}
BENCHMARK(BM_CliPeak200000)->Iterations(2)->Unit(benchmark::kMillisecond);

// analyse with the WAV already there: conditioning, summary and magnets, then the subtitles.
void BM_AnalyseAgainstFfmpeg(benchmark::State& state) {
    Folder folder;
    const std::string wav = folder.File("film.wav");
    WriteSpeechWav(wav, 1, 24000, 90 * 60);
    Pair pair;
    for (auto _ : state) {
        std::filesystem::remove(folder.File("film.ws"));
        std::filesystem::remove(folder.File("film.ai"));
        const ProcessRun analyse = RunProcess(kCli, {"analyse", folder.File("film.mkv")});
        const ProcessRun ffmpeg = RunProcess("ffmpeg", {"-v", "error", "-nostdin", "-y", "-i", wav, "-af",
                                                        "volume=2", folder.File("out.wav")});
        pair.Add(analyse, ffmpeg);
        state.SetIterationTime(analyse.wallSeconds);
    }
    pair.Report(state, "analyse", "ffmpeg");
    state.counters["cpu_ratio"] = pair.cpu / pair.refCpu;
    state.counters["wall_ratio"] = pair.wall / pair.refWall;
}
BENCHMARK(BM_AnalyseAgainstFfmpeg)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tle::bench
