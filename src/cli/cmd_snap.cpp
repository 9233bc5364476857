// tarvik-cli snap: where a cut at the play cursor lands from given times, with the magnets the
// editor would use (or, with --literal, the magnets as the analysis wrote them).
#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "audio/analysis.h"
#include "cli/cli.h"
#include "cli/cli_document_options.h"
#include "cli/cli_shots.h"
#include "timing/batch_tools.h"
#include "timing/magnet_search.h"

namespace tle::cli {
namespace {

// The point (centisecond) nearest to a time in seconds written as digits with an optional
// decimal point; halves go to the even neighbour. Worked on the digits, so that 1.015 is 101.5
// points exactly and gives 102. Nothing for any other text.
std::optional<int64_t> NearestPoint(const std::string& text) {
    const size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string frac = dot == std::string::npos ? "" : text.substr(dot + 1);
    auto digits = [](const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; };
    if ((whole.empty() && frac.empty()) || !digits(whole) || !digits(frac) || whole.size() > 9)
        return std::nullopt;
    int64_t points = 0;
    for (char c : whole)
        points = points * 10 + (c - '0');
    for (size_t i = 0; i < 2; ++i)
        points = points * 10 + (i < frac.size() ? frac[i] - '0' : 0);
    const std::string rest = frac.size() > 2 ? frac.substr(2) : "";
    const size_t more = rest.find_first_not_of('0', 1);
    if (!rest.empty() &&
        (rest[0] > '5' || (rest[0] == '5' && (more != std::string::npos || points % 2 != 0))))
        ++points;
    return points;
}

// The comma-separated times of option NAME; an empty list when it is not given.
std::optional<std::vector<int64_t>> Points(const ParsedArgs& args, const std::string& name) {
    std::vector<int64_t> points;
    if (!args.Has(name)) return points;
    const std::string& text = args.Value(name);
    size_t from = 0;
    while (true) {
        const size_t comma = text.find(',', from);
        const auto p = NearestPoint(text.substr(from, comma - from));
        if (!p) return std::nullopt;
        points.push_back(*p);
        if (comma == std::string::npos) return points;
        from = comma + 1;
    }
}

void PrintPoints(const char* name, const std::vector<int64_t>& points) {
    std::printf("\"%s\":[", name);
    for (size_t i = 0; i < points.size(); ++i)
        std::printf("%s%lld", i ? "," : "", static_cast<long long>(points[i]));
    std::printf("]");
}

}  // namespace

int CmdSnap(const std::vector<std::string>& args) {
    std::string error;
    auto parsed = ParseArgs(
        args, DocumentOptionSpec({{"--in", 1}, {"--out", 1}, {"--literal", 0}, {"--shots", 0}}), error);
    if (!parsed) return UsageError(error);
    DocumentOptions options;
    if (auto status = ReadDocumentOptions(*parsed, 1, options)) return *status;
    const auto ins = Points(*parsed, "--in");
    const auto outs = Points(*parsed, "--out");
    if (!ins || !outs) return UsageError("--in and --out take times in seconds, separated by commas");

    const OpenFiles& files = options.files;
    const Settings& s = options.settings;
    const bool precise = s.PreciseMagnets && !parsed->Has("--literal");
    // Checked by their sizes first: a summary far longer than the sound is refused before it is read.
    if (auto problem =
            CompanionPairProblem(files.WsFileName, files.AiFileName, SoundPoints(files.WavFileName), true)) {
        std::fprintf(stderr, "tarvik-cli: %s\n", problem->c_str());
        return kExitFailed;
    }
    Analysis analysis;
    if (!LoadAnalysis(files.WsFileName, files.AiFileName, s.ReadDelay, analysis,
                      precise ? files.WavFileName : std::string())) {
        std::fprintf(stderr,
                     "tarvik-cli: %s: no usable waveform summary and magnet file; run analyse first\n",
                     files.WsFileName.c_str());
        return kExitFailed;
    }
    if (precise && !analysis.Precise) {
        std::fprintf(stderr,
                     "tarvik-cli: %s: cannot be read as 16-bit PCM; run analyse again or give --literal\n",
                     files.WavFileName.c_str());
        return kExitFailed;
    }

    // With --shots the picture's cuts have their say after the magnets.
    std::optional<ShotChanges> shots;
    if (parsed->Has("--shots")) {
        shots = ShotChangesForCli(files, parsed->quiet);
        if (!shots) return kExitFailed;
    }
    const ShotSnapSettings shotSettings = ShotSnapSettingsForCli(s);
    const auto picture = [&](SubtitleEnd end, int64_t p) -> int64_t {
        if (!shots || p < 0 || p > INT32_MAX) return p;
        return SnapToShotChanges(*shots, shotSettings, {end, static_cast<Centis>(p)});
    };

    // A cut at the play cursor with no subtitle in the way.
    Magnets magnets{std::move(analysis.MagnetsIn), std::move(analysis.MagnetsOut), analysis.Precise};
    Timeline timeline;
    Document doc;
    TimingSettings settings;
    settings.UseMagnet = s.UseMagnet;
    settings.KeyStepPosition = s.KeyStepPosition;
    int64_t magnetCount = 0;
    MagnetSearch search(magnets, timeline, doc, settings, magnetCount);
    const int range = settings.KeyReach();
    std::vector<int64_t> in, out;
    for (int64_t p : *ins)
        in.push_back(picture(SubtitleEnd::In, search.AiSeachBeginAt(p, range)));
    for (int64_t p : *outs)
        out.push_back(picture(SubtitleEnd::Out, search.AiSeachEndAt(p, range)));
    std::printf("{");
    PrintPoints("in", in);
    std::printf(",");
    PrintPoints("out", out);
    std::printf("}\n");
    return kExitOk;
}

}  // namespace tle::cli
