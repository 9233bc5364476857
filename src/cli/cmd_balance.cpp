// tarvik-cli balance: the comma and period keys of the editor, moving one character between the
// subtitle in focus and the one before it, written to the file beside MEDIA as the autosave writes.
#include <cstdio>
#include <string>

#include "cli/cli.h"
#include "cli/cli_document_options.h"
#include "cli/cli_redo.h"
#include "document/subtitle_reader.h"
#include "document/subtitle_writer.h"
#include "document/text_balance.h"
#include "platform/steady_clock.h"

namespace tle::cli {
namespace {

void PrintTexts(const Document& doc, int cursor, bool changed) {
    std::printf("{\"changed\":%s", changed ? "true" : "false");
    if (changed) {
        std::printf(",\"previous\":%s,\"current\":%s",
                    JsonString(doc.Subs[static_cast<size_t>(cursor - 1)].Dialogue).c_str(),
                    JsonString(doc.Subs[static_cast<size_t>(cursor)].Dialogue).c_str());
    }
    std::printf("}\n");
}

}  // namespace

int CmdBalance(const std::vector<std::string>& args) {
    std::string error;
    auto parsed = ParseArgs(args, DocumentOptionSpec(), error);
    if (!parsed) return UsageError(error);
    if (parsed->positional.size() != 3) return UsageError("expected MEDIA, put or get, and CURSOR");
    const std::string op = parsed->positional[1];
    if (op != "put" && op != "get") return UsageError("the second value is put or get");
    const auto cursor = ParseInteger(parsed->positional[2]);
    if (!cursor || *cursor < -1 || *cursor > 1'000'000'000)
        return UsageError("CURSOR takes a subtitle index from 0");
    parsed->positional.resize(1);
    DocumentOptions options;
    if (auto status = ReadDocumentOptions(*parsed, 1, options)) return *status;

    Document doc;
    StderrDialogs dialogs;
    SteadyClock clock;
    SubtitleWriter writer(doc, dialogs, clock);
    const int c = static_cast<int>(*cursor);
    bool changed = false;
    const int status = RedoWhileChangedMeanwhile(writer, doc, [&] {
        if (!SubtitleLoad(options.request, doc, dialogs).ok) return kExitFailed;
        changed = op == "put" ? Put1(doc, c) : Get1(doc, c);
        // As the autosave tick: the file is written only when something changed.
        if (doc.SubsDirty && !writer.SubtitleSave()) return kExitFailed;
        return kExitOk;
    });
    if (status != kExitOk) return status;
    PrintTexts(doc, c, changed);
    return kExitOk;
}

}  // namespace tle::cli
