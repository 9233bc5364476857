// The editor's own side of what the window shows while editing, with fakes for the window and the
// devices: a display tick that moves the clock and one caption (target under 20 us), and a state
// change with its layout.
#include <benchmark/benchmark.h>

#include "app/editor.h"
#include "support/editor_outside.h"
#include "support/fake_host.h"
#include "support/run_set_up.h"

namespace tle::bench {
namespace {

using test::EditorOutside;
using test::FakeHost;
using test::FilmFiles;

// An editor editing a film of 2,000 subtitles in a window of 1280 x 800.
struct EditingSession : EditorOutside {
    EditingSession() {
        FilmFiles film;
        film.subs.clear();
        for (int i = 0; i < 2000; ++i)
            film.subs.push_back(
                {i + 1, i + 1, 100 + 300 * i, 400 + 300 * i, "line " + std::to_string(i), false});
        film.subs[0].TimeOut = 265;  // its first third ends at 1.55 s
        WriteFilm(film);
        editor.FormCreate();
        editor.DropFiles({Film()});
        test::RunSetUp(editor, &clock);
        LayoutMeasures client;
        client.ClientWidth = client.WindowWidth = 1280;
        client.ClientHeight = 800;
        client.LabelStrHeight = 30;
        client.LabelStrPrevHeight = 24;
        editor.FormLayoutFor(client);
    }
    FakeHost host;
    Editor editor{EditorPorts{host, host, dialogs, clock, store, player, sound, programs, programs, work}};
};

// The play cursor steps a tenth of a second to and fro across the end of the first subtitle's first
// third, where the view stands still: each tick shows a new clock, realigns the one caption and
// paints the cursor's few columns of the wave panel.
void BM_TickClockAndOneCaption(benchmark::State& state) {
    EditingSession s;
    if (s.editor.AppState() != 5) state.SkipWithError("the film did not open");
    TimingPlace& place = s.editor.Session().Place;
    const size_t captionsBefore = s.host.captions.size();
    int64_t positions[2] = {1500, 1600};
    int i = 0;
    for (auto _ : state) {
        place.PlayPos = positions[i++ & 1];
        s.editor.Timer4ShowWavTimer();
    }
    state.counters["captions_per_tick"] =
        double(s.host.captions.size() - captionsBefore) / double(state.iterations());
}
BENCHMARK(BM_TickClockAndOneCaption)->Unit(benchmark::kMicrosecond);

// Tab twice: the bars hidden and shown, each a state change with the window laid out.
void BM_StateChangeCoreSide(benchmark::State& state) {
    EditingSession s;
    if (s.editor.AppState() != 5) state.SkipWithError("the film did not open");
    for (auto _ : state)
        s.editor.ApplicationEvents1Message({vk::Tab, {}});
}
BENCHMARK(BM_StateChangeCoreSide)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tle::bench
