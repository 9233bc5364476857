// Load and save of large subtitle files: an ASS of N dialogue lines over 3 layers and an SRT of N
// entries, at 2,000 and 20,000 to show the growth.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "document/subtitle_reader.h"
#include "document/subtitle_writer.h"
#include "document/time_codes.h"
#include "platform/steady_clock.h"

namespace {

using namespace tle;

// Errors are counted instead of shown, so that the benchmarks can check once after their loop
// whether anything failed.
class QuietDialogs final : public UserDialogs {
public:
    void ShowError(const std::string&) override { ++errors; }
    void ShowMessage(const std::string&) override {}
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
    int errors = 0;
};

// mkdtemp writes the real name over the X's in the string's own buffer, so pattern cannot be const
// and holds the finished path afterwards.
std::string TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tle-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// The temporary stream is closed at the end of the statement, so the file is complete before
// anything loads it. Binary mode keeps the CRLF bytes as given.
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

using bench::MakeAss;

// Times are in hundredths of a second: an entry every 2.5 s, shown for 2.3 s, so that none
// overlap. Entry i = 2 runs from 500 to 730, which is 5.00 s to 7.30 s. The text mixes multi-byte
// characters with ASCII and has two lines.
std::string MakeSrt(int n) {
    std::string s = "\xEF\xBB\xBF";
    for (int i = 0; i < n; ++i) {
        const Centis in = i * 250;
        s += std::to_string(i + 1) + "\r\n" + IntToTimeStr(in) + " --> " + IntToTimeStr(in + 230) + "\r\n第" +
             std::to_string(i) + "行 subtitle\r\nsecond line\r\n\r\n";
    }
    return s;
}

struct Fixture {
    std::string dir = TempFolder();
    Document doc;
    QuietDialogs dialogs;
    LoadRequest req;

    Fixture(const std::string& ext, const std::string& bytes) {
        req.BaseName = dir + "/film";
        req.WsFileName = req.BaseName + ".ws";
        req.Layer = 1;
        Write(req.BaseName + ext, bytes);
    }
    // The error_code overload is used so that a failed removal does not throw out of the
    // destructor.
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The file is written once, outside the timed loop, and every iteration loads it into the same
// document. The subs counter is read after the last load, so it should match the number of lines
// asked for.
void Load(benchmark::State& state, const std::string& ext, const std::string& bytes) {
    Fixture f(ext, bytes);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SubtitleLoad(f.req, f.doc, f.dialogs).ok);
    }
    state.counters["subs"] = static_cast<double>(f.doc.Subs.size());
    if (f.dialogs.errors) state.SkipWithError("load failed");
}

void Save(benchmark::State& state, const std::string& ext, const std::string& bytes) {
    Fixture f(ext, bytes);
    SteadyClock clock;
    SubtitleWriter writer(f.doc, f.dialogs, clock);
    if (!SubtitleLoad(f.req, f.doc, f.dialogs).ok) state.SkipWithError("load failed");
    for (auto _ : state) {
        // Both ends move by one hundredth, so lengths stay the same while every time written
        // differs from the last save. This loop is inside the measured time.
        for (TSub& s : f.doc.Subs)
            s.TimeIn += 1, s.TimeOut += 1;  // a change in every subtitle
        // The times were changed directly in Subs, so the document is marked as changed by hand
        // before each save.
        f.doc.SubsDirty = true;
        benchmark::DoNotOptimize(writer.SubtitleSave());
    }
    if (f.dialogs.errors) state.SkipWithError("save failed");
}

void BM_LoadAss(benchmark::State& state) {
    Load(state, ".ass", MakeAss(static_cast<int>(state.range(0))));
}
void BM_SaveAss(benchmark::State& state) {
    Save(state, ".ass", MakeAss(static_cast<int>(state.range(0))));
}
void BM_LoadSrt(benchmark::State& state) {
    Load(state, ".srt", MakeSrt(static_cast<int>(state.range(0))));
}
void BM_SaveSrt(benchmark::State& state) {
    Save(state, ".srt", MakeSrt(static_cast<int>(state.range(0))));
}

// One dialogue line of N megabytes of override blocks ({\i1} over and over), then a word: the removal
// of the blocks is one pass over the line (a 3 MB line must load in under a second).
void BM_LoadLongOverrideLine(benchmark::State& state) {
    std::string line = "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,";
    // One block is 5 bytes long, so an argument of 3 gives 3145728 / 5 = 629145 blocks, rounded
    // down.
    const auto blocks = static_cast<size_t>(state.range(0)) * (1 << 20) / 5;
    line.reserve(line.size() + blocks * 5 + 8);
    for (size_t i = 0; i < blocks; ++i)
        line += "{\\i1}";
    Load(state, ".ass", "[Events]\r\n" + line + "word\r\n");
}

// If the removal is a single pass, 50 MB should take about 17 times as long as 3 MB; a much larger
// factor means the cost grows faster than the line.
BENCHMARK(BM_LoadLongOverrideLine)->Arg(3)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadAss)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAss)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSrt)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSrt)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
