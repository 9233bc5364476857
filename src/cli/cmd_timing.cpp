// tarvik-cli align, shift, scale and tolerances: the batch timing tools of the tool window, run on
// the subtitle file beside MEDIA and written as the editor writes it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "audio/precise_magnets.h"
#include "cli/cli.h"
#include "cli/cli_document_options.h"
#include "cli/cli_redo.h"
#include "cli/cli_shots.h"
#include "document/subtitle_reader.h"
#include "document/subtitle_writer.h"
#include "platform/steady_clock.h"
#include "timing/batch_tools.h"
#include "timing/timing_session.h"

namespace tle::cli {
namespace {

bool IsDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::optional<long long> SecondsToCentis(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string number = !text.empty() && (text[0] == '-' || text[0] == '+') ? text.substr(1) : text;
    const size_t point = number.find('.');
    const std::string whole = number.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : number.substr(point + 1);
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if ((!whole.empty() && !IsDigits(whole)) || (!fraction.empty() && !IsDigits(fraction)) ||
        whole.size() > 7)
        return std::nullopt;
    // Exactly, from the digits: the centiseconds, and the rest rounded half to even.
    long long centis = (whole.empty() ? 0 : std::stoll(whole)) * 100;
    const std::string digits = fraction + "00";
    centis += (digits[0] - '0') * 10 + (digits[1] - '0');
    const std::string rest = fraction.size() > 2 ? fraction.substr(2) : "";
    const size_t firstNonZero = rest.find_first_not_of('0');
    if (firstNonZero != std::string::npos) {
        const char lead = rest[0];
        const bool moreThanHalf =
            lead > '5' || (lead == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
        const bool half = lead == '5' && !moreThanHalf;
        if (moreThanHalf || (half && centis % 2 == 1)) ++centis;
    }
    return negative ? -centis : centis;
}

namespace {

std::optional<long long> IntegerIn(const ParsedArgs& args, const std::string& name, long long lo,
                                   long long hi) {
    auto v = ParseInteger(args.Value(name));
    if (!v || *v < lo || *v > hi) return std::nullopt;
    return v;
}

// One run of a batch tool: the document as the editor holds it while editing.
struct ToolRun {
    ParsedArgs args;
    std::string argument;  // the command's own positional value, when it takes one
    LoadRequest request;
    std::string aiFileName;
    std::string wavFileName;
    OpenFiles files;
    Settings settings;
    bool precise = true;  // the in-magnets moved onto the speech onsets, as the editor has them
    StderrDialogs dialogs;
    SteadyClock clock;
    int64_t magnetCount = 0;
    TimingSession session{dialogs, clock, magnetCount};
};

// The settings the batch tools read, as the editor holds them while editing.
void ApplySettings(const DocumentOptions& options, TimingSettings& settings) {
    const Settings& s = options.settings;
    settings.UseMagnet = s.UseMagnet;
    settings.KeyStepPosition = s.KeyStepPosition;
    settings.Law = s.Law;
    settings.RhythmPosition = s.Rhythm;
    settings.ShowSub = s.ShowSub;
    settings.MinTimePosition = options.minTime;
    settings.EditLayer = options.request.Layer;
}

// Reads the command line and the settings file; the exit status of a usage error, or nothing.
std::optional<int> Parse(ToolRun& run, const std::vector<std::string>& args, std::map<std::string, int> extra,
                         size_t positionals) {
    std::string error;
    auto parsed = ParseArgs(args, DocumentOptionSpec(std::move(extra)), error);
    if (!parsed) return UsageError(error);
    run.args = std::move(*parsed);
    DocumentOptions options;
    if (auto status = ReadDocumentOptions(run.args, positionals, options)) return status;
    if (positionals == 2) run.argument = run.args.positional[1];
    run.request = options.request;
    run.aiFileName = options.files.AiFileName;
    run.wavFileName = options.files.WavFileName;
    run.files = options.files;
    run.settings = options.settings;
    run.precise = options.settings.PreciseMagnets && !run.args.Has("--literal");
    ApplySettings(options, run.session.Settings);
    return std::nullopt;
}

// Reads the subtitle file as the editor does when editing starts; false when it failed (told).
bool Load(ToolRun& run) {
    run.session.Files.SetRequest(run.request);
    const LoadResult result = LoadSubtitles(run.request, run.session.Doc, run.session.Timeline, run.dialogs);
    if (result.LayerField) run.session.Settings.EditLayer = *result.LayerField;
    return result.ok;
}

// The in-magnets read afresh, as the editor's alignment and tolerance chart see them.
std::optional<std::vector<uint8_t>> InMagnets(const ToolRun& run) {
    std::string error;
    auto in = ReadInMagnets(run.request.WsFileName, run.aiFileName, error, SoundPoints(run.wavFileName));
    if (!in) {
        std::fprintf(stderr, "tarvik-cli: %s\n", error.c_str());
        return in;
    }
    std::vector<uint8_t> noOut;
    if (run.precise && !RefineMagnetsFromWav(run.wavFileName, *in, noOut)) {
        std::fprintf(stderr,
                     "tarvik-cli: %s: cannot be read as 16-bit PCM; run analyse again or give --literal\n",
                     run.wavFileName.c_str());
        return std::nullopt;
    }
    return in;
}

}  // namespace

int CmdAlign(const std::vector<std::string>& args) {
    ToolRun run;
    if (auto status = Parse(run, args, {{"--range", 1}, {"--literal", 0}, {"--shots", 0}}, 1)) return *status;
    if (run.args.Has("--range")) {
        auto v = IntegerIn(run.args, "--range", 0, 9);
        if (!v) return UsageError("--range takes a slider position 0 to 9");
        run.session.Settings.AutoAdjPosition = static_cast<int>(*v);
    }
    auto in = InMagnets(run);
    if (!in) return kExitFailed;
    // With --shots the in-points (and the out-points after them) then follow the picture's cuts.
    if (run.args.Has("--shots")) {
        auto shots = ShotChangesForCli(run.files, run.args.quiet);
        if (!shots) return kExitFailed;
        run.session.Magnets.Shots = std::move(*shots);
        run.session.Settings.Shots = ShotSnapSettingsForCli(run.settings);
    }
    return RedoWhileChangedMeanwhile(run.session.Writer, run.session.Doc, [&] {
        if (!Load(run)) return kExitFailed;
        run.session.Magnets.Precise = run.precise;
        return run.session.Engine.AlignToMagnets(*in) ? kExitOk : kExitFailed;
    });
}

int CmdShift(const std::vector<std::string>& args) {
    ToolRun run;
    if (auto status = Parse(run, args, {}, 2)) return *status;
    const auto centis = SecondsToCentis(run.argument);
    if (!centis) return UsageError("SECONDS takes a number of seconds such as 2, -1 or 0.5");
    return RedoWhileChangedMeanwhile(run.session.Writer, run.session.Doc, [&] {
        if (!Load(run)) return kExitFailed;
        const bool ok = *centis < 0 ? run.session.Engine.ShiftEarlierCentis(-*centis)
                                    : run.session.Engine.ShiftLaterCentis(*centis);
        return ok ? kExitOk : kExitFailed;
    });
}

int CmdScale(const std::vector<std::string>& args) {
    ToolRun run;
    if (auto status = Parse(run, args, {}, 2)) return *status;
    // Refused before the file is even read: nothing is written.
    const auto factor = UsableConvertFactor(run.argument, true);
    if (!factor) {
        std::fprintf(stderr,
                     "tarvik-cli: the factor %s is not usable: give a decimal number between 0.5 and 1.5 "
                     "other than 1; nothing was written\n",
                     JsonString(run.argument).c_str());
        return kExitFailed;
    }
    return RedoWhileChangedMeanwhile(run.session.Writer, run.session.Doc, [&] {
        if (!Load(run)) return kExitFailed;
        return run.session.Engine.Scale(*factor) ? kExitOk : kExitFailed;
    });
}

int CmdTolerances(const std::vector<std::string>& args) {
    ToolRun run;
    if (auto status = Parse(run, args, {{"--width", 1}, {"--literal", 0}}, 1)) return *status;
    if (!run.args.Has("--width")) return UsageError("tolerances needs --width W");
    auto width = IntegerIn(run.args, "--width", 0, 100000);
    if (!width) return UsageError("--width takes the chart's width in pixels");
    auto in = InMagnets(run);
    if (!in) return kExitFailed;
    if (!Load(run)) return kExitFailed;
    std::error_code ec;
    const auto wsBytes = std::filesystem::file_size(run.request.WsFileName, ec);
    const int mediaSeconds = ec ? 0 : static_cast<int>(wsBytes / 2 / 100);
    const auto tolerances =
        ComputeTolerances(run.session.Doc.Subs, *in, mediaSeconds, static_cast<int>(*width), run.precise);
    std::printf("[");
    for (size_t i = 0; i < tolerances.size(); ++i) {
        const TTolerance& t = tolerances[i];
        std::printf("%s{\"sit\":%.17g,\"sitPixel\":%d,\"toler\":%d}", i ? "," : "", t.Sit, t.SitPixel,
                    t.Toler);
    }
    std::printf("]\n");
    return kExitOk;
}

}  // namespace tle::cli
