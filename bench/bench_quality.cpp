// The quality check runs after every write of the subtitle file: on 20,000 lines with 1,500 cuts it
// must stay far below the autosave's interval (100 ms at the shortest). The fix of the same film.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/user_dialogs.h"
#include "timing/quality_check.h"
#include "timing/timing_session.h"

namespace tle {
namespace {

struct NoDialogs final : UserDialogs {
    void ShowError(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
};

struct NoClock final : Clock {
    int64_t NowMs() const override { return 0; }
};

struct NoFiles final : SubtitleFiles {
    bool Save() override { return true; }
    bool Load(int) override { return true; }
    bool Rewrite() override { return true; }
};

// Lines two seconds apart, some too fast, too short or too close; a cut every 26.7 s at 24 fps.
std::vector<TSub> Lines() {
    std::vector<TSub> subs;
    for (int i = 0; i < 20000; ++i) {
        TSub s;
        s.TimeIn = 100 + i * 200;
        s.TimeOut = s.TimeIn + 190 - (i % 9) * 20;
        s.Dialogue = i % 3 == 0 ? "第" + std::to_string(i) + "行字幕，{\\i1}有点长的中文句子{\\i0}"
                                : "Line " + std::to_string(i) + ", with a few words\\Nand a second line";
        subs.push_back(s);
    }
    return subs;
}

ShotChanges Cuts() {
    ShotChanges shots{1001.0 / 24, {}};
    for (int k = 1; k <= 1500; ++k)
        shots.Shots.push_back(k * 26700LL + (k % 5) * 40);
    return shots;
}

void BM_QualityCheck20000(benchmark::State& state) {
    const std::vector<TSub> subs = Lines();
    const ShotChanges shots = Cuts();
    size_t found = 0;
    for (auto _ : state) {
        const auto problems = CheckSubtitles(subs, QualityLimits{}, shots);
        found = problems.size();
        benchmark::DoNotOptimize(problems.data());
    }
    state.counters["problems"] = static_cast<double>(found);
}
BENCHMARK(BM_QualityCheck20000)->Unit(benchmark::kMillisecond);

void BM_QualityFix20000(benchmark::State& state) {
    NoDialogs dialogs;
    NoClock clock;
    NoFiles files;
    int64_t magnets = 0;
    TimingSession session(dialogs, clock, magnets, &files);
    session.Place.Media.MediaLength = 100 + 20000 * 200 + 500;
    session.Timeline.WavSelect.resize(static_cast<size_t>(session.Place.Media.MediaLength) + 1000);
    const std::vector<TSub> subs = Lines();
    const ShotChanges shots = Cuts();
    FixReport report;
    for (auto _ : state) {
        state.PauseTiming();
        session.Doc.Subs = subs;
        state.ResumeTiming();
        report = session.Engine.FixProblems(QualityLimits{}, shots);
    }
    state.counters["moved"] = report.Moved;
    state.counters["unfixed"] = static_cast<double>(report.Unfixed.size());
}
BENCHMARK(BM_QualityFix20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tle
