// tarvik-cli check and fix: the quality check of every line of the subtitle file beside MEDIA, and
// the fix of its mechanical problems, written as the editor writes it.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "audio/shot_file.h"
#include "cli/cli.h"
#include "cli/cli_document_options.h"
#include "cli/cli_redo.h"
#include "document/subtitle_reader.h"
#include "media/ffprobe_media_probe.h"
#include "media/posix_process_runner.h"
#include "platform/steady_clock.h"
#include "timing/quality_check.h"
#include "timing/timing_session.h"

namespace tle::cli {
namespace {

const std::map<std::string, int> kCheckOptions = {
    {"--cps", 1},          {"--cps-cjk", 1},        {"--min-duration", 1},
    {"--max-duration", 1}, {"--min-gap-frames", 1}, {"--fps", 1}};

std::optional<double> PositiveNumber(const std::string& text) {
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v) || v <= 0)
        return std::nullopt;
    return v;
}

// The limits: the settings file's, then the options'. The exit status of a usage error, or nothing.
std::optional<int> ReadLimits(const ParsedArgs& args, const Settings& settings, QualityLimits& limits) {
    limits = QualityLimitsOf(settings);
    const struct {
        const char* name;
        int* value;
    } counts[] = {{"--cps", &limits.Cps.Latin},
                  {"--cps-cjk", &limits.Cps.Cjk},
                  {"--min-gap-frames", &limits.MinGapFrames}};
    for (const auto& c : counts) {
        if (!args.Has(c.name)) continue;
        const auto v = ParseInteger(args.Value(c.name));
        if (!v || *v < (c.value == &limits.MinGapFrames ? 0 : 1) || *v > 1000)
            return UsageError(std::string(c.name) + " takes a whole number");
        *c.value = static_cast<int>(*v);
    }
    // The gap asked for is also the one an out-point keeps before a cut.
    if (args.Has("--min-gap-frames")) limits.ShotGapFrames = limits.MinGapFrames;
    const struct {
        const char* name;
        Centis* value;
    } times[] = {{"--min-duration", &limits.MinDuration}, {"--max-duration", &limits.MaxDuration}};
    for (const auto& t : times) {
        if (!args.Has(t.name)) continue;
        const auto v = PositiveNumber(args.Value(t.name));
        if (!v || *v > 36000) return UsageError(std::string(t.name) + " takes seconds, as 0.83");
        *t.value = static_cast<Centis>(std::llround(*v * 100));
    }
    return std::nullopt;
}

// The film's cuts from its companion (tarvik-cli shots makes it), when it is there and still the
// film's; its frames from the companion, --fps, else what ffprobe reads of the film, else 25 a
// second for the gaps.
std::optional<int> ReadFrames(const ParsedArgs& args, const OpenFiles& files, ShotChanges& shots) {
    const std::string& media = files.VideoFileName;
    if (const auto bytes = MediaBytes(media); bytes && !files.ShotsFileName.empty()) {
        const ShotFileRead read = ReadShotFile(files.ShotsFileName, *bytes);
        if (read.State == ShotFileState::Usable) shots = read.Shots;
    }
    if (args.Has("--fps")) {
        const auto fps = PositiveNumber(args.Value("--fps"));
        if (!fps || *fps > 1000) return UsageError("--fps takes frames per second, as 23.976");
        shots.FrameMs = 1000.0 / *fps;
        return std::nullopt;
    }
    if (shots.HasFrames()) return std::nullopt;
    std::error_code ec;
    if (std::filesystem::is_regular_file(media, ec)) {
        PosixProcessRunner runner;
        FfprobeMediaProbe probe(runner);
        if (const auto ms = probe.FrameMs(media)) shots.FrameMs = *ms;
    }
    return std::nullopt;
}

std::string Number(double v) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, r.ptr);
}

std::string ProblemJson(const Problem& p) {
    std::string out = "{\"index\": " + std::to_string(p.Index) + ", \"kind\": \"" +
                      std::string(ProblemKindName(p.Kind)) + "\", \"value\": " + Number(p.Value) +
                      ", \"limit\": " + Number(p.Limit);
    if (p.Kind == ProblemKind::kShotChange)
        out += std::string(", \"point\": \"") + (p.End == PointEnd::kIn ? "in" : "out") +
               "\", \"shot\": " + Number(static_cast<double>(p.ShotMs) / 1000.0);
    return out + "}";
}

std::string ProblemsJson(const std::vector<Problem>& problems) {
    std::string out = "[";
    for (size_t i = 0; i < problems.size(); ++i)
        out += (i ? ", " : "") + ProblemJson(problems[i]);
    return out + "]";
}

// One run of check or fix: the document as the editor holds it while editing.
struct CheckRun {
    StderrDialogs dialogs;
    SteadyClock clock;
    int64_t magnetCount = 0;
    TimingSession session{dialogs, clock, magnetCount};
    QualityLimits limits;
    ShotChanges shots;
};

std::optional<int> Prepare(CheckRun& run, const std::vector<std::string>& args) {
    std::string error;
    auto parsed = ParseArgs(args, DocumentOptionSpec(kCheckOptions), error);
    if (!parsed) return UsageError(error);
    DocumentOptions options;
    if (auto status = ReadDocumentOptions(*parsed, 1, options)) return status;
    if (auto status = ReadLimits(*parsed, options.settings, run.limits)) return status;
    if (auto status = ReadFrames(*parsed, options.files, run.shots)) return status;
    TimingSettings& s = run.session.Settings;
    s.UseMagnet = false;
    s.Law = options.settings.Law;
    s.MinTimePosition = options.minTime;
    s.EditLayer = options.request.Layer;
    run.session.Files.SetRequest(options.request);
    const LoadResult result =
        LoadSubtitles(options.request, run.session.Doc, run.session.Timeline, run.dialogs);
    if (!result.ok) return kExitFailed;
    if (result.LayerField) s.EditLayer = *result.LayerField;
    std::error_code ec;
    const auto wsBytes = std::filesystem::file_size(options.request.WsFileName, ec);
    if (!ec) run.session.Place.Media.MediaLength = static_cast<Centis>(wsBytes / 2);
    return std::nullopt;
}

}  // namespace

int CmdCheck(const std::vector<std::string>& args) {
    CheckRun run;
    if (auto status = Prepare(run, args)) return *status;
    const auto problems = CheckSubtitles(run.session.Doc.Subs, run.limits, run.shots);
    std::printf("{\"problems\": %s}\n", ProblemsJson(problems).c_str());
    return kExitOk;
}

int CmdFix(const std::vector<std::string>& args) {
    // Another program's change found at the write: the fixes are made again on its version.
    for (int round = 1;; ++round) {
        CheckRun run;
        run.session.Writer.SetAskAboutOtherVersion(false);
        if (auto status = Prepare(run, args)) return *status;
        const FixReport report = run.session.Engine.FixProblems(run.limits, run.shots);
        if (run.session.Writer.OtherVersionFound()) {
            if (round < kRedoRounds) continue;
            return KeptChangingMeanwhile(run.session.Doc);
        }
        if (!report.Saved) return kExitFailed;
        std::printf("{\"moved\": %d, \"unfixed\": %s}\n", report.Moved, ProblemsJson(report.Unfixed).c_str());
        return kExitOk;
    }
}

}  // namespace tle::cli
