// The subtitle reader on any bytes, in the format TLE_FUZZ_EXT names; and whatever a save of what it
// read writes opens again as the same document.
#include <cstdio>
#include <string>

#include "document/subtitle_reader.h"
#include "document/subtitle_writer.h"
#include "fuzz_support.h"

namespace {

using namespace tle;

// Answers yes to every question and counts what would be shown, so that loading runs without a
// user and CheckSameDocument can demand zero messages from the second load.
class QuietDialogs final : public UserDialogs {
public:
    void ShowError(const std::string&) override { ++errors; }
    void ShowMessage(const std::string&) override { ++messages; }
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
    int errors = 0;
    int messages = 0;
};

void WriteFile(const std::string& path, const void* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// Strips each \N from the end, so that "Hi\N\N" and "Hi" compare equal while "a\Nb" keeps its
// inner break.
std::string WithoutTrailingBreaks(std::string text) {
    while (text.ends_with("\\N"))
        text.resize(text.size() - 2);
    return text;
}

void CheckSameDocument(const Document& first, const Document& again, const QuietDialogs& dialogs) {
    fuzz::Require(dialogs.messages == 0, "a file we wrote holds no stray text");
    // Outside SRT only the line counts are compared; for SRT the subtitle count and each text are
    // checked. Timings are compared in neither case.
    if (first.SubFormat != kSrt) {
        fuzz::Require(again.LayerLines.size() == first.LayerLines.size(), "the layer keeps its lines");
        fuzz::Require(again.FileLines.size() == first.FileLines.size(), "the file keeps its lines");
        return;
    }
    // The counts must match first, because the loop indexes both lists by the size of the first.
    fuzz::Require(again.Subs.size() == first.Subs.size(), "a written SRT keeps its subtitles");
    for (size_t i = 0; i < first.Subs.size(); ++i) {
        fuzz::Require(
            WithoutTrailingBreaks(again.Subs[i].Dialogue) == WithoutTrailingBreaks(first.Subs[i].Dialogue),
            "a written SRT keeps its texts");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string base = fuzz::WorkFolder() + "/film";
    const std::string file = base + TLE_FUZZ_EXT;
    WriteFile(file, data, size);
    LoadRequest request;
    request.BaseName = base;
    request.WsFileName = base + ".ws";
    request.CodePage = fuzz::CodePageFor(size);
    // The length picks layer 0..2 in steps of eight while CodePageFor uses the remainder by eight,
    // so the two vary independently: 20 bytes give layer 2 and BIG5.
    request.Layer = static_cast<int>(size / 8 % 3);
    request.Reload = true;  // no copies of the file as opened
    Document doc;
    QuietDialogs dialogs;
    if (!SubtitleLoad(request, doc, dialogs).ok) return 0;

    CarryTimingBack(doc);
    std::string error;
    const auto bytes = EncodeSubtitleFile(SubtitleText(doc), WriteEncoding(doc), doc.CodePage, file, error);
    if (!bytes) return 0;  // refused before anything is written: sound
    WriteFile(file, bytes->data(), bytes->size());
    // Asks for the layer the first document holds as edited, so that LayerLines of both loads
    // describe the same one.
    request.Layer = doc.EditedLayer;
    Document again;
    QuietDialogs dialogsAgain;
    fuzz::Require(SubtitleLoad(request, again, dialogsAgain).ok, "a file we wrote opens again");
    CheckSameDocument(doc, again, dialogsAgain);
    return 0;
}
