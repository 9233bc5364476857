#pragma once

#include <string>
#include <vector>

#include "document/subtitle_reader.h"
#include "support/fake_dialogs.h"
#include "support/test_paths.h"
#include "timing/document_files.h"

namespace tle::test {

// A media "film" in a fresh folder, with helpers to write its subtitle files and load them.
class DocumentFixture {
public:
    TempDir dir;
    std::string base = dir.File("film");
    Document doc;
    Timeline timeline;
    FakeDialogs dialogs;
    LoadRequest request = [this] {
        LoadRequest r;
        r.BaseName = base;
        r.WsFileName = base + ".ws";
        return r;
    }();

    // As a media's open reads it: the document, then its timeline index.
    LoadResult Load() { return LoadSubtitles(request, doc, timeline, dialogs); }

    // Writes LINES joined by CR LF (UTF-8 bytes as given) to film + EXT.
    void WriteLines(const std::string& ext, const std::vector<std::string>& lines, bool bom = false) {
        std::string bytes = bom ? "\xEF\xBB\xBF" : "";
        for (const std::string& l : lines)
            bytes += l + "\r\n";
        WriteBytes(base + ext, bytes);
    }
};

// The top of an ASS file up to the events' Format line.
inline std::vector<std::string> AssTop() {
    return {
        "[Script Info]",
        "ScriptType: v4.00+",
        "",
        "[V4+ Styles]",
        "Style: "
        "Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,10,10,1",
        "",
        "[Events]",
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text"};
}

inline std::vector<std::string> Ass(std::vector<std::string> events) {
    std::vector<std::string> lines = AssTop();
    lines.insert(lines.end(), events.begin(), events.end());
    return lines;
}

// "Dialogue: L,IN,OUT,Default,,0000,0000,0000,,TEXT"
inline std::string Dlg(int layer, const std::string& in, const std::string& out, const std::string& text) {
    return "Dialogue: " + std::to_string(layer) + "," + in + "," + out + ",Default,,0000,0000,0000,," + text;
}

}  // namespace tle::test
