#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/editor.h"
#include "support/fake_clock.h"
#include "support/fake_dialogs.h"
#include "support/test_paths.h"

namespace tle::test {

class FakeHost final : public FormHost {
public:
    void ApplyView() override { ++applied; }
    void FormResize() override { ++resized; }
    void ProcessMessages() override {}
    void WaitMs(int ms) override { clock->Advance(ms); }
    int ScreenWidth() const override { return screenWidth; }

    FakeClock* clock = nullptr;
    int screenWidth = 1920;
    int applied = 0;
    int resized = 0;
};

class FakePlayer final : public VideoPlayer {
public:
    bool Open(const std::string& path) override {
        opened = path;
        isOpen = true;
        return true;
    }
    void Close() override { isOpen = false; }
    double DurationSeconds() const override { return duration; }
    double FrameRate() const override { return fps; }
    int SourceWidth() const override { return 1920; }
    int SourceHeight() const override { return 1080; }
    double PositionSeconds() const override { return position; }
    void Seek(double seconds) override { position = seconds; }
    void Play() override {}
    void Pause() override {}
    void SetMuted(bool m) override { muted = m; }

    std::string opened;
    bool isOpen = false;
    bool muted = false;
    double duration = 600;
    double fps = 25;
    double position = 0;
};

class FakeSound final : public SoundOutput {
public:
    bool Open(PcmSound) override { return isOpen = true; }
    void Close() override { isOpen = false; }
    void Start() override { playing = true; }
    void Stop() override { playing = false; }
    void SetVolume(int v) override { volume = v; }
    void SetFrequency(double) override {}
    int64_t PositionMs() const override { return position; }
    void SetPositionMs(int64_t ms) override { position = ms; }

    bool isOpen = false;
    bool playing = false;
    int volume = 1;
    int64_t position = -1;
};

// Stands in for the media preparation and the reader: names the subtitle file and fills the
// document; the load takes LOAD_MS on the fake clock.
class FakeHooks final : public EditorHooks {
public:
    bool PreparatoryWork(OpenFiles& files) override {
        ++prepared;
        if (!prepareSucceeds) return false;
        if (!std::filesystem::exists(files.WsFileName)) WriteBytes(files.WsFileName, "rebuilt");
        doc->SubFileName = files.BaseName + ".ass";
        doc->Subs = subs;
        return true;
    }
    std::optional<WaveFormat> OpenWaveReader(const std::string&) override {
        ++waveOpened;
        clock->Advance(loadMs);
        WaveFormat format;
        format.wFormatTag = static_cast<uint16_t>(formatTag);
        format.nChannels = 2;
        format.nSamplesPerSec = 48000;
        return format;
    }
    void CloseWaveReader() override { ++waveClosed; }
    void SubtitleSave() override {
        ++saves;
        allChangedAtSave = !doc->Subs.empty();
        for (const auto& s : doc->Subs)
            allChangedAtSave = allChangedAtSave && s.Changed;
    }
    void AutosaveTick() override { ++autosaves; }
    void ToleranceCreat() override { ++tolerances; }
    void ClearTolerances() override { ++tolerancesCleared; }

    Document* doc = nullptr;
    FakeClock* clock = nullptr;
    std::vector<TSub> subs;
    bool prepareSucceeds = true;
    int formatTag = 1;
    int64_t loadMs = 2000;
    int prepared = 0, autosaves = 0, waveOpened = 0, waveClosed = 0, saves = 0, tolerances = 0,
        tolerancesCleared = 0;
    bool allChangedAtSave = false;
};

// An editor over a folder holding film.mkv and, unless asked otherwise, all its companions.
struct EditorFixture {
    explicit EditorFixture(bool companions = true) {
        WriteBytes(dir.File("film.mkv"), "media");
        if (companions) {
            for (const char* ext : {".wav", ".ws", ".ai", ".ass"})
                WriteBytes(dir.File(std::string("film") + ext), "x");
        }
        host.clock = &clock;
        hooks.doc = &doc;
        hooks.clock = &clock;
        hooks.subs = {
            {1, 1, 500, 800, "一", false}, {2, 2, 1000, 1300, "二", false}, {3, 3, 2000, 2400, "三", false}};
        editor = std::make_unique<Editor>(doc, timeline,
                                          EditorPorts{host, dialogs, clock, ini, player, sound, hooks});
    }

    void Open() { editor->DropFiles({dir.File("film.mkv")}); }

    TempDir dir;
    IniFile ini{dir.Path() / "TarvikTLE.ini"};
    Document doc;
    Timeline timeline;
    FakeClock clock;
    FakeDialogs dialogs;
    FakeHost host;
    FakePlayer player;
    FakeSound sound;
    FakeHooks hooks;
    std::unique_ptr<Editor> editor;
};

}  // namespace tle::test
