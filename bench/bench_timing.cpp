// The timing engine on a two-hour film of 2,000 subtitles with magnets: single edits must touch only
// what they change; whole-film rebuilds, tolerances and the join/split file round trip stay short.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "bench_support.h"
#include "document/subtitle_reader.h"
#include "document/subtitle_writer.h"
#include "document/time_codes.h"
#include "platform/steady_clock.h"
#include "timing/batch_tools.h"
#include "timing/timing_session.h"

namespace tle {
namespace {

// Times here are in centiseconds, so this is 720,000.
constexpr int kPoints = 2 * 3600 * 100;  // two hours
constexpr int kSubs = 2000;

// Answers yes at once and shows nothing, so no edit under measurement waits for a person or spends
// time on output.
struct NoDialogs final : UserDialogs {
    void ShowError(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
};

// The process id keeps benchmark programs running side by side apart. Within one process each call
// gives the same folder, and Film's destructor deletes it, so two Films must not be alive
// together.
std::string Folder() {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tle_bench_timing_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Subtitles of 2 to 3 s, about 3.6 s apart; magnets every ~0.7 s.
struct Film {
    Film() {
        const std::string dir = Folder();
        // The unnamed stream closes at the end of the statement, so the whole file is on disk
        // before LoadSubtitles reads it.
        std::ofstream(dir + "/film.ass", std::ios::binary) << bench::SpreadAss(kSubs, kPoints);
        // Two zero bytes for each centisecond, 1,440,000 in all.
        std::ofstream(dir + "/film.ws", std::ios::binary) << std::string(kPoints * 2, '\0');
        request.BaseName = dir + "/film";
        request.WsFileName = dir + "/film.ws";
        request.CodePage = "UTF-8";
        request.Reload = true;
        request.MinDuration = settings.MinDuration();
        session.Files.SetRequest(request);
        LoadSubtitles(request, doc, timeline, dialogs);
        place.Media.MediaLength = kPoints;
        place.Media.MediaSeconds = kPoints / 100;
        std::mt19937 rng(9);
        magnets.In.assign(kPoints + 500, 0);
        magnets.Out.assign(kPoints + 500, 0);
        // Makes 10,285 draws for each array, with values from 3 to 22; a position drawn twice
        // keeps the later value. The positions stay below kPoints, so the 500 spare entries at the
        // end remain 0. The fixed seed gives every run the same magnets.
        for (int k = 0; k < kPoints / 70; ++k) {
            magnets.In[rng() % kPoints] = static_cast<uint8_t>(3 + rng() % 20);
            magnets.Out[rng() % kPoints] = static_cast<uint8_t>(3 + rng() % 20);
        }
    }
    ~Film() { std::filesystem::remove_all(std::filesystem::path(request.BaseName).parent_path()); }

    LoadRequest request;
    NoDialogs dialogs;
    SteadyClock clock;
    int64_t magnetCount = 0;
    // Members are initialised in the order they are declared: dialogs, clock and magnetCount must
    // come before the session built from them, and the references below must come after it.
    TimingSession session{dialogs, clock, magnetCount};
    Document& doc = session.Doc;
    Timeline& timeline = session.Timeline;
    Magnets& magnets = session.Magnets;
    TimingSettings& settings = session.Settings;
    TimingPlace& place = session.Place;
    TimingEngine& engine = session.Engine;
};

// Times only OP; then puts the subtitles around C back as they were (untimed), so every iteration
// edits the same realistic film.
template <typename Op>
void TimedEdit(benchmark::State& state, Film& film, int c, Op op) {
    // Keeps c and its two neighbours, clipped to the list: c = 10 saves 9, 10 and 11. An operation
    // may change only these and must not add or remove subtitles, or the restoring below would
    // leave the film altered.
    const size_t lo = static_cast<size_t>(std::max(c - 1, 0));
    const size_t hi = std::min(static_cast<size_t>(c) + 2, film.doc.Subs.size());
    std::vector<TSub> kept(film.doc.Subs.begin() + static_cast<long>(lo),
                           film.doc.Subs.begin() + static_cast<long>(hi));
    const auto start = std::chrono::steady_clock::now();
    op();
    film.engine.TakeChange();  // as the editor hands it to the views after every edit
    const auto stop = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    for (size_t k = lo; k < hi; ++k) {
        TSub& s = film.doc.Subs[k];
        // The refill has to cover both where the edit left the subtitle and where it returns to.
        // One moved from 1000-1200 to 1030-1230 needs 1000 to 1230; refilling only the old range
        // would leave 1200 to 1230 stale.
        const Centis from = std::min(s.TimeIn, kept[k - lo].TimeIn);
        const Centis to = std::max(s.TimeOut, kept[k - lo].TimeOut);
        s = kept[k - lo];
        RefillWavSelect(film.timeline.WavSelect, film.doc.Subs, from, to);
    }
}

// Stays within 1 to 1998, so the subtitle picked has a neighbour on both sides. As 1998 is 54 *
// 37, the picks run 1, 38, 75 up to 1962 and start again at i = 54.
int Pick(int i) {
    return 1 + (i * 37) % (kSubs - 2);
}

void BM_Move(benchmark::State& state) {
    Film film;
    film.settings.Law = static_cast<int>(state.range(0));
    int i = 0;
    int64_t changed = 0;
    for (auto _ : state) {
        const int c = Pick(i);
        film.timeline.CursorSub = c;
        TimedEdit(state, film, c, [&] {
            // Four iterations go through both values of the first argument, each with three key
            // steps forward and then three back.
            film.engine.Move(i % 4 < 2 ? 1 : 0, (i % 2 == 0 ? 1 : -1) * 3 * film.settings.KeyStep());
        });
        // Counts the iterations that raised the flag, and clearing it keeps an edit that changes
        // nothing from being counted. The average is therefore the share of moves that took
        // effect.
        changed += film.doc.SubsDirty;
        film.doc.SubsDirty = false;
        ++i;
    }
    state.counters["moved"] =
        benchmark::Counter(static_cast<double>(changed), benchmark::Counter::kAvgIterations);
}
// The argument 0 to 4 becomes Law. Manual time makes the library use what TimedEdit reports, which
// leaves out the saving and restoring.
BENCHMARK(BM_Move)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Cut(benchmark::State& state) {
    Film film;
    int i = 0;
    for (auto _ : state) {
        const int c = Pick(i);
        film.timeline.CursorSub = film.doc.SubCurr = c;
        // A copy, so the cut positions come from the times before the edit.
        const TSub s = film.doc.Subs[static_cast<size_t>(c)];
        TimedEdit(state, film, c, [&] {
            if (i % 2 == 0) {
                film.engine.CutInAt(s.TimeIn + 30);
            } else {
                film.engine.CutOutAt(s.TimeOut + 30);
            }
        });
        ++i;
    }
}
BENCHMARK(BM_Cut)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Pulls the next subtitle back to a free place 0.4 s after the previous one.
void BM_MoveToHere(benchmark::State& state) {
    Film film;
    film.place.MouseOverWave = true;
    int i = 0;
    int64_t moved = 0;
    for (auto _ : state) {
        const int c = Pick(i);
        film.timeline.CursorSub = c;
        // Starts are about 360 apart and lengths at most 299, so the gap before a subtitle is at
        // least 60 and a place 40 into it is free.
        const int64_t here = film.doc.Subs[static_cast<size_t>(c) - 1].TimeOut + 40;
        TimedEdit(state, film, c, [&] { film.engine.MoveToHere(here); });
        moved += film.doc.SubsDirty;
        film.doc.SubsDirty = false;
        ++i;
    }
    state.counters["moved"] =
        benchmark::Counter(static_cast<double>(moved), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MoveToHere)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Building the film stays outside the timed loop. Nothing is restored between rounds, so each
// rebuild starts from what the last one left.
void BM_CreatSelAndInd(benchmark::State& state) {
    Film film;
    for (auto _ : state)
        film.engine.CreatSelAndInd();
}
BENCHMARK(BM_CreatSelAndInd)->Unit(benchmark::kMillisecond);

void BM_ToleranceCreat(benchmark::State& state) {
    Film film;
    for (auto _ : state)
        film.engine.ToleranceCreat();
}
BENCHMARK(BM_ToleranceCreat)->Unit(benchmark::kMillisecond);

// One join or one split, each writing the 2,000-line file and reading it again.
void BM_JoinOrSplit(benchmark::State& state) {
    Film film;
    film.settings.MinTimePosition = 0;
    int i = 0;
    for (auto _ : state) {
        // Halving i gives a join and the split after it the same c, between 2 and 1997.
        const int c = 2 + (i / 2 * 37) % (kSubs - 4);
        film.timeline.CursorSub = c;
        if (i % 2 == 0) {
            // One centisecond inside the subtitle, in milliseconds: a start of 459 gives 4600.
            // Widening comes before the multiplication.
            film.place.PlayPos = (int64_t{film.doc.Subs[static_cast<size_t>(c)].TimeIn} + 1) * 10;
            film.engine.Joint(c);
        } else {
            film.timeline.CursorSub = c - 1;
            film.place.PlayPos = (int64_t{film.doc.Subs[static_cast<size_t>(c) - 1].TimeIn} + 1) * 10;
            film.engine.Shear(c - 1);
        }
        ++i;
    }
    // The number of subtitles left at the end shows whether joins and splits balanced out.
    state.counters["subs"] = static_cast<double>(film.doc.Subs.size());
}
BENCHMARK(BM_JoinOrSplit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tle
