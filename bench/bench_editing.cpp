// Editing a two-hour film with the real player (libmpv) and the real sound (SDL2; the silent driver
// where no sound card exists): entering editing once the WAV and the analysis are made, up to the
// first picture (target under 1 s with a warm cache), and how far the picture strays from the sound
// over a minute of normal play (target: 95th percentile within 2 frames).
//
// The film is made once in bench-films/ beside the program (a few minutes on two cores); the first
// open extracts and analyses its sound.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <thread>

#include "app/editor.h"
#include "files/ini_file.h"
#include "files/settings_store.h"
#include "media/mpv_media_probe.h"
#include "media/mpv_video_player.h"
#include "media/posix_process_runner.h"
#include "media/sdl_sound_output.h"
#include "platform/steady_clock.h"
#include "support/editor_outside.h"
#include "support/fake_host.h"
#include "support/run_set_up.h"

namespace tle::bench {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kFolder = fs::path(TLE_BIN_DIR) / "bench-films";

// Two hours of a test picture at 25 frames a second over a tone, with a subtitle every 30 s.
std::string TwoHourFilm() {
    const fs::path film = kFolder / "two-hours.mkv";
    fs::create_directories(kFolder);
    if (!fs::exists(kFolder / "two-hours.ass")) {
        std::string ass =
            "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
            "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";
        for (int i = 0; i < 240; ++i) {
            ass += "Dialogue: 0," + IntToTimeAssStr(i * 3000 + 100) + "," + IntToTimeAssStr(i * 3000 + 400) +
                   ",Default,,0000,0000,0000,,line " + std::to_string(i) + "\r\n";
        }
        test::WriteBytes((kFolder / "two-hours.ass").string(), ass);
    }
    if (fs::exists(film)) return film.string();
    PosixProcessRunner runner;
    const fs::path partial = kFolder / "making.mkv";
    auto p = runner.Start(
        runner.FindProgram("ffmpeg"),
        {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x90:rate=25:duration=7200",
         "-f", "lavfi", "-i", "sine=frequency=330:sample_rate=16000:duration=7200", "-c:v", "mpeg4", "-g",
         "50", "-c:a", "flac", "file:" + partial.string()});
    if (!p || p->WaitFor(1800000) != 0) return {};
    fs::rename(partial, film);
    return film.string();
}

// The real player, counting the seeks the editor asks of it.
class SeekCountingPlayer final : public VideoPlayer {
public:
    explicit SeekCountingPlayer(MpvVideoPlayer& player) : m_player(player) {}
    bool Open(const std::string& path) override { return m_player.Open(path); }
    void Close() override { m_player.Close(); }
    double DurationSeconds() const override { return m_player.DurationSeconds(); }
    double FrameRate() const override { return m_player.FrameRate(); }
    int SourceWidth() const override { return m_player.SourceWidth(); }
    int SourceHeight() const override { return m_player.SourceHeight(); }
    double PositionSeconds() const override { return m_player.PositionSeconds(); }
    void Seek(double seconds) override {
        ++Seeks;
        m_player.Seek(seconds);
    }
    void Play() override { m_player.Play(); }
    void Pause() override {
        ++Pauses;
        m_player.Pause();
    }
    void SetMuted(bool muted) override { m_player.SetMuted(muted); }
    void SetSpeed(double factor) override { m_player.SetSpeed(factor); }

    int Seeks = 0;
    int Pauses = 0;

private:
    MpvVideoPlayer& m_player;
};

// An editor with the real player and sound; the window is the tests' recording one, and its tick
// runs the set-up's steps at their real times.
struct RealSession {
    explicit RealSession(const std::string& film) : m_film(film) {
        player.SetFrameNotifier([this] { frameDue = true; });
        editor.FormCreate();
    }
    ~RealSession() {
        editor.FormDestroy();
        player.SetFrameNotifier({});
    }
    // Opens the film into editing; true once the first picture has been drawn.
    bool EnterToFirstPicture() {
        editor.DropFiles({m_film});
        test::RunSetUp(editor, nullptr);
        if (editor.AppState() != 5) return false;
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < until) {
            if (frameDue.exchange(false) && player.RenderFrame(160, 90)) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    std::string m_film;
    IniFile ini{kFolder / "TarvikTLE.ini"};
    IniSettingsStore store{ini};
    test::FakeHost host;
    test::FakeDialogs dialogs;
    SteadyClock clock;
    MpvVideoPlayer player;
    SeekCountingPlayer counted{player};
    SdlSoundOutput sound;
    PosixProcessRunner runner;
    MpvMediaProbe probe;
    test::CountingWork work;
    std::atomic<bool> frameDue{false};
    Editor editor{EditorPorts{host, host, dialogs, clock, store, counted, sound, runner, probe, work}};
};

void BM_EnterEditingToFirstPicture(benchmark::State& state) {
    const std::string film = TwoHourFilm();
    if (film.empty()) {
        state.SkipWithError("could not make the film");
        return;
    }
    {
        RealSession first(film);  // extracts and analyses the sound, and warms the cache
        if (!first.EnterToFirstPicture()) {
            state.SkipWithError("the film did not open into editing");
            return;
        }
    }
    for (auto _ : state) {
        RealSession s(film);
        const auto start = std::chrono::steady_clock::now();
        const bool shown = s.EnterToFirstPicture();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!shown) state.SkipWithError("no picture");
        state.SetIterationTime(took.count());
    }
}
BENCHMARK(BM_EnterEditingToFirstPicture)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

double Percentile(std::vector<double> values, size_t percent) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * percent / 100)];
}

// How far the picture is from the sound, in ms, sampled every 100 ms: against PlayPos right after the
// tick that set it, and against the sound's own position read together with the player's.
struct DriftSamples {
    std::vector<double> AtTick;
    std::vector<double> Together;
};

// A minute of normal play with the pointer right of the centre, as the window runs it: the tick on
// its timer, and the picture drawn as soon as libmpv has one. TLE_DRIFT_LOG=FILE logs every tick:
// ms since the start, PlayPos, the player's position, the sound's, seeks asked, pauses asked, and how
// long the tick took in us.
DriftSamples PlayAMinute(RealSession& s, int tickMs, FILE* log) {
    const PointerSample at{ActiveWindow::kMain, 0, 0, true, 640 + 400, 100, false};
    DriftSamples samples;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto nextTick = start;
    auto nextRead = start + 1s;  // the first second settles the player
    for (auto now = start; now - start < 61s; now = Clock::now()) {
        if (now >= nextTick) {
            nextTick = now + std::chrono::milliseconds(tickMs);
            const int seeks = s.counted.Seeks;
            const int pauses = s.counted.Pauses;
            s.editor.Timer2GetMouseXYTimer(at);
            const auto took = Clock::now() - now;
            const double pos = s.player.PositionSeconds() * 1000.0;
            const auto playPos = static_cast<double>(s.editor.PlayPos());
            const auto sound = static_cast<double>(s.sound.PositionMs());
            const double together = s.player.PositionSeconds() * 1000.0;
            if (now >= nextRead) {
                nextRead += 100ms;
                samples.AtTick.push_back(std::abs(playPos - pos));
                samples.Together.push_back(std::abs(sound - together));
            }
            if (log != nullptr) {
                fprintf(log, "%lld %.0f %.1f %.0f %d %d %lld\n", static_cast<long long>((now - start) / 1ms),
                        playPos, pos, sound, s.counted.Seeks - seeks, s.counted.Pauses - pauses,
                        static_cast<long long>(took / 1us));
            }
        }
        if (s.frameDue.exchange(false)) s.player.RenderFrame(160, 90);
        std::this_thread::sleep_for(1ms);
    }
    return samples;
}

void BM_PictureSoundDrift(benchmark::State& state) {
    const std::string film = TwoHourFilm();
    for (auto _ : state) {
        RealSession s(film);
        if (!s.EnterToFirstPicture()) {
            state.SkipWithError("the film did not open into editing");
            return;
        }
        s.editor.VideoGoto(600000);
        LayoutMeasures client;
        client.ClientWidth = client.WindowWidth = 1280;
        client.ClientHeight = 800;
        client.LabelStrHeight = 30;
        client.LabelStrPrevHeight = 24;
        s.editor.FormLayoutFor(client);
        const char* logPath = getenv("TLE_DRIFT_LOG");
        FILE* log = logPath != nullptr ? fopen(logPath, "w") : nullptr;
        const int seeksBefore = s.counted.Seeks;
        const DriftSamples d = PlayAMinute(s, s.editor.Timers().Timer2GetMouseXY.IntervalMs, log);
        if (log != nullptr) fclose(log);
        const double frame = 1000.0 / std::max(s.player.FrameRate(), 1.0);
        state.counters["p95_frames"] = Percentile(d.AtTick, 95) / frame;
        state.counters["p50_frames"] = Percentile(d.AtTick, 50) / frame;
        state.counters["max_frames"] = Percentile(d.AtTick, 100) / frame;
        state.counters["p95_together_frames"] = Percentile(d.Together, 95) / frame;
        state.counters["seeks"] = s.counted.Seeks - seeksBefore;
        state.counters["played_s"] = static_cast<double>(s.editor.PlayPos() - 600000) / 1000.0;
    }
}
BENCHMARK(BM_PictureSoundDrift)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace tle::bench
