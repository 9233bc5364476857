// tarvik-cli load and save: what the editor does to a media's subtitle file when it opens and
// closes it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/cli.h"
#include "cli/cli_document_options.h"
#include "cli/cli_redo.h"
#include "document/subtitle_reader.h"
#include "document/subtitle_writer.h"
#include "platform/steady_clock.h"

namespace tle::cli {
namespace {

struct DocumentRun {
    LoadRequest request;
    std::string media;
    std::string layerText = "0";  // the layer field as given
};

// Reads the command line and the settings; returns the exit status of a usage error, or nothing.
std::optional<int> Prepare(const std::vector<std::string>& args, DocumentRun& run) {
    std::string error;
    auto parsed = ParseArgs(args, DocumentOptionSpec(), error);
    if (!parsed) return UsageError(error);
    DocumentOptions options;
    if (auto status = ReadDocumentOptions(*parsed, 1, options)) return status;
    run.request = options.request;
    run.media = options.files.VideoFileName;
    run.layerText = options.layerText;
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
    const LoadResult result = SubtitleLoad(run.request, doc, dialogs);
    if (!result.ok) return kExitFailed;
    if (result.LayerField) run.layerText = std::to_string(*result.LayerField);
    return std::nullopt;
}

}  // namespace

int CmdLoad(const std::vector<std::string>& args) {
    DocumentRun run;
    if (auto status = Prepare(args, run)) return *status;
    // load only reads: a media that is not there is an error, and no new subtitle file is made.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(run.media, ec)) {
        std::fprintf(stderr, "tarvik-cli: %s: no such media file\n", run.media.c_str());
        return kExitFailed;
    }
    run.request.CreateNewFile = false;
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
    SteadyClock clock;
    SubtitleWriter writer(doc, dialogs, clock);
    return RedoWhileChangedMeanwhile(writer, doc, [&] {
        if (auto status = Load(run, doc, dialogs)) return *status;
        // As when the editor closes the file: everything counts as changed.
        for (TSub& s : doc.Subs)
            s.Changed = true;
        doc.SubsDirty = true;
        return writer.SubtitleSave() ? kExitOk : kExitFailed;
    });
}

}  // namespace tle::cli
