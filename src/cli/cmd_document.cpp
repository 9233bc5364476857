// tarvik-cli load and save: what the editor does to a media's subtitle file when it opens and
// closes it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/cli.h"
#include "document/subtitle_reader.h"
#include "document/subtitle_writer.h"
#include "files/ini_file.h"
#include "files/media_files.h"
#include "files/settings.h"
#include "files/settings_location.h"
#include "platform/steady_clock.h"

namespace tle::cli {
namespace {

const std::map<std::string, int> kOptions = {
    {"--layer", 1},    {"--min-time", 1}, {"--subcurr", 1},
    {"--settings", 1}, {"--play-res", 2}, {"--code-page", 1},
};

struct DocumentRun {
    LoadRequest request;
    std::string layerText = "0";  // the layer field as given
};

bool IsDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The options that override the settings; the exit status of a usage error, or nothing.
std::optional<int> ApplyOptions(const ParsedArgs& parsed, DocumentRun& run, int& minTime) {
    LoadRequest& req = run.request;
    if (parsed.Has("--layer")) {
        run.layerText = parsed.Value("--layer");
        if (!IsDigits(run.layerText) || run.layerText.size() > 2) return UsageError("--layer takes 0 to 99");
    }
    req.Layer = std::stoi(run.layerText);
    if (parsed.Has("--min-time")) {
        auto v = ParseInteger(parsed.Value("--min-time"));
        if (!v || *v < 0 || *v > 5) return UsageError("--min-time takes a slider position 0 to 5");
        minTime = static_cast<int>(*v);
    }
    if (parsed.Has("--subcurr")) {
        auto v = ParseInteger(parsed.Value("--subcurr"));
        if (!v || *v < -1'000'000'000 || *v > 1'000'000'000) return UsageError("--subcurr takes an integer");
        req.SavedSubCurr = static_cast<int>(*v);
    }
    if (parsed.Has("--play-res")) {
        auto w = ParseInteger(parsed.Value("--play-res", 0));
        auto h = ParseInteger(parsed.Value("--play-res", 1));
        if (!w || !h || *w < 1 || *h < 1 || *w > 100000 || *h > 100000) {
            return UsageError("--play-res takes a width and a height in pixels");
        }
        req.PlayResX = static_cast<int>(*w);
        req.PlayResY = static_cast<int>(*h);
    }
    if (parsed.Has("--code-page")) {
        req.CodePage = parsed.Value("--code-page");
        if (req.CodePage.empty()) return UsageError("--code-page needs a name such as GBK or UTF-8");
    }
    return std::nullopt;
}

// Reads the command line and the settings; returns the exit status of a usage error, or nothing.
std::optional<int> Prepare(const std::vector<std::string>& args, DocumentRun& run) {
    std::string error;
    auto parsed = ParseArgs(args, kOptions, error);
    if (!parsed) return UsageError(error);
    if (parsed->positional.size() != 1) return UsageError("expected exactly one MEDIA path");
    const std::string& media = parsed->positional[0];
    if (media.empty()) return UsageError("MEDIA must not be empty");

    LoadRequest& req = run.request;
    const OpenFiles files = DeriveCompanionNames(media);
    req.BaseName = files.BaseName;
    req.WsFileName = files.WsFileName;
    // The editor reads these from the user's settings file; --settings names another one.
    const std::filesystem::path iniPath = parsed->Has("--settings")
                                              ? std::filesystem::path(parsed->Value("--settings"))
                                              : SettingsFilePathFromEnvironment();
    const Settings settings = LoadSettings(IniFile(iniPath));
    int minTime = settings.MinTime;
    req.SavedSubCurr = settings.SubCurr;
    req.CodePage = settings.CodePage;
    if (auto status = ApplyOptions(*parsed, run, minTime)) return status;
    req.MinDuration = MinDuration(minTime);
    return std::nullopt;
}

void PrintSubs(const std::vector<TSub>& subs) {
    std::printf("\"subs\":[");
    for (size_t i = 0; i < subs.size(); ++i) {
        const TSub& s = subs[i];
        std::printf("%s{\"indexBegin\":%d,\"indexEnd\":%d,\"timeIn\":%d,\"timeOut\":%d,\"dialogue\":%s}",
                    i ? "," : "", s.IndexBegin, s.IndexEnd, s.TimeIn, s.TimeOut,
                    JsonString(s.Dialogue).c_str());
    }
    std::printf("]");
}

void PrintLayerLines(const Document& doc) {
    std::printf("\"layerLines\":[");
    if (doc.SubFormat != kSrt) {
        for (size_t i = 0; i < doc.LayerLines.size(); ++i) {
            const TOriginal& l = doc.LayerLines[i];
            std::printf(
                "%s{\"index\":%d,\"layer\":%d,\"timeIn\":%d,\"timeOut\":%d,\"doNotCare\":%s,"
                "\"dialogue\":%s,\"original\":%s}",
                i ? "," : "", l.index, l.Layer, l.TimeIn, l.TimeOut, JsonString(l.DoNotCare).c_str(),
                JsonString(l.Dialogue).c_str(), JsonString(l.Original).c_str());
        }
    }
    std::printf("]");
}

void PrintDocument(const Document& doc, const std::string& layerField) {
    std::printf("{\"subFormat\":%d,\"subFileName\":%s,\"utf8\":%s,\"editedLayer\":", doc.SubFormat,
                JsonString(doc.SubFileName).c_str(), doc.SubFileUtf8 ? "true" : "false");
    if (doc.SubFormat == kSrt) {
        std::printf("null");
    } else {
        std::printf("%d", doc.EditedLayer);
    }
    std::printf(",\"layerField\":%s,\"subCurr\":%d,", JsonString(layerField).c_str(), doc.SubCurr);
    PrintSubs(doc.Subs);
    std::printf(",");
    PrintLayerLines(doc);
    std::printf("}\n");
}

// Loads the subtitle file of the media; the exit status when it failed, else nothing.
std::optional<int> Load(DocumentRun& run, Document& doc, StderrDialogs& dialogs) {
    Timeline timeline;
    const LoadResult result = SubtitleLoad(run.request, doc, timeline, dialogs);
    if (!result.ok) return kExitFailed;
    if (result.LayerField) run.layerText = std::to_string(*result.LayerField);
    return std::nullopt;
}

}  // namespace

int CmdLoad(const std::vector<std::string>& args) {
    DocumentRun run;
    if (auto status = Prepare(args, run)) return *status;
    Document doc;
    StderrDialogs dialogs;
    if (auto status = Load(run, doc, dialogs)) return *status;
    PrintDocument(doc, run.layerText);
    return kExitOk;
}

int CmdSave(const std::vector<std::string>& args) {
    DocumentRun run;
    if (auto status = Prepare(args, run)) return *status;
    Document doc;
    StderrDialogs dialogs;
    if (auto status = Load(run, doc, dialogs)) return *status;
    // As when the editor closes the file: everything counts as changed.
    for (TSub& s : doc.Subs)
        s.Changed = true;
    doc.SubsDirty = true;
    SteadyClock clock;
    SubtitleWriter writer(doc, dialogs, clock);
    return writer.SubtitleSave() ? kExitOk : kExitFailed;
}

}  // namespace tle::cli
