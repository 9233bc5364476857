// A key press handled in the core on a two-hour film of 2,000 subtitles: from the core's key event
// through the key table, the timing engine and the undo history to the changed document and the
// wave panel's repaint request. Target: under 50 us a key.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "bench_support.h"
#include "document/subtitle_reader.h"
#include "document/time_codes.h"
#include "input/interaction.h"
#include "platform/steady_clock.h"
#include "support/null_media.h"
#include "timing/timing_session.h"

namespace tle {
namespace {

constexpr int kPoints = 2 * 3600 * 100;  // two hours
constexpr int kSubs = 2000;

// Counts the repaint requests, as the wave panel would receive them, and notes when the first came.
struct CountingViews final : TimingViews {
    void RefreshWav(int64_t, int64_t) override { Repaint(); }
    void RefreshSubSit() override {}
    void RefreshEdge() override {}
    void Redraw(bool) override { Repaint(); }
    void ToleranceChanged() override {}
    void Repaint() {
        if (repaints++ == counted) firstAt = std::chrono::steady_clock::now();
    }
    int64_t repaints = 0;
    int64_t counted = 0;  // repaints before this key
    std::chrono::steady_clock::time_point firstAt;
};

struct NoDialogs final : UserDialogs {
    void ShowError(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
};

// The editing session as the editor holds it, over a loaded two-hour ASS file with magnets.
struct Film {
    Film() {
        const auto dir =
            std::filesystem::temp_directory_path() / ("tle_bench_input_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        folder = dir.string();
        std::ofstream(folder + "/film.ass", std::ios::binary) << bench::SpreadAss(kSubs, kPoints);
        std::ofstream(folder + "/film.ws", std::ios::binary) << std::string(kPoints * 2, '\0');
        LoadRequest request;
        request.BaseName = folder + "/film";
        request.WsFileName = folder + "/film.ws";
        request.CodePage = "UTF-8";
        session.Files.SetRequest(request);
        LoadSubtitles(request, session.Doc, session.Timeline, dialogs);
        session.Place.Media.MediaLength = kPoints;
        session.Place.Media.MediaSeconds = kPoints / 100;
        std::mt19937 rng(9);
        session.Magnets.In.assign(kPoints + 500, 0);
        session.Magnets.Out.assign(kPoints + 500, 0);
        for (int k = 0; k < kPoints / 70; ++k) {
            session.Magnets.In[rng() % kPoints] = static_cast<uint8_t>(3 + rng() % 20);
            session.Magnets.Out[rng() % kPoints] = static_cast<uint8_t>(3 + rng() % 20);
        }
        media.FrameTime = 40;
        media.SampleRate = 48000;
        media.SoundLengthMs = int64_t{kPoints} * 10;
        history.Reset();
    }
    ~Film() { std::filesystem::remove_all(folder); }

    std::string folder;
    CountingViews views;
    NoDialogs dialogs;
    SteadyClock clock;
    test::NullSoundOutput sound;
    test::NullVideoPlayer player;
    int64_t magnetCount = 0;
    TimingSession session{dialogs, clock, magnetCount};
    Settings settings;
    Playback playback;
    MediaFacts& media = session.Place.Media;
    WaveView wave;
    WorkStats stats;
    PlaybackControl control{playback, session.Place, session.Doc,           session.Timeline,
                            media,    settings,      {sound, player, clock}};
    EditHistory history{session.Doc, session.Timeline, session.Place, session.Engine, session.Files};
    WavePanelPlace panel;
    Interaction input{{session.Engine, session.Doc, session.Timeline, session.Place, panel, session.Settings,
                       settings, views, control, playback, media, wave, history, stats}};
};

// The processor time of this thread, which a busy machine does not stretch as it does the wall clock.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// F and S in turn on subtitles spread over the film: each press moves one subtitle a key step and
// the next press puts it back. ARG 0 times the key from its event to the repaint request (the
// document changed, the wave panel asked to repaint); ARG 1 the whole handler, the undo record after
// the repaint request included. handler_cpu_us is the whole handler's processor time a key.
void BM_KeyPress(benchmark::State& state) {
    Film film;
    KeyInput& keys = film.input.Keys();
    const bool whole = state.range(0) != 0;
    int i = 0;
    double cpu = 0;
    for (auto _ : state) {
        const int c = 1 + (i / 2 * 37) % (kSubs - 2);
        film.session.Timeline.CursorSub = c;
        KeyEvent key;
        key.Key = i % 2 == 0 ? 'F' : 'S';
        const KeyContext context{5, false, c, film.playback.Modes};
        film.views.counted = film.views.repaints;
        const double cpuStart = ThreadSeconds();
        const auto start = std::chrono::steady_clock::now();
        keys.KeyMessage(key, context, false);
        const auto stop = std::chrono::steady_clock::now();
        cpu += ThreadSeconds() - cpuStart;
        if (film.views.repaints == film.views.counted || !film.session.Doc.SubsDirty) {
            state.SkipWithError("no repaint or no edit");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>((whole ? stop : film.views.firstAt) - start).count());
        film.session.Doc.SubsDirty = false;
        ++i;
    }
    state.counters["handler_cpu_us"] = 1e6 * cpu / std::max(1, i);
}
BENCHMARK(BM_KeyPress)
    ->ArgName("withUndoRecord")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tle
