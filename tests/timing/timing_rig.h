#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "document/subtitle_reader.h"
#include "playback/timing_views.h"
#include "playback/wave_panel_place.h"
#include "support/fake_clock.h"
#include "support/fake_dialogs.h"
#include "support/test_paths.h"
#include "timing/edit_history.h"
#include "timing/timing_session.h"

namespace tle::test {

// Records what the engine asked the views to do.
struct FakeViews final : TimingViews {
    struct Repaint {
        int64_t begin, end, cursor;
        bool shown;
    };
    void RefreshWav(int64_t begin, int64_t end) override {
        repaints.push_back({begin, end, panel != nullptr ? int64_t{panel->LastCursorPoint} : 0, true});
    }
    void RefreshSubSit() override { ++captions; }
    void RefreshEdge() override { ++edges; }
    void Redraw(bool full) override { ++(full ? fullRedraws : timeRedraws); }
    void ToleranceChanged() override { ++tolerances; }

    const WavePanelPlace* panel = nullptr;  // where the waveform's cursor was drawn
    std::vector<Repaint> repaints;
    int captions = 0, edges = 0, fullRedraws = 0, timeRedraws = 0, tolerances = 0;
};

// The timing engine as the tests drive it, with the window's geometry in PANEL as the window keeps
// it: the pointer's place is told to the engine before each edit, the engine is handed points made
// from the panel's pixels, and what each edit changed goes straight to VIEWS.
class ShownEngine {
public:
    ShownEngine(TimingSession& session, TimingViews& views, WavePanelPlace& panel)
        : m_session(session), m_engine(session.Engine), m_views(views), m_panel(panel) {}
    operator TimingEngine&() { return m_engine; }
    TimingEngine& Engine() { return m_engine; }
    MagnetSearch& Search() { return m_engine.Search(); }
    TimingChange TakeChange() { return m_engine.TakeChange(); }

#define TLE_SHOWN(Name)                                                                         \
    template <typename... A>                                                                    \
    decltype(auto) Name(A&&... a) {                                                             \
        return Shown([&]() -> decltype(auto) { return m_engine.Name(std::forward<A>(a)...); }); \
    }
    TLE_SHOWN(CreatSelAndInd)
    TLE_SHOWN(InitializeSubCurr)
    TLE_SHOWN(RefSubAround)
    TLE_SHOWN(ClampToMediaEnd)
    TLE_SHOWN(Move)
    TLE_SHOWN(DelSub)
    TLE_SHOWN(Joint)
    TLE_SHOWN(Shear)
    TLE_SHOWN(MoveBehind)
    TLE_SHOWN(MoveElastic)
    TLE_SHOWN(MoveToHere)
    TLE_SHOWN(AlignToMagnets)
    TLE_SHOWN(ShiftLater)
    TLE_SHOWN(ShiftEarlier)
    TLE_SHOWN(Scale)
    TLE_SHOWN(ToleranceCreat)
    TLE_SHOWN(FixProblems)
#undef TLE_SHOWN

private:
    template <typename F>
    decltype(auto) Shown(F run) {
        m_session.Place.PointerBelowPicture = m_panel.PointerBelowPicture();
        if constexpr (std::is_void_v<decltype(run())>) {
            run();
            Show();
        } else {
            auto result = run();
            Show();
            return result;
        }
    }
    void Show() {
        const TimingChange change = m_engine.TakeChange();
        m_panel.GrabInX += change.GrabShift;
        ShowTimingChange(m_views, change);
    }

public:
    void FindCursorSubInWav() {
        Shown([&] { m_engine.FindCursorSubInWav(WaveWindowOf(m_panel)); });
    }
    CaptionLabels RefreshSubSit() const {
        return LayOutCaptions(m_session.Doc.Subs, CaptionViewOf(m_panel, m_session.Settings,
                                                                m_session.Timeline, m_session.Place));
    }
    // FROMWAVEPANEL: POINT is the pointer's x on the wave panel, as a click there cuts.
    void CutInAt(int64_t point, bool fromWavePanel = false) {
        Shown([&] { m_engine.CutInAt(fromWavePanel ? m_panel.ViewBeginPoint / 2 + point + 2 : point); });
    }
    void CutOutAt(int64_t point, bool fromWavePanel = false) {
        Shown([&] { m_engine.CutOutAt(fromWavePanel ? m_panel.ViewBeginPoint / 2 + point + 2 : point); });
    }

private:
    TimingSession& m_session;
    TimingEngine& m_engine;
    TimingViews& m_views;
    WavePanelPlace& m_panel;
};

// Undo and redo as the tests drive them: what they changed goes straight to VIEWS.
class ShownHistory {
public:
    template <typename... A>
    ShownHistory(TimingEngine& engine, TimingViews& views, A&&... history)
        : m_history(std::forward<A>(history)...), m_engine(engine), m_views(views) {}
    operator EditHistory&() { return m_history; }
    void Reset() { m_history.Reset(); }
    bool Record(const EditMark& mark = {}) { return m_history.Record(mark); }
    bool Undo() { return Shown(m_history.Undo()); }
    bool Redo() { return Shown(m_history.Redo()); }
    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }
    const DocumentHistory& History() const { return m_history.History(); }

private:
    bool Shown(bool done) {
        ShowTimingChange(m_views, m_engine.TakeChange());
        return done;
    }
    EditHistory m_history;
    TimingEngine& m_engine;
    TimingViews& m_views;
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
        : session(dialogs, clock, magnetCount, fakeFiles ? &files : nullptr),
          engine(session, shown != nullptr ? *shown : views, panel) {
        views.panel = &panel;
    }

    FakeFiles files;
    TimingSession session;
    Document& doc = session.Doc;
    Timeline& timeline = session.Timeline;
    Magnets& magnets = session.Magnets;
    TimingSettings& settings = session.Settings;
    TimingPlace& place = session.Place;
    WavePanelPlace panel;  // the window's geometry, as the window keeps it
    ShownEngine engine;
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
