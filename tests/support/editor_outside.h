#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "audio/wav_builder.h"
#include "document/document.h"
#include "document/time_codes.h"
#include "files/ini_file.h"
#include "platform/background_work.h"
#include "platform/media_probe.h"
#include "platform/process_runner.h"
#include "support/counting_store.h"
#include "support/fake_clock.h"
#include "support/fake_dialogs.h"
#include "support/fake_media.h"
#include "support/test_paths.h"

namespace tle::test {

// A machine without ffmpeg: a film whose sound is not extracted yet cannot be prepared.
class NoPrograms final : public ProcessRunner, public MediaProbe {
public:
    std::string FindProgram(const std::string&) const override { return {}; }
    std::unique_ptr<RunningProcess> Start(const std::string&, const std::vector<std::string>&) override {
        return nullptr;
    }
    std::optional<double> Duration(const std::string&) override { return std::nullopt; }
    std::optional<PictureSize> Picture(const std::string&) override {
        ++pictureAsks;
        return picture;
    }
    std::optional<PictureSize> picture;  // what the film's picture measures, when asked
    int pictureAsks = 0;
};

// Long work run where it is asked for, and counted.
class CountingWork final : public BackgroundWork {
public:
    void RunAside(const std::function<void()>& work) override {
        ++runs;
        work();
    }
    void OnWindowThread(const std::function<void()>& call) override { call(); }
    int runs = 0;
};

// What a film's companion files hold, as the media preparation left them.
struct FilmFiles {
    std::vector<TSub> subs = {
        {1, 1, 500, 800, "一", false}, {2, 2, 1000, 1300, "二", false}, {3, 3, 2000, 2400, "三", false}};
    int mediaPoints = 60000;  // the analysis covers ten minutes
    int wavFormatTag = 1;     // PCM
    double wavSeconds = 30;   // the sound covers every subtitle; the film runs on, silent
};

// The outside of an editor in a fresh folder: a settings file read through a counting store, and
// fakes for the clock, the boxes, the player, the sound device and the outside programs. The folder
// can hold a film "film.mkv" with every companion file ready for editing.
struct EditorOutside {
    EditorOutside() { sound.clock = &clock; }

    std::string Film() const { return dir.File("film.mkv"); }

    // The film and its companions: PCM sound (mono, 8 kHz, small), the analysis pair, and an ASS
    // file of the subtitles in FILES. Without COMPANIONS only the film itself.
    void WriteFilm(const FilmFiles& files = {}, bool companions = true) {
        WriteBytes(Film(), "media");
        if (!companions) return;
        WavOptions wav;
        wav.channels = 1;
        wav.rate = 8000;
        wav.formatTag = files.wavFormatTag;
        WriteBytes(dir.File("film.wav"), MakeWav(wav, Silence(wav.rate, 1, files.wavSeconds)));
        const std::string pair(static_cast<size_t>(files.mediaPoints) * 2, '\0');
        WriteBytes(dir.File("film.ws"), pair);
        WriteBytes(dir.File("film.ai"), pair);
        WriteSubtitles(files.subs);
    }

    void WriteSubtitles(const std::vector<TSub>& subs) {
        std::string ass =
            "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
            "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";
        for (const TSub& s : subs) {
            ass += "Dialogue: 0," + IntToTimeAssStr(s.TimeIn) + "," + IntToTimeAssStr(s.TimeOut) +
                   ",Default,,0000,0000,0000,," + s.Dialogue + "\r\n";
        }
        WriteBytes(dir.File("film.ass"), ass);
    }

    // The subtitle file has been written since it was opened: the opened file was kept first.
    bool SubtitlesSaved() const { return std::filesystem::exists(dir.File("film.ass.bak")); }

    TempDir dir;
    IniFile ini{dir.Path() / "TarvikTLE.ini"};
    CountingStore store{ini};
    FakeClock clock;
    FakeDialogs dialogs;
    FakePlayer player;
    FakeSound sound;
    NoPrograms programs;
    CountingWork work;
};

}  // namespace tle::test
