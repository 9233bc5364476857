// The display tick of the wave panel at 1920 pixels on a two-hour film of 2,000 subtitles with
// magnets and 2,400 shot changes drawn: scrolling with the play cursor must stay within 1 ms a tick, a full
// repaint within 5 ms. Also the tolerance chart's paint and a playback step.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/steady_clock.h"
#include "playback/timing_views.h"
#include "playback/tolerance_chart.h"
#include "playback/wave_view.h"
#include "timing/timing_session.h"

namespace tle {
namespace {

constexpr int kPoints = 2 * 3600 * 100;  // two hours
constexpr int kSubs = 2000;
constexpr int kWidth = 1920;
constexpr int kHeight = 220;

struct NoFiles final : SubtitleFiles {
    bool Save() override { return true; }
    bool Rewrite() override { return true; }
    bool Load(int) override { return true; }
};

struct NoDialogs final : UserDialogs {
    void ShowError(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
};

// The wave panel wired to a timing session as the editor wires it.
struct WavePanel final : WaveFocus, TimingViews {
    WavePanel() {
        Document& doc = session.Doc;
        Magnets& magnets = session.Magnets;
        std::mt19937 rng(7);
        for (int p = 0; p < kPoints; ++p) {
            const auto a = static_cast<int8_t>(rng() % 90);
            summary.push_back(a);
            summary.push_back(static_cast<int8_t>(-static_cast<int>(rng() % 90)));
        }
        for (int i = 0; i < 1000; ++i) {
            summary.push_back(0);
            summary.push_back(-1);
        }
        magnets.In.assign(kPoints + 500, 0);
        magnets.Out.assign(kPoints + 500, 0);
        for (int p = 50; p < kPoints; p += 70) {
            magnets.In[static_cast<size_t>(p)] = static_cast<uint8_t>(2 + rng() % 40);
            magnets.Out[static_cast<size_t>(p) + 30] = static_cast<uint8_t>(2 + rng() % 40);
        }
        // A cut every 1 to 5 seconds, as in a feature film.
        magnets.Shots.FrameMs = 1001.0 / 24;
        for (int64_t ms = 2000; ms < int64_t{kPoints} * 10; ms += 1000 + static_cast<int64_t>(rng() % 4000))
            magnets.Shots.Shots.push_back(ms);
        for (int i = 0; i < kSubs; ++i) {
            TSub s;
            s.TimeIn = 100 + i * (kPoints - 1000) / kSubs;
            s.TimeOut = s.TimeIn + 200 + static_cast<Centis>(rng() % 100);
            doc.Subs.push_back(s);
        }
        session.Timeline.WavSelect.resize(kPoints + 1000);
        FillWavSelect(session.Timeline.WavSelect, doc.Subs);
        place.Media.MediaLength = kPoints;
        display.Resize(kWidth, kHeight);
        display.Reset();
    }
    void FindCursorSubInWav() override { session.Engine.FindCursorSubInWav(WaveWindowOf(geometry)); }
    void RefSubAround(int sub) override {
        session.Engine.RefSubAround(sub);
        ShowTimingChange(*this, session.Engine.TakeChange());
    }
    void RefreshWav(int64_t begin, int64_t end) override {
        display.RefreshWav(begin, geometry.LastCursorPoint, end, true);
    }
    void RefreshSubSit() override {}
    void RefreshEdge() override {}
    void Redraw(bool) override {}
    void ToleranceChanged() override {}

    std::vector<int8_t> summary;
    NoFiles files;
    NoDialogs dialogs;
    SteadyClock clock;
    int64_t magnetCount = 0;
    TimingSession session{dialogs, clock, magnetCount, &files};
    TimingPlace& place = session.Place;
    WavePanelPlace geometry;
    WaveView view;
    WaveDisplay display{view,    place,           geometry,    session.Settings,
                        summary, session.Magnets, session.Doc, session.Timeline,
                        *this};
};

// Normal play: the cursor moves 10 ms a tick, so the picture scrolls by one column every tick or
// two and the focus changes now and then.
void BM_DisplayTickScrolling(benchmark::State& state) {
    WavePanel panel;
    panel.place.PlayPos = 3'600'000;
    panel.display.Tick(false);
    for (auto _ : state) {
        panel.place.PlayPos += 10;
        benchmark::DoNotOptimize(panel.display.Tick(false));
    }
}
BENCHMARK(BM_DisplayTickScrolling)->Unit(benchmark::kMicrosecond);

// Fast forward: 120 ms a tick, twelve new columns each time.
void BM_DisplayTickFastForward(benchmark::State& state) {
    WavePanel panel;
    panel.place.PlayPos = 1'000'000;
    panel.display.Tick(false);
    for (auto _ : state) {
        panel.place.PlayPos += 120;
        benchmark::DoNotOptimize(panel.display.Tick(false));
    }
}
BENCHMARK(BM_DisplayTickFastForward)->Unit(benchmark::kMicrosecond);

void BM_DisplayTickFullRepaint(benchmark::State& state) {
    WavePanel panel;
    panel.place.PlayPos = 3'600'000;
    for (auto _ : state) {
        panel.place.PlayPos += 10;
        panel.view.FullRepaint = true;
        benchmark::DoNotOptimize(panel.display.Tick(false));
    }
}
BENCHMARK(BM_DisplayTickFullRepaint)->Unit(benchmark::kMicrosecond);

void BM_ToleranceChartPaint(benchmark::State& state) {
    std::mt19937 rng(3);
    std::vector<TTolerance> tolerances(kSubs);
    for (int i = 0; i < kSubs; ++i) {
        tolerances[static_cast<size_t>(i)].SitPixel = i * 65 / kSubs;
        tolerances[static_cast<size_t>(i)].Toler = static_cast<int8_t>(static_cast<int>(rng() % 101) - 50);
    }
    PixelImage chart(97, 72);
    ToleranceScene scene{tolerances, true, true, true, 0.4};
    for (auto _ : state) {
        PaintBoxTolerPaint(chart, scene);
        benchmark::DoNotOptimize(chart.Pixels().data());
    }
}
BENCHMARK(BM_ToleranceChartPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tle
