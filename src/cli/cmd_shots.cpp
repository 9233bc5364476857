// tarvik-cli shots: the film's frame duration and the first frame of each new shot, in ms.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

#include "audio/shot_file.h"
#include "cli/cli.h"
#include "cli/cli_shots.h"
#include "files/companion_location.h"
#include "files/media_files.h"
#include "media/ffmpeg_picture_frames.h"
#include "media/posix_process_runner.h"

namespace tle::cli {
namespace {

// The shortest text that reads back as the same number (40, 41.708333333333336).
std::string Number(double value) {
    char text[64];
    // The shortest form of a double fits easily in 64 characters, so the error code is not looked
    // at. No terminating zero is written, which is why the string is built from the end pointer.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A progress bar on stderr while it is a terminal, as analyse draws it.
class ProgressBar {
public:
    explicit ProgressBar(bool terminal) : m_terminal(terminal) {}
    // The line is erased when the bar goes out of scope, so whatever is printed next starts on an
    // empty line.
    ~ProgressBar() { Clear(); }
    void Show(double done) {
        const int position = std::clamp(static_cast<int>(done * 100), 0, 100);
        // Calls that do not change the whole percentage draw nothing. A DONE of 0.456 gives
        // position 45 and 13 marks; the next drawing comes at 46.
        if (!m_terminal || position == m_position) return;
        m_position = position;
        const int filled = position * 30 / 100;
        std::fprintf(stderr, "\r\033[K[%s%s] %3d%% 正在检测镜头切换",
                     std::string(size_t(filled), '#').c_str(), std::string(size_t(30 - filled), ' ').c_str(),
                     position);
        std::fflush(stderr);
    }
    void Clear() {
        // A position of -1 means no bar is on the line, so a second Clear sends nothing. It also
        // lets the first Show draw 0 percent.
        if (!m_terminal || m_position < 0) return;
        m_position = -1;
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
    }

private:
    bool m_terminal;
    int m_position = -1;
};

}  // namespace

std::string ShotsJson(const ShotChanges& shots) {
    // A frame of 40 ms with shots at 1000 and 2520 gives {"frame_ms": 40, "shots": [1000, 2520]}.
    std::string json = "{\"frame_ms\": " + Number(shots.FrameMs) + ", \"shots\": [";
    for (size_t i = 0; i < shots.Shots.size(); ++i)
        json += (i ? ", " : "") + std::to_string(shots.Shots[i]);
    return json + "]}";
}

std::optional<ShotChanges> ShotChangesForCli(const OpenFiles& files, bool quiet) {
    PosixProcessRunner runner;
    FfmpegPictureFrames frames(runner);
    FilmShotChanges film;
    {
        // The inner block ends the bar's life before the messages below are printed; otherwise
        // they would land on its line.
        ProgressBar bar(::isatty(STDERR_FILENO) == 1 && !quiet);
        film = ShotChangesOfFilm(frames, files.VideoFileName, files.ShotsFileName, [&](double done) {
            bar.Show(done);
            return true;
        });
    }
    if (!film.Ok) {
        std::fprintf(stderr, "tarvik-cli: %s\n", film.Error.c_str());
        return std::nullopt;
    }
    // Failing to write the companion is only reported; the shots found are still returned.
    if (!film.WriteError.empty()) std::fprintf(stderr, "tarvik-cli: %s\n", film.WriteError.c_str());
    return film.Shots;
}

ShotSnapSettings ShotSnapSettingsForCli(const Settings& settings) {
    // The values are positional, so their order has to follow the fields of ShotSnapSettings.
    return {true, settings.ShotZoneFrames, settings.ShotOutGapFrames, settings.AlignToFrames};
}

int CmdShots(const std::vector<std::string>& args) {
    std::string error;
    // The option table is empty because the command has no options of its own; quiet comes from
    // ParseArgs itself.
    auto parsed = ParseArgs(args, {}, error);
    if (!parsed) return UsageError(error);
    if (parsed->positional.size() != 1 || parsed->positional[0].empty())
        return UsageError("expected exactly one MEDIA path");
    const auto shots =
        ShotChangesForCli(LocateCompanionFiles(parsed->positional[0], SystemCompanionStore()), parsed->quiet);
    if (!shots) return kExitFailed;
    std::printf("%s\n", ShotsJson(*shots).c_str());
    return kExitOk;
}

}  // namespace tle::cli
