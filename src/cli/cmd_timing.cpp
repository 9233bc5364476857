// tarvik-cli align, shift, scale and tolerances: the batch timing tools of the tool window, run on
// the subtitle file beside MEDIA and written as the editor writes it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/cli.h"
#include "document/subtitle_reader.h"
#include "document/subtitle_writer.h"
#include "files/ini_file.h"
#include "platform/steady_clock.h"
#include "timing/batch_tools.h"
#include "timing/document_files.h"
#include "timing/timing_engine.h"

namespace tle::cli {
namespace {

// Nothing to show without a window.
struct NoViews final : TimingViews {
    void RefreshWav(int64_t, int64_t, int64_t, bool) override {}
    void RefreshSubSit() override {}
    void RefreshEdge() override {}
    void Redraw(bool) override {}
    void ToleranceChanged() override {}
};

// The options every command shares with load, and the command's own.
std::map<std::string, int> OptionsWith(std::map<std::string, int> extra) {
    extra.insert({{"--layer", 1},
                  {"--min-time", 1},
                  {"--subcurr", 1},
                  {"--settings", 1},
                  {"--play-res", 2},
                  {"--code-page", 1}});
    return extra;
}

std::string BaseNameOf(const std::string& media) {
    const size_t slash = media.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = media.rfind('.');
    if (dot == std::string::npos || dot <= nameStart) return media;
    return media.substr(0, dot);
}

bool IsDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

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
    TimingSettings settings;
    Document doc;
    Timeline timeline;
    Magnets magnets;
    TimingPlace place;
    NoViews views;
    StderrDialogs dialogs;
    SteadyClock clock;
    int64_t magnetCount = 0;
    SubtitleWriter writer{doc, dialogs, clock};
    DocumentFiles files{doc, timeline, writer, dialogs, request};
    TimingEngine engine{doc, timeline, magnets, settings, place, views, files, dialogs, magnetCount};
};

// Reads the command line and the settings file; the exit status of a usage error, or nothing.
std::optional<int> ReadOptions(ToolRun& run, size_t positionals) {
    LoadRequest& req = run.request;
    const ParsedArgs& args = run.args;
    if (args.positional.size() != positionals) {
        return UsageError(positionals == 1 ? "expected exactly one MEDIA path"
                                           : "expected MEDIA and one value");
    }
    if (args.positional[0].empty()) return UsageError("MEDIA must not be empty");
    if (positionals == 2) run.argument = args.positional[1];
    req.BaseName = BaseNameOf(args.positional[0]);
    req.WsFileName = req.BaseName + ".ws";
    if (args.Has("--settings")) {
        const IniFile ini(args.Value("--settings"));
        run.settings.MinTimePosition = std::clamp(ini.ReadInteger("Setup", "MinTime", 0), 0, 5);
        req.SavedSubCurr = ini.ReadInteger("Setup", "SubCurr", 0);
        req.CodePage = ini.ReadString("Setup", "CodePage", kDefaultCodePage);
        if (req.CodePage.empty()) req.CodePage = kDefaultCodePage;
    }
    if (args.Has("--layer")) {
        const std::string& layer = args.Value("--layer");
        if (!IsDigits(layer) || layer.size() > 2) return UsageError("--layer takes 0 to 99");
        req.Layer = std::stoi(layer);
    }
    if (args.Has("--min-time")) {
        auto v = IntegerIn(args, "--min-time", 0, 5);
        if (!v) return UsageError("--min-time takes a slider position 0 to 5");
        run.settings.MinTimePosition = static_cast<int>(*v);
    }
    if (args.Has("--subcurr")) {
        auto v = IntegerIn(args, "--subcurr", -1'000'000'000, 1'000'000'000);
        if (!v) return UsageError("--subcurr takes an integer");
        req.SavedSubCurr = static_cast<int>(*v);
    }
    if (args.Has("--play-res")) {
        auto w = ParseInteger(args.Value("--play-res", 0));
        auto h = ParseInteger(args.Value("--play-res", 1));
        if (!w || !h || *w < 1 || *h < 1 || *w > 100000 || *h > 100000) {
            return UsageError("--play-res takes a width and a height in pixels");
        }
        req.PlayResX = static_cast<int>(*w);
        req.PlayResY = static_cast<int>(*h);
    }
    if (args.Has("--code-page")) {
        req.CodePage = args.Value("--code-page");
        if (req.CodePage.empty()) return UsageError("--code-page needs a name such as GBK or UTF-8");
    }
    req.MinDuration = run.settings.MinDuration();
    run.settings.EditLayer = req.Layer;
    return std::nullopt;
}

std::optional<int> Parse(ToolRun& run, const std::vector<std::string>& args, std::map<std::string, int> extra,
                         size_t positionals) {
    std::string error;
    auto parsed = ParseArgs(args, OptionsWith(std::move(extra)), error);
    if (!parsed) return UsageError(error);
    run.args = std::move(*parsed);
    return ReadOptions(run, positionals);
}

// Reads the subtitle file as the editor does when editing starts; false when it failed (told).
bool Load(ToolRun& run) {
    run.files.SetRequest(run.request);
    const LoadResult result = SubtitleLoad(run.request, run.doc, run.timeline, run.dialogs);
    if (result.LayerField) run.settings.EditLayer = *result.LayerField;
    return result.ok;
}

std::optional<std::vector<uint8_t>> InMagnets(const ToolRun& run) {
    std::string error;
    auto in = ReadInMagnets(run.request.WsFileName, run.request.BaseName + ".ai", error);
    if (!in) std::fprintf(stderr, "tarvik-cli: %s\n", error.c_str());
    return in;
}

}  // namespace

int CmdAlign(const std::vector<std::string>& args) {
    ToolRun run;
    if (auto status = Parse(run, args, {{"--range", 1}}, 1)) return *status;
    if (run.args.Has("--range")) {
        auto v = IntegerIn(run.args, "--range", 0, 9);
        if (!v) return UsageError("--range takes a slider position 0 to 9");
        run.settings.AutoAdjPosition = static_cast<int>(*v);
    }
    auto in = InMagnets(run);
    if (!in) return kExitFailed;
    if (!Load(run)) return kExitFailed;
    return run.engine.AlignToMagnets(std::move(*in)) ? kExitOk : kExitFailed;
}

int CmdShift(const std::vector<std::string>& args) {
    ToolRun run;
    if (auto status = Parse(run, args, {}, 2)) return *status;
    const std::string& text = run.argument;
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? text.substr(1) : text;
    if (!IsDigits(digits) || digits.size() > 7) return UsageError("SECONDS takes a whole number of seconds");
    const long long seconds = std::stoll(digits);
    if (!Load(run)) return kExitFailed;
    const bool ok = negative ? run.engine.ShiftEarlier(seconds) : run.engine.ShiftLater(seconds);
    return ok ? kExitOk : kExitFailed;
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
    if (!Load(run)) return kExitFailed;
    return run.engine.Scale(*factor) ? kExitOk : kExitFailed;
}

int CmdTolerances(const std::vector<std::string>& args) {
    ToolRun run;
    if (auto status = Parse(run, args, {{"--width", 1}}, 1)) return *status;
    if (!run.args.Has("--width")) return UsageError("tolerances needs --width W");
    auto width = IntegerIn(run.args, "--width", 0, 100000);
    if (!width) return UsageError("--width takes the chart's width in pixels");
    auto in = InMagnets(run);
    if (!in) return kExitFailed;
    if (!Load(run)) return kExitFailed;
    std::error_code ec;
    const auto wsBytes = std::filesystem::file_size(run.request.WsFileName, ec);
    const int mediaSeconds = ec ? 0 : static_cast<int>(wsBytes / 2 / 100);
    const auto tolerances = ComputeTolerances(run.doc.Subs, *in, mediaSeconds, static_cast<int>(*width));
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
