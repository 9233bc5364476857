/*
 * Works out everything a command needs to open a film's document: where its files lie, the user's
 * settings and the options that override them. ReadDocumentOptions runs the steps in order: it
 * checks the positionals, finds the files, loads the settings, lays the options over them and only
 * then derives the values that depend on both. An empty result means that the command can go on; a
 * number is the exit status to end with, its message already printed.
 */
#include "cli/cli_document_options.h"

#include <cstdio>
#include <filesystem>

#include "files/companion_location.h"
#include "files/ini_file.h"
#include "files/settings_location.h"
#include "files/settings_store.h"
#include "media/ffprobe_media_probe.h"
#include "media/posix_process_runner.h"

namespace tle::cli {
namespace {

bool IsDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The options that override the settings; the exit status of a usage error, or nothing.
std::optional<int> ApplyOptions(const ParsedArgs& parsed, DocumentOptions& out) {
    LoadRequest& req = out.request;
    if (parsed.Has("--layer")) {
        out.layerText = parsed.Value("--layer");
        // The limit of two digits also keeps stoi below within range.
        if (!IsDigits(out.layerText) || out.layerText.size() > 2) return UsageError("--layer takes 0 to 99");
    }
    // Runs without --layer too, so layerText must already hold a number then; stoi throws on text
    // without one.
    req.Layer = std::stoi(out.layerText);
    if (parsed.Has("--min-time")) {
        auto v = ParseInteger(parsed.Value("--min-time"));
        if (!v || *v < 0 || *v > 5) return UsageError("--min-time takes a slider position 0 to 5");
        out.minTime = static_cast<int>(*v);
    }
    if (parsed.Has("--subcurr")) {
        auto v = ParseInteger(parsed.Value("--subcurr"));
        // Both bounds fit an int, so the cast keeps the value.
        if (!v || *v < -1'000'000'000 || *v > 1'000'000'000) return UsageError("--subcurr takes an integer");
        req.SavedSubCurr = static_cast<int>(*v);
    }
    if (parsed.Has("--play-res")) {
        auto w = ParseInteger(parsed.Value("--play-res", 0));
        // The second value is there because the option is declared with two, and ParseArgs refuses
        // any other number.
        auto h = ParseInteger(parsed.Value("--play-res", 1));
        if (!w || !h || *w < 1 || *h < 1 || *w > 100000 || *h > 100000) {
            return UsageError("--play-res takes a width and a height in pixels");
        }
        req.PlayResX = static_cast<int>(*w);
        req.PlayResY = static_cast<int>(*h);
        // Keeps TakeFilmsPictureSize from replacing the user's size with that of the video.
        out.playResGiven = true;
    }
    if (parsed.Has("--code-page")) {
        req.CodePage = parsed.Value("--code-page");
        if (req.CodePage.empty()) return UsageError("--code-page needs a name such as GBK or UTF-8");
    }
    return std::nullopt;
}

}  // namespace

std::optional<OpenFiles> FilmFiles(const std::string& media, const std::filesystem::path& settingsFile) {
    const SystemCompanionStore store;
    OpenFiles files = LocateCompanionFiles(media, store);
    // The settings file is consulted for a subtitle folder only when the film's own folder cannot
    // be written.
    if (files.FilmFolderWritable) return files;
    IniFile ini(settingsFile);
    const SubtitlePlace place = OfferSubtitleFolder(files, IniSettingsStore(ini).SubtitleFolder(), store);
    // The question is only shown, not put to the user: the offered folder is taken either way.
    if (place.Ask) std::fputs(TerminalMessage(place.Message).c_str(), stderr);
    // A returned text means that the move failed. It is printed here, so the caller needs only an
    // exit status.
    if (auto error = MoveSubtitleTo(files, place.Folder)) {
        std::fputs(TerminalMessage(*error).c_str(), stderr);
        return std::nullopt;
    }
    return files;
}

std::map<std::string, int> DocumentOptionSpec(std::map<std::string, int> extra) {
    // EXTRA comes by value and is extended in place. A name it already holds keeps its own number
    // of values.
    extra.insert({{"--layer", 1},
                  {"--min-time", 1},
                  {"--subcurr", 1},
                  {"--settings", 1},
                  {"--play-res", 2},
                  {"--code-page", 1}});
    return extra;
}

std::optional<int> ReadDocumentOptions(const ParsedArgs& parsed, size_t positionals, DocumentOptions& out) {
    // This check must come before positional[0] is read, as there may be no words at all.
    if (parsed.positional.size() != positionals) {
        return UsageError(positionals == 1 ? "expected exactly one MEDIA path"
                                           : "expected MEDIA and one value");
    }
    const std::string& media = parsed.positional[0];
    if (media.empty()) return UsageError("MEDIA must not be empty");

    // The editor reads these from the user's settings file; --settings names another one.
    const std::filesystem::path iniPath = parsed.Has("--settings")
                                              ? std::filesystem::path(parsed.Value("--settings"))
                                              : SettingsFilePathFromEnvironment();
    const std::optional<OpenFiles> files = FilmFiles(media, iniPath);
    if (!files) return kExitFailed;
    out.files = *files;
    LoadRequest& req = out.request;
    req.BaseName = out.files.BaseName;
    req.WsFileName = out.files.WsFileName;
    out.settings = LoadSettings(IniFile(iniPath));
    // The settings go in first as defaults, and ApplyOptions then overwrites those named on the
    // command line. In the other order the settings would win over the options.
    out.minTime = out.settings.MinTime;
    req.SavedSubCurr = out.settings.SubCurr;
    req.CodePage = out.settings.CodePage;
    if (auto status = ApplyOptions(parsed, out)) return status;
    // Must follow ApplyOptions, since --min-time may have changed the slider position it is worked
    // out from.
    req.MinDuration = MinDuration(out.minTime);
    // The video is probed only when a new subtitle file is to be made, which spares other runs the
    // external process.
    if (NeedsNewSubtitleFile(req.BaseName)) TakeFilmsPictureSize(out);
    return std::nullopt;
}

void TakeFilmsPictureSize(DocumentOptions& options) {
    if (options.playResGiven) return;
    PosixProcessRunner runner;
    FfprobeMediaProbe probe(runner);
    // When the probe finds no picture, the request keeps the size it had.
    if (const auto picture = probe.Picture(options.files.VideoFileName)) {
        options.request.PlayResX = picture->Width;
        options.request.PlayResY = picture->Height;
    }
    // Set after a failed probe as well, so a second call does not start ffprobe again.
    options.playResGiven = true;  // asked once
}

}  // namespace tle::cli
