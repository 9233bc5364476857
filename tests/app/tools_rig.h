#pragma once

#include <string>
#include <vector>

#include "app/text_tool_actions.h"
#include "app/tools_window_actions.h"
#include "document/document_fixture.h"
#include "document/subtitle_writer.h"
#include "support/fake_clock.h"
#include "timing/document_files.h"
#include "timing/timing_rig.h"

namespace tle::test {

// Finds no program and starts none.
struct NoFfmpeg final : ProcessRunner {
    std::string FindProgram(const std::string&) const override { return ""; }
    std::unique_ptr<RunningProcess> Start(const std::string&, const std::vector<std::string>&) override {
        return nullptr;
    }
};

// The open document of a media "film" in a fresh folder, read from and written to real files, with
// the timing engine, the views and the text tools the tool window acts through.
struct ToolsRig : DocumentFixture {
    explicit ToolsRig(int mediaPoints = 60000) {
        place.Media.MediaLength = mediaPoints;
        place.Media.MediaSeconds = mediaPoints / 100;
        settings.UseMagnet = false;
        magnets.In.assign(static_cast<size_t>(mediaPoints) + 500, 0);
        magnets.Out.assign(static_cast<size_t>(mediaPoints) + 500, 0);
        request.CodePage = "UTF-8";
        WriteBytes(base + ".ws", std::string(static_cast<size_t>(mediaPoints) * 2, '\0'));
    }

    // Writes film + EXT and reads it as opening the media does.
    bool Open(const std::string& ext, const std::vector<std::string>& lines, bool bom = false) {
        WriteLines(ext, lines, bom);
        return Reopen();
    }
    bool Reopen() {
        files.SetRequest(request);
        const bool ok = Load().ok;
        history.Reset();  // as entering editing does
        return ok;
    }

    FakeClock clock;
    Magnets magnets;
    TimingSettings settings;
    TimingPlace place;
    FakeViews views;
    int64_t magnetCount = 0;
    SubtitleWriter writer{doc, dialogs, clock};
    DocumentFiles files{doc, timeline, writer, dialogs, request};
    TimingEngine engine{doc, timeline, magnets, settings, place, files, dialogs, magnetCount};
    TextTools tools{doc, files, dialogs};
    EditHistory history{doc, timeline, place, engine, files};
    NoFfmpeg runner;
    ToolsWindowActions actions{{doc, timeline, engine, views, files, dialogs, history, settings, runner}};

    // The media as the tool window sees it while editing.
    ToolsMedia Media() const {
        ToolsMedia m;
        m.VideoFileName = base + ".mkv";
        m.BaseName = base;
        m.WsFileName = base + ".ws";
        m.AiFileName = base + ".ai";
        m.FilesReady = true;
        m.AppState = 5;
        m.MediaSeconds = place.Media.MediaSeconds;
        return m;
    }
};

// "N\r\nIN --> OUT\r\nTEXT\r\n\r\n" for each text, a subtitle every three seconds.
inline std::vector<std::string> SrtLines(const std::vector<std::string>& texts) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < texts.size(); ++i) {
        const int s = 1 + 3 * static_cast<int>(i);
        const auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
        lines.push_back(std::to_string(i + 1));
        lines.push_back("00:" + two(s / 60) + ":" + two(s % 60) + ",000 --> 00:" + two((s + 2) / 60) + ":" +
                        two((s + 2) % 60) + ",000");
        std::string text = texts[i];
        for (size_t b; (b = text.find("\\N")) != std::string::npos;)
            text.replace(b, 2, "\n");
        for (size_t from = 0;;) {
            const size_t nl = text.find('\n', from);
            lines.push_back(text.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
            if (nl == std::string::npos) break;
            from = nl + 1;
        }
        lines.emplace_back();
    }
    return lines;
}

}  // namespace tle::test
