// The main window under the offscreen platform while editing: a full state apply (every control the
// state shows, the timers and the layout) with the settings in memory. Target: under 200 us.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QTableView>

#include "ui/line_list_window.h"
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

namespace tle::bench {
namespace {

// A film of 20,000 lines, two seconds apart, open for editing in a shown window.
struct ManyLines {
    ManyLines() : f(/*film=*/true) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        test::FilmFiles film;
        film.subs.clear();
        for (int i = 0; i < 20000; ++i) {
            const Centis in = 100 + i * 200;
            film.subs.push_back({i + 1, i + 1, in, in + 150 - (i % 7) * 15,
                                 "第" + std::to_string(i + 1) + "行字幕 line " + std::to_string(i), false});
        }
        film.mediaPoints = 100 + 20000 * 200 + 1000;
        f.WriteFilm(film);
        TForm1& window = f.Window();
        window.resize(1280, 800);
        window.show();
        QApplication::processEvents();
        f.Open();
        QApplication::processEvents();
    }
    Editor& Core() { return f.window->Core(); }
    test::WindowFixture f;
};

// From the key to the list shown with its rows painted.
void BM_LineListOpen20000(benchmark::State& state) {
    ManyLines m;
    if (m.Core().AppState() != 5) state.SkipWithError("the film did not open");
    for (auto _ : state) {
        m.Core().ImageListClick();  // shown
        m.f.window->LinesWindow().View->viewport()->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        m.Core().ImageListClick();  // hidden again
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = m.f.window->LinesWindow().View->model()->rowCount();
}
BENCHMARK(BM_LineListOpen20000)->Unit(benchmark::kMillisecond)->Iterations(20);

// The display tick while the list is open and the film plays through the lines: the focus moves
// every two seconds of the film.
void BM_TickWithLineList20000(benchmark::State& state) {
    ManyLines m;
    m.Core().ImageListClick();
    QApplication::processEvents();
    // Forty milliseconds a tick from the film's second 100 over the next 900 seconds (the fake
    // player's film is that long), the list's focus on each line in turn.
    int64_t tick = 0;
    int moves = 0;
    int focus = m.f.window->LinesWindow().Model().Focus();
    for (auto _ : state) {
        m.Core().Session().Place.PlayPos = 100000 + (tick++ * 40) % 900000;
        m.Core().Timer4ShowWavTimer();
        if (m.f.window->LinesWindow().Model().Focus() != focus) {
            focus = m.f.window->LinesWindow().Model().Focus();
            ++moves;
        }
    }
    state.counters["focus_moves"] = moves;
}
BENCHMARK(BM_TickWithLineList20000)->Unit(benchmark::kMicrosecond);

// An edit (the out-point of the line in focus a step later) and the next tick: the edited row is
// in the list's model by the end of that tick. With the argument 0 the list stays closed, for the
// cost of the edit and the tick alone.
void BM_EditReflectedWithinATick20000(benchmark::State& state) {
    ManyLines m;
    Editor& e = m.Core();
    const bool open = state.range(0) != 0;
    if (open) e.ImageListClick();
    e.Session().Place.PlayPos = 20000000 + 500;
    e.Timer4ShowWavTimer();
    e.Timer4ShowWavTimer();
    QApplication::processEvents();
    QAbstractItemModel* model = m.f.window->LinesWindow().View->model();
    const int row = e.Timeline().CursorSub;
    if (row < 0) state.SkipWithError("no line in focus");
    // Each edit that changed the line must reach the view through the model within its tick.
    bool told = false;
    QObject::connect(model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         if (from.row() <= row && row <= to.row()) told = true;
                     });
    int64_t edits = 0;
    int64_t missed = 0;
    bool longer = true;
    for (auto _ : state) {
        const QString before = model->data(model->index(row, 2)).toString();
        told = false;
        e.ApplicationEvents1Message({longer ? 'D' : 'E', {}});
        e.Timer4ShowWavTimer();
        if (model->data(model->index(row, 2)).toString() != before) {
            ++edits;
            if (open && !told) ++missed;
        }
        longer = !longer;
    }
    state.counters["edits"] = static_cast<double>(edits);
    state.counters["missed"] = static_cast<double>(missed);
}
BENCHMARK(BM_EditReflectedWithinATick20000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tle::bench
