// tarvik-cli export-txt, reload-txt, split-bilingual and convert: the text tools of the tool window,
// run on the subtitle file beside MEDIA and writing the files the buttons write.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/text_tool_actions.h"
#include "cli/cli.h"
#include "cli/cli_document_options.h"
#include "cli/cli_redo.h"
#include "document/exclusive_write.h"
#include "document/subtitle_reader.h"
#include "document/subtitle_writer.h"
#include "document/text_tools.h"
#include "platform/steady_clock.h"
#include "timing/document_files.h"

namespace tle::cli {
namespace {

// The open document as the editor holds it while editing.
struct TextToolRun {
    ParsedArgs args;
    DocumentOptions options;
    Document doc;
    Timeline timeline;
    StderrDialogs dialogs;
    SteadyClock clock;
    // writer, files and tools are built from the members above them, and members are initialised
    // in the order they are declared. Moving doc, timeline, dialogs or clock below this line would
    // hand over objects that are not constructed yet.
    SubtitleWriter writer{doc, dialogs, clock};
    // The empty LoadRequest only fills the place: the command line has not been parsed when the
    // struct is built, and Load sets the real request.
    DocumentFiles files{doc, timeline, writer, dialogs, LoadRequest{}};
    TextTools tools{doc, files, dialogs};
    int layer = 0;  // the layer field after the load
};

// Fills RUN from the command line. A value returned is the exit status the command must end with;
// nothing means it can go on. EXTRA holds the options that only this command takes, with their
// argument counts.
std::optional<int> Parse(TextToolRun& run, const std::vector<std::string>& args,
                         std::map<std::string, int> extra, size_t positionals) {
    std::string error;
    auto parsed = ParseArgs(args, DocumentOptionSpec(std::move(extra)), error);
    if (!parsed) return UsageError(error);
    run.args = std::move(*parsed);
    if (auto status = ReadDocumentOptions(run.args, positionals, run.options)) return status;
    // Done after ReadDocumentOptions has filled the settings, so a position given here replaces
    // the one found there.
    if (run.args.Has("--rhythm")) {
        auto v = ParseInteger(run.args.Value("--rhythm"));
        if (!v || *v < 0 || *v > 4) return UsageError("--rhythm takes a slider position 0 to 4");
        run.options.settings.Rhythm = static_cast<int>(*v);
    }
    return std::nullopt;
}

// Reads the subtitle file as the editor does when editing starts; false when it failed (told).
bool Load(TextToolRun& run) {
    run.files.SetRequest(run.options.request);
    const LoadResult result = LoadSubtitles(run.options.request, run.doc, run.timeline, run.dialogs);
    // A layer field reported by the load wins over the layer asked for.
    run.layer = result.LayerField.value_or(run.options.request.Layer);
    return result.ok;
}

// A target that exists is refused before anything is read, so the refusal has no side effects.
bool Refused(TextToolRun& run, const std::string& target) {
    if (::access(target.c_str(), F_OK) != 0) return false;
    run.dialogs.ShowError(TargetExistsMessage(target));
    return true;
}

// The paths go to stdout whatever the status is, so files written before a tool stopped are still
// named.
int Finish(const TextToolResult& result) {
    for (const std::string& path : result.Written)
        std::printf("%s\n", path.c_str());
    return result.Status == ToolStatus::kDone ? kExitOk : kExitFailed;
}

}  // namespace

int CmdExportTxt(const std::vector<std::string>& args) {
    TextToolRun run;
    if (auto status = Parse(run, args, {}, 1)) return *status;
    const std::string& base = run.options.files.BaseName;
    if (Refused(run, TxtFileName(base)) || !Load(run)) return kExitFailed;
    return Finish(run.tools.ButtonSaveAsTxtClick(base));
}

// Both targets are tested before the load, so one existing file is enough to stop the command with
// neither half written.
int CmdSplitBilingual(const std::vector<std::string>& args) {
    TextToolRun run;
    if (auto status = Parse(run, args, {}, 1)) return *status;
    const std::string& base = run.options.files.BaseName;
    if (Refused(run, ChsFileName(base)) || Refused(run, EngFileName(base)) || !Load(run)) return kExitFailed;
    return Finish(run.tools.ButtonSave2LClick(base));
}

int CmdReloadTxt(const std::vector<std::string>& args) {
    TextToolRun run;
    if (auto status = Parse(run, args, {{"--rhythm", 1}}, 2)) return *status;
    const std::string& txt = run.args.positional[1];
    if (txt.empty()) return UsageError("TXT must not be empty");
    if (::access(txt.c_str(), F_OK) != 0) {
        run.dialogs.ShowError("　　" + txt + " 不存在，请重新选择。");
        return kExitFailed;
    }
    // Load is inside the callback, so a repeated call starts from the file as it then is, not from
    // a document the tool has already changed.
    return RedoWhileChangedMeanwhile(run.writer, run.doc, [&] {
        if (!Load(run)) return kExitFailed;
        return Finish(run.tools.ButtonReLoadTxtClick(txt, run.options.settings.Rhythm, run.layer));
    });
}

int CmdConvert(const std::vector<std::string>& args) {
    TextToolRun run;
    if (auto status = Parse(run, args, {}, 1)) return *status;
    // A reference, not a copy: a picture size that TakeFilmsPictureSize puts into run.options is
    // seen through it below.
    const LoadRequest& req = run.options.request;
    return RedoWhileChangedMeanwhile(run.writer, run.doc, [&] {
        if (!Load(run)) return kExitFailed;
        // Has to follow Load, because SubFormat starts as kAss and tells nothing about the file
        // before that.
        if (run.doc.SubFormat == kSrt) TakeFilmsPictureSize(run.options);
        return Finish(
            run.tools.ButtonSaveAsClick(run.options.files.BaseName, req.PlayResX, req.PlayResY, run.layer));
    });
}

}  // namespace tle::cli
