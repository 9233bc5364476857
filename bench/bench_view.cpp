// The main window under the offscreen platform while editing: how long a full state apply takes
// (every shown control, the timers and the layout), the road each state change takes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "document/document.h"
#include "files/ini_file.h"
#include "platform/steady_clock.h"
#include "timing/timeline.h"
#include "ui/main_window.h"

namespace {

using namespace tle;

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_view";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class QuietDialogs final : public UserDialogs {
public:
    void ShowError(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
    bool AskYesNo(const std::string&, const std::string&) override { return false; }
};

class StillPlayer final : public VideoPlayer {
public:
    bool Open(const std::string&) override { return true; }
    void Close() override {}
    double DurationSeconds() const override { return 5400; }
    double FrameRate() const override { return 25; }
    int SourceWidth() const override { return 1920; }
    int SourceHeight() const override { return 1080; }
    double PositionSeconds() const override { return 0; }
    void Seek(double) override {}
    void Play() override {}
    void Pause() override {}
    void SetMuted(bool) override {}
};

class SilentSound final : public SoundOutput {
public:
    bool Open(PcmSound) override { return true; }
    void Close() override {}
    void Start() override {}
    void Stop() override {}
    void SetVolume(int) override {}
    void SetFrequency(double) override {}
    int64_t PositionMs() const override { return 0; }
    void SetPositionMs(int64_t) override {}
};

// The open sequence finds the subtitle file beside the media.
class ReadyFiles final : public EditorHooks {
public:
    explicit ReadyFiles(Document& doc) : m_doc(doc) {}
    bool PreparatoryWork(OpenFiles& files) override {
        m_doc.SubFileName = files.BaseName + ".ass";
        m_doc.Subs = {{1, 1, 500, 800, "一", false}, {2, 2, 1000, 1300, "二", false}};
        return true;
    }

private:
    Document& m_doc;
};

std::string TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tle-bench-view-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// A window editing a film whose companion files are all there.
struct EditingWindow {
    EditingWindow() {
        App();
        for (const char* ext : {".mkv", ".wav", ".ws", ".ai", ".ass"})
            std::ofstream(dir + "/film" + ext) << "x";
        window = std::make_unique<TForm1>(
            doc, timeline, FormPorts{dialogs, clock, ini, player, sound, hooks, std::string()});
        window->resize(1280, 800);
        window->show();
        QApplication::processEvents();
        window->Core().DropFiles({dir + "/film.mkv"});
        QApplication::processEvents();
    }
    ~EditingWindow() {
        window.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string dir = TempFolder();
    IniFile ini{dir + "/TarvikTLE.ini"};
    Document doc;
    Timeline timeline;
    SteadyClock clock;
    QuietDialogs dialogs;
    StillPlayer player;
    SilentSound sound;
    ReadyFiles hooks{doc};
    std::unique_ptr<TForm1> window;
};

// What a state change asks of the window: show the state, then lay the window out.
void BM_StateApply(benchmark::State& state) {
    EditingWindow w;
    if (w.window->Core().AppState() != 5) state.SkipWithError("the film did not open");
    for (auto _ : state) {
        w.window->ApplyView();
        w.window->FormResize();
    }
}
BENCHMARK(BM_StateApply)->Unit(benchmark::kMicrosecond);

}  // namespace
