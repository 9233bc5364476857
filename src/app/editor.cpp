#include "app/editor.h"

#include "files/settings.h"

namespace tle {

// What the timing engine's edits change on screen, and what the display tick asks of the engine.
class Editor::EngineViews final : public TimingViews, public WaveFocus {
public:
    explicit EngineViews(Editor& editor) : m_editor(editor) {}

    // Every edit tells some of these: the list of every line compares its rows at the next tick.
    void RefreshWav(int64_t begin, int64_t end) override {
        m_editor.m_lines.MarkChanged();
        m_editor.m_wave.Display.RefreshWav(begin, m_editor.m_panel.LastCursorPoint, end, true);
        const int64_t first = m_editor.m_panel.ViewBeginPoint;
        m_editor.m_ports.Ticks.RepaintWave(static_cast<int>((begin - first) / 2),
                                           static_cast<int>((end - first) / 2));
    }
    void RefreshSubSit() override {
        m_editor.m_lines.MarkChanged();
        m_editor.m_wave.ShowCaptions();
    }
    void RefreshEdge() override {
        m_editor.m_lines.MarkChanged();
        m_editor.m_control.RefreshEdge();
    }
    void Redraw(bool fullRepaint) override {
        m_editor.m_lines.MarkChanged();
        m_editor.m_wave.View.LastShownPos = -100;
        if (fullRepaint) m_editor.m_wave.View.FullRepaint = true;
    }
    void ToleranceChanged() override {
        m_editor.m_lines.MarkChanged();
        m_editor.PlaceTolerances();
        m_editor.PaintBoxTolerPaint();
    }

    void FindCursorSubInWav() override {
        m_editor.m_session.Engine.FindCursorSubInWav(WaveWindowOf(m_editor.m_panel));
    }
    void RefSubAround(int sub) override {
        m_editor.m_session.Engine.RefSubAround(sub);
        m_editor.ShowEdits();
    }

private:
    Editor& m_editor;
};

Editor::Editor(EditorPorts ports)
    : m_ports(ports),
      m_engineViews(std::make_unique<EngineViews>(*this)),
      m_session(ports.Dialogs, ports.Time, m_stats.MagnetCount),
      m_lines(m_session.Doc, m_session.Timeline),
      m_wave(m_session, m_panel, m_analysis.WaveSummary, *m_engineViews, ports.Ticks, m_view, m_shownView),
      m_control(m_playback, m_session.Place, m_session.Doc, m_session.Timeline, m_session.Place.Media,
                m_settings, {ports.Sound, ports.Player, ports.Time}),
      m_history(m_session.Doc, m_session.Timeline, m_session.Place, m_session.Engine, m_session.Files),
      m_toolActions(ToolsContext{m_session.Doc, m_session.Timeline, m_session.Engine, *m_engineViews,
                                 m_session.Files, ports.Dialogs, m_history, m_session.Settings,
                                 ports.Runner}),
      m_tips(m_tipsBar, ports.Time, ports.Dialogs),
      m_input(InputTargets{m_session.Engine, m_session.Doc, m_session.Timeline, m_session.Place, m_panel,
                           m_session.Settings, m_settings, *m_engineViews, m_control, m_playback,
                           m_session.Place.Media, m_wave.View, m_history, m_stats}) {
    m_view.Caption = std::string(HomeCaption);
    // Every write of the subtitle file measures the timings against the magnets again, and checks
    // every line again.
    m_session.Writer.SetAfterSave([this] {
        m_session.Engine.ToleranceCreat();
        RunQualityCheck();
    });
    m_session.Writer.SetLoadOtherVersion([this] { LoadOtherVersion(); });
}

Editor::~Editor() = default;

// What the timing engine's edits changed, shown: the views are told by the editor, never by the
// engine.
void Editor::ShowEdits() {
    if (!m_session.Engine.Changed()) return;
    const TimingChange change = m_session.Engine.TakeChange();
    m_panel.GrabInX += change.GrabShift;
    ShowTimingChange(*m_engineViews, change);
}

void Editor::FormCreate() {
    UseSettings(m_ports.Store.Load());
    const WorkTotals totals = m_ports.Store.ReadWorkTotals();
    // Counting goes on from the stored totals, in the same order in which FormDestroy writes them
    // back.
    m_stats = {totals[0], totals[1], totals[2], totals[3], totals[4]};
    m_tips.Start();
    ShowTips();
    FileHistoryRefresh("");
    Apply();
}

// The state view is told only what changed; a close that waited for the set-up goes ahead as soon
// as the set-up is over.
void Editor::Apply() {
    ShowEdits();
    if (m_view != m_shownView || m_timers != m_shownTimers || m_appState != m_shownState) {
        m_shownView = m_view;
        if (m_timers != m_shownTimers) m_schedule.Apply(m_timers, m_ports.Time.NowMs());
        m_shownTimers = m_timers;
        m_shownState = m_appState;
        m_ports.Host.ApplyState(m_view, m_timers);
    }
    CloseWhenIdle();
}

void Editor::CloseWhenIdle() {
    if (!m_closeRequested || Busy()) return;
    // Cleared before posting, so that further Apply calls do not post a second close. The lambda
    // captures the host, not this editor.
    m_closeRequested = false;
    m_ports.Host.Post([&host = m_ports.Host] { host.Close(); });
}

void Editor::TransForm1State(int state) {
    switch (state) {
        case 1:
            if (m_appState >= 4 && (WaveDragging() || BackgroundDown())) return;
            m_stateAfterSetUp = 0;
            StopShotSearch();
            if (m_appState >= 4) {
                LeaveEditing();
            } else {
                ShowHomeScreen();
            }
            m_appState = 1;
            m_view.AcceptDrops = true;
            FileHistoryRefresh("");
            Apply();
            PaintBoxTolerPaint();
            return;
        case 5:
            if (m_appState < 4) EnterEditing();
            return;
        case 6:
        case 7:
            // Only an open file has bars to hide; at home the request would leave an editing state
            // without a file.
            if (m_appState >= 5) HideBars(state);
            return;
        default:
            return;
    }
}

void Editor::ShowHomeScreen() {
    m_view.Caption = std::string(HomeCaption);
    m_view.VideoWind = m_view.LabelStrPrev = m_view.LabelStr = m_view.LabelStrNext = false;
    m_view.PanelWav = m_view.ProgressBar1 = m_view.PanelPlayPost = false;
    m_view.PanelTips = m_view.PanelMainState = true;
}

void Editor::LeaveEditing() {
    EndSetUpSteps();
    m_timers.Timer2GetMouseXY.Enabled = false;
    m_timers.Timer4ShowWav.Enabled = false;
    m_timers.Timer4SaveFile.Enabled = false;
    m_timers.Timer4VideoSeek.Enabled = false;
    m_view.LabelStrPrev = m_view.LabelStr = m_view.LabelStrNext = false;
    m_view.PanelPlayPost = m_view.PanelMainState = false;
    m_view.ImageWavL = m_view.ImageWavR = m_view.PanelWav = false;
    m_view.LabelLoadAudio = false;
    m_view.LabelBigTime = "0:00:00.0";
    ShowDictationFor(-1);
    m_view.ButtonSkipR = m_view.ButtonSkipB = m_view.ButtonAutoAdjBegin = m_view.ButtonAutoTime = false;
    m_view.LineListShown = false;
    m_view.ButtonFixTiming = false;
    m_view.MemoUnfixed.clear();
    if (m_appState > 4) {
        m_ports.Player.Close();
        m_playerOpen = false;
        m_view.VideoWind = m_view.ImageScrL = m_view.ImageScrR = false;
        StoreSubCurr();
        SaveAllAsChanged();
        m_history.Reset();  // undo never crosses a file close
        ReleaseSound();
    }
    m_view.Caption = std::string(HomeCaption);
    m_input.Window().BackgroundDown = false;
    m_input.Wave().WaveDragging = false;
    Doc().SubsAtGrab.clear();
    m_files.FilesReady = false;
    Timeline().Tolerances.clear();
    m_view.PanelTips = m_view.PanelMainState = true;
    m_view.PaintBoxTolerHint = false;
    m_view.ImageBackgroundHint = true;
    m_progressDrag = 0;
    m_chart.HideHint();
}

// Leaving and closing write the whole document once more; edits that cannot be written there are
// offered a place elsewhere before they go. The mark for other editors goes with the file.
void Editor::SaveAllAsChanged() {
    const bool edited = Doc().SubsDirty;
    for (auto& sub : Doc().Subs)
        sub.Changed = true;
    Doc().SubsDirty = true;
    m_leaving = true;
    const bool written = !Doc().ReadOnly && m_session.Writer.SubtitleSave();
    // (A choice of another program's version has kept these edits beside the file already.)
    if (!written && edited && Doc().SubsDirty) OfferSaveElsewhere();
    m_leaving = false;
    m_mark.Release();
}

// The user chose the version another program wrote (this program's is kept beside it): the file is
// read again and everything shown follows it. Undo never reaches back into the version left.
void Editor::LoadOtherVersion() {
    if (m_appState < 5 || m_leaving) return;
    m_session.Files.Load(m_session.Settings.EditLayer);
    const LoadResult& load = m_session.Files.LastLoad();
    ShowLoadedLayer(load);
    if (!load.ok) m_files.FilesReady = false;
    m_history.Reset();
    m_session.Engine.ClampToMediaEnd();
    m_engineViews->Redraw(true);
    m_engineViews->RefreshEdge();
    m_engineViews->RefreshSubSit();
    ShowDictationFor(Doc().SubCurr);
    Apply();
}

void Editor::ReleaseSound() {
    m_ports.Sound.Close();
    m_waveReader.reset();
}

void Editor::HideBars(int state) {
    m_view.PanelMainState = false;
    m_view.PanelPlayPost = false;
    if (state == 7) {
        m_view.LabelStr = m_view.LabelStrPrev = m_view.LabelStrNext = false;
    } else if (m_settings.ShowSub) {
        // With ShowSub off, state 6 leaves the labels as they were; with it on, going from 7 to 6
        // brings them back.
        m_view.LabelStr = m_view.LabelStrPrev = m_view.LabelStrNext = true;
    }
    // The state is set before Apply, which compares it, and the resize comes last so that it works
    // on the new visibility.
    m_appState = state;
    Apply();
    m_ports.Host.FormResize();
}

void Editor::ShowBars() {
    if (m_appState < 5) return;
    m_view.PanelMainState = m_view.PanelPlayPost = true;
    m_view.LabelStr = m_view.LabelStrPrev = m_view.LabelStrNext = m_settings.ShowSub;
    m_appState = 5;
    Apply();
    m_ports.Host.FormResize();
}

void Editor::ShowDictationFor(int sub) {
    ShowDictationFace(DictationFaceFor(Doc(), m_files.FilesReady, sub));
}

void Editor::StoreSubCurr() {
    const int subCurr = Doc().SubCurr;
    // Nothing was loaded in this run: keep the place stored by the last one.
    if (subCurr < 0 && !m_files.FilesReady) return;
    // The copy in m_settings follows only a successful store, so a failed one leaves the old place
    // there.
    if (m_ports.Store.StoreSubCurr(subCurr)) m_settings.SubCurr = subCurr;
}

void Editor::Timer4SaveFileTimer() {
    if (m_appState >= 5) m_session.Writer.Timer4SaveFileTimer();
}

bool Editor::FormCloseQuery() {
    if (Busy()) {
        // Stop the preparation or the set-up first; the window closes as soon as they have let go.
        m_closeRequested = true;
        m_cancel = true;
        return false;
    }
    FormDestroy();
    return true;
}

void Editor::FormDestroy() {
    if (m_destroyed) return;
    m_destroyed = true;
    EndSetUpSteps();
    StopShotSearch();
    if (m_appState >= 4) {
        m_ports.Player.Close();
        m_playerOpen = false;
    }
    m_timers.Timer2GetMouseXY.Enabled = false;
    m_timers.Timer4ShowWav.Enabled = false;
    m_timers.Timer4SaveFile.Enabled = false;
    m_timers.Timer4VideoSeek.Enabled = false;
    m_timers.Timer4Remind.Enabled = false;
    StoreSubCurr();
    // Lifetime totals: the counters started from the stored totals, so they are stored as they stand.
    const WorkTotals totals = {m_stats.KeyCount, m_stats.ClickCount, m_stats.WheelCount, m_stats.DragCount,
                               m_stats.MagnetCount};
    if (!m_ports.Store.StoreWorkTotals(totals)) ShowError(m_ports.Store.LastError());
    if (m_files.FilesReady || m_appState >= 5) SaveAllAsChanged();
    if (m_appState >= 4) ReleaseSound();
    Apply();
}

void Editor::ShowError(const std::string& text) {
    m_ports.Dialogs.ShowError(text);
}

}  // namespace tle
