// tarvik-cli analyse: what opening a media does before editing: extraction, analysis, subtitles.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "audio/preparatory_work.h"
#include "cli/cli.h"
#include "cli/cli_document_options.h"
#include "document/subtitle_reader.h"
#include "files/ini_file.h"
#include "files/media_files.h"
#include "files/settings.h"
#include "files/settings_location.h"

#include "media/ffprobe_media_probe.h"
#include "media/posix_process_runner.h"

namespace tle::cli {
namespace {

// Prepares one media from the command line and prints the names of its companion and subtitle
// files as one JSON object on stdout. ParseAnalyse settles the media, the settings and the
// overrides, FilmFiles turns the media into companion names, and PreparatoryWork then gets a
// callback that loads the subtitle into the Document whose file name is printed at the end. One
// TerminalView serves as both progress view and dialogs, so the errors it counted decide the exit
// status together with the result's ok flag. The bar is drawn on stderr, which keeps stdout for
// the JSON.
const std::map<std::string, int> kOptions = {
    {"--vol", 1}, {"--rhythm", 1}, {"--smooth", 1}, {"--reduce", 1}, {"--settings", 1},
};

// A progress bar on stderr while it is a terminal (and not --quiet); messages first clear the bar's
// line.
class TerminalView final : public PreparationView, public UserDialogs {
public:
    // Quiet is folded into the terminal flag, so a quiet view draws no bar and sends no escape
    // codes, while messages still pass through.
    TerminalView(bool terminal, bool quiet) : m_terminal(terminal && !quiet) {}

    void ShowProgress(int position) override {
        m_position = position;
        // Draw does nothing until this is set, so tips that arrive before the first progress or
        // after HideProgress are stored but not shown.
        m_shown = true;
        Draw();
    }
    void HideProgress() override {
        m_shown = false;
        Clear();
    }
    void ShowTips(const std::string& text) override {
        m_tips = text;
        Draw();
    }
    void HideTips() override {
        m_tips.clear();
        Draw();
    }
    void SetCaption(const std::string&) override {}

    void ShowError(const std::string& text) override {
        // The bar ends without a line break, so the message would be appended to it if the line
        // were not erased first. Draw then puts the bar back if it is still shown.
        Clear();
        m_messages.ShowError(text);
        Draw();
    }
    void ShowMessage(const std::string& text) override {
        Clear();
        m_messages.ShowMessage(text);
        Draw();
    }
    bool AskYesNo(const std::string& caption, const std::string& text) override {
        // The bar is not put back after the question; the next progress, tip or message draws it
        // again.
        Clear();
        return m_messages.AskYesNo(caption, text);
    }
    int ErrorCount() const { return m_messages.errorCount; }

private:
    void Draw() {
        if (!m_terminal || !m_shown) return;
        // 50 percent gives 15 marks and 15 blanks, and 99 gives 29, so the bar is full only at
        // 100. The clamp keeps both string lengths below from going negative, which as size_t
        // would be huge.
        const int filled = std::clamp(m_position, 0, 100) * 30 / 100;
        std::fprintf(stderr, "\r\033[K[%s%s] %3d%% %s", std::string(size_t(filled), '#').c_str(),
                     std::string(size_t(30 - filled), ' ').c_str(), m_position, m_tips.c_str());
        std::fflush(stderr);
    }
    void Clear() {
        if (!m_terminal) return;
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
    }

    bool m_terminal;
    bool m_shown = false;
    int m_position = 0;
    std::string m_tips;
    StderrDialogs m_messages;
};

// An absent option leaves VALUE as it was, so the setting already in it stands. The range is
// checked before the cast to int.
std::optional<int> ReadOption(const ParsedArgs& parsed, const std::string& name, int low, int high,
                              int& value) {
    if (!parsed.Has(name)) return std::nullopt;
    const auto v = ParseInteger(parsed.Value(name));
    if (!v || *v < low || *v > high) {
        return UsageError(name + " takes " + std::to_string(low) + " to " + std::to_string(high));
    }
    value = static_cast<int>(*v);
    return std::nullopt;
}

// Reads the command line; returns the exit status of a usage error, or nothing.
std::optional<int> ParseAnalyse(const std::vector<std::string>& args, std::string& media, Settings& all,
                                AnalysisSettings& s, bool& quiet, std::filesystem::path& settingsFile) {
    std::string error;
    auto parsed = ParseArgs(args, kOptions, error);
    if (!parsed) return UsageError(error);
    if (parsed->positional.size() != 1 || parsed->positional[0].empty()) {
        return UsageError("expected exactly one MEDIA path");
    }
    media = parsed->positional[0];
    quiet = parsed->quiet;
    settingsFile = parsed->Has("--settings") ? std::filesystem::path(parsed->Value("--settings"))
                                             : SettingsFilePathFromEnvironment();
    if (parsed->Has("--settings")) all = LoadSettings(IniFile(parsed->Value("--settings")));
    // The settings come first and the options are laid over them, so an option wins over the file.
    s = AnalysisSettingsOf(all);
    // ReadOption writes an int, so the two switches pass through ints. They start from the
    // settings, which makes an absent option write the same value back.
    int smooth = s.ChkBoxWavSmooth ? 1 : 0;
    int reduce = s.CheckBoxReduce ? 1 : 0;
    if (auto rc = ReadOption(*parsed, "--vol", 0, 4, s.TrackBarVol)) return rc;
    if (auto rc = ReadOption(*parsed, "--rhythm", 0, 4, s.TraBarRhythm)) return rc;
    if (auto rc = ReadOption(*parsed, "--smooth", 0, 1, smooth)) return rc;
    if (auto rc = ReadOption(*parsed, "--reduce", 0, 1, reduce)) return rc;
    s.ChkBoxWavSmooth = smooth == 1;
    s.CheckBoxReduce = reduce == 1;
    return std::nullopt;
}

}  // namespace

int CmdAnalyse(const std::vector<std::string>& args) {
    std::string media;
    Settings all;
    AnalysisSettings settings;
    bool quiet = false;
    std::filesystem::path settingsFile;
    if (auto rc = ParseAnalyse(args, media, all, settings, quiet, settingsFile)) return *rc;
    const std::optional<OpenFiles> film = FilmFiles(media, settingsFile);
    if (!film) return kExitFailed;
    const OpenFiles& files = *film;
    TerminalView view(::isatty(STDERR_FILENO) == 1, quiet);
    PosixProcessRunner runner;
    FfprobeMediaProbe probe(runner);
    MediaPreparation preparation(view, view, runner, probe);
    Document doc;
    // Only the ok flag goes back to the preparation; the loaded document stays in doc for the
    // output below.
    const auto subtitleLoad = [&] {
        LoadRequest request;
        request.BaseName = files.BaseName;
        request.WsFileName = files.WsFileName;
        request.MinDuration = MinDuration(all.MinTime);
        request.SavedSubCurr = all.SubCurr;
        request.CodePage = all.CodePage.empty() ? kDefaultCodePage : all.CodePage;
        return SubtitleLoad(request, doc, view).ok;
    };
    const PreparationResult result = preparation.PreparatoryWork(files, settings, subtitleLoad);
    // An error that was shown fails the run even when the result is ok. When none was shown, the
    // failure would be silent, so the message is printed here.
    if (!result.ok || view.ErrorCount() > 0) {
        if (view.ErrorCount() == 0)
            std::fprintf(stderr, "tarvik-cli: %s: no such media file\n", media.c_str());
        return kExitFailed;
    }
    std::printf("{\"media\":%s,\"wav\":%s,\"ws\":%s,\"ai\":%s,\"subtitle\":%s}\n",
                JsonString(files.VideoFileName).c_str(), JsonString(files.WavFileName).c_str(),
                JsonString(files.WsFileName).c_str(), JsonString(files.AiFileName).c_str(),
                JsonString(doc.SubFileName).c_str());
    return kExitOk;
}

}  // namespace tle::cli
