#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/fake_dialogs.h"
#include "timing/timing_engine.h"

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
    bool Load(int layer) override {
        loads.push_back(layer);
        return true;
    }
    int saves = 0;
    bool saveOk = true;
    std::vector<int> loads;
};

// A whole timing engine over an in-memory document of MEDIA points with magnets off.
struct TimingRig {
    explicit TimingRig(int mediaPoints = 10000) {
        timeline.WavSelect.resize(static_cast<size_t>(mediaPoints) + 1000);
        magnets.In.assign(static_cast<size_t>(mediaPoints) + 500, 0);
        magnets.Out.assign(static_cast<size_t>(mediaPoints) + 500, 0);
        place.MediaLength = mediaPoints;
        place.MediaSeconds = mediaPoints / 100;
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

    Document doc;
    Timeline timeline;
    Magnets magnets;
    TimingSettings settings;
    TimingPlace place;
    FakeViews views;
    FakeFiles files;
    FakeDialogs dialogs;
    int64_t magnetCount = 0;
    TimingEngine engine{doc, timeline, magnets, settings, place, views, files, dialogs, magnetCount};
};

}  // namespace tle::test
