#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "document/subtitle_reader.h"
#include "support/fake_clock.h"
#include "support/fake_dialogs.h"
#include "support/test_paths.h"
#include "timing/timing_session.h"

namespace tle::test {

// Records what the engine asked the views to do.
struct FakeViews final : TimingViews {
    struct Repaint {
        int64_t begin, end, cursor;
        bool shown;
    };
    void RefreshWav(int64_t begin, int64_t end, int64_t cursor, bool show) override {
        repaints.push_back({begin, end, cursor, show});
    }
    void RefreshSubSit() override { ++captions; }
    void RefreshEdge() override { ++edges; }
    void Redraw(bool full) override { ++(full ? fullRedraws : timeRedraws); }
    void ToleranceChanged() override { ++tolerances; }

    std::vector<Repaint> repaints;
    int captions = 0, edges = 0, fullRedraws = 0, timeRedraws = 0, tolerances = 0;
};

// Counts writes and reloads without touching files.
struct FakeFiles final : SubtitleFiles {
    bool Save() override {
        ++saves;
        return saveOk;
    }
    bool Rewrite() override {
        ++rewrites;
        return saveOk;
    }
    bool Load(int layer) override {
        loads.push_back(layer);
        return true;
    }
    int saves = 0;
    int rewrites = 0;
    bool saveOk = true;
    std::vector<int> loads;
};

// What a timing session reports to, recorded.
struct SessionOutside {
    FakeViews views;
    FakeDialogs dialogs;
    FakeClock clock;
    int64_t magnetCount = 0;
};

// A whole timing session, the one the editor holds, with what it reports to recorded (or reported
// to SHOWN, as the editor's views); with FAKEFILES its writes and reloads are only counted.
struct SessionRig : SessionOutside {
    explicit SessionRig(bool fakeFiles, TimingViews* shown = nullptr)
        : session(dialogs, clock, shown != nullptr ? *shown : views, magnetCount,
                  fakeFiles ? &files : nullptr) {}

    FakeFiles files;
    TimingSession session;
    Document& doc = session.Doc;
    Timeline& timeline = session.Timeline;
    Magnets& magnets = session.Magnets;
    TimingSettings& settings = session.Settings;
    TimingPlace& place = session.Place;
    TimingEngine& engine = session.Engine;
};

// A session over an in-memory document of MEDIA points with magnets off.
struct TimingRig : SessionRig {
    explicit TimingRig(int mediaPoints = 10000, TimingViews* shown = nullptr)
        : SessionRig(/*fakeFiles=*/true, shown) {
        timeline.WavSelect.resize(static_cast<size_t>(mediaPoints) + 1000);
        magnets.In.assign(static_cast<size_t>(mediaPoints) + 500, 0);
        magnets.Out.assign(static_cast<size_t>(mediaPoints) + 500, 0);
        place.Media.MediaLength = mediaPoints;
        place.Media.MediaSeconds = mediaPoints / 100;
        settings.UseMagnet = false;
        doc.SubFormat = kSrt;
    }

    // Replaces the subtitles by SPANS (texts "s0", "s1", ...) and rebuilds the map.
    void SetSubs(const std::vector<std::pair<Centis, Centis>>& spans) {
        doc.Subs.clear();
        for (const auto& [in, out] : spans) {
            TSub s;
            s.TimeIn = in;
            s.TimeOut = out;
            s.Dialogue = "s" + std::to_string(doc.Subs.size());
            doc.Subs.push_back(s);
        }
        FillWavSelect(timeline.WavSelect, doc.Subs);
    }

    std::vector<std::pair<Centis, Centis>> Spans() const {
        std::vector<std::pair<Centis, Centis>> out;
        for (const TSub& s : doc.Subs)
            out.emplace_back(s.TimeIn, s.TimeOut);
        return out;
    }

    // True when the map is what a full rebuild would make of the subtitles now.
    bool MapIsFresh() const {
        std::vector<TWavSelect> fresh(timeline.WavSelect.size());
        FillWavSelect(fresh, doc.Subs);
        return fresh == timeline.WavSelect;
    }
};

// A session over the subtitle file film + EXT of MEDIA points in a fresh folder, read as the editor
// reads it and written by the real writer; magnets off.
struct FileTimingRig : SessionRig {
    FileTimingRig(const std::string& ext, const std::string& bytes, int mediaPoints,
                  const std::string& codePage, int layer, int minTimePosition = 0)
        : SessionRig(/*fakeFiles=*/false) {
        WriteBytes(dir.File("film" + ext), bytes);
        WriteBytes(dir.File("film.ws"), std::string(static_cast<size_t>(mediaPoints) * 2, '\0'));
        settings.MinTimePosition = minTimePosition;
        settings.UseMagnet = false;
        settings.EditLayer = layer;
        request.BaseName = dir.File("film");
        request.WsFileName = dir.File("film.ws");
        request.MinDuration = settings.MinDuration();
        request.CodePage = codePage;
        request.Layer = layer;
        place.Media.MediaLength = mediaPoints;
        place.Media.MediaSeconds = mediaPoints / 100;
        session.Files.SetRequest(request);
        loaded = LoadSubtitles(request, doc, timeline, dialogs).ok;
    }

    TempDir dir;
    LoadRequest request;
    SubtitleWriter& writer = session.Writer;
    bool loaded = false;
};

}  // namespace tle::test
