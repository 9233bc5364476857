// The main window under the offscreen platform while editing: a full state apply (every control the
// state shows, the timers and the layout) with the settings in memory. Target: under 200 us.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "ui/ui_fixture.h"

namespace tle::bench {
namespace {

void BM_StateApply(benchmark::State& state) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    test::WindowFixture f(/*film=*/true);
    TForm1& window = f.Window();
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();
    f.Open();
    QApplication::processEvents();
    const Editor& editor = window.Core();
    if (editor.AppState() != 5) state.SkipWithError("the film did not open");
    const int accesses = f.store.Accesses();
    for (auto _ : state) {
        window.ApplyState(editor.View(), editor.Timers());
        window.FormResize();
    }
    state.counters["settings_file_accesses"] = f.store.Accesses() - accesses;
}
BENCHMARK(BM_StateApply)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tle::bench
