#include "app/editor.h"

#include "files/settings.h"

namespace tle {

Editor::Editor(Document& doc, Timeline& timeline, EditorPorts ports)
    : m_doc(doc), m_timeline(timeline), m_ports(ports) {
    m_view.Caption = std::string(HomeCaption);
    const WorkTotals totals = ReadWorkTotals(m_ports.Profile);
    m_stats = {totals[0], totals[1], totals[2], totals[3], totals[4]};
    FileHistoryRefresh("");
}

void Editor::TransForm1State(int state) {
    switch (state) {
        case 1:
            if (m_appState >= 4 && (WaveDragging || BackgroundDown)) return;
            if (m_appState >= 4) {
                LeaveEditing();
            } else {
                ShowHomeScreen();
            }
            m_appState = 1;
            m_view.AcceptDrops = true;
            FileHistoryRefresh("");
            Apply();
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
    m_view.ButtonSkipR = m_view.ButtonSkipB = m_view.ButtonAutoAdjBegin = false;
    if (m_appState > 4) {
        m_ports.Player.Close();
        m_playerOpen = false;
        m_view.VideoWind = m_view.ImageScrL = m_view.ImageScrR = false;
        StoreSubCurr();
        for (auto& sub : m_doc.Subs)
            sub.Changed = true;
        m_doc.SubsDirty = true;
        m_ports.Hooks.SubtitleSave();
        m_ports.Sound.Close();
        m_ports.Hooks.CloseWaveReader();
        m_waveOpen = false;
    }
    m_view.Caption = std::string(HomeCaption);
    BackgroundDown = false;
    WaveDragging = false;
    m_files.FilesReady = false;
    m_ports.Hooks.ClearTolerances();
    m_view.PanelTips = m_view.PanelMainState = true;
    m_view.PaintBoxTolerHint = false;
    m_view.ImageBackgroundHint = true;
}

void Editor::HideBars(int state) {
    m_view.PanelMainState = false;
    m_view.PanelPlayPost = false;
    if (state == 7) {
        m_view.LabelStr = m_view.LabelStrPrev = m_view.LabelStrNext = false;
    } else if (m_ports.Profile.ReadBool("Setup", "ShowSub", true)) {
        m_view.LabelStr = m_view.LabelStrPrev = m_view.LabelStrNext = true;
    }
    m_appState = state;
    Apply();
    m_ports.Host.FormResize();
}

void Editor::ShowBars() {
    if (m_appState < 5) return;
    m_view.PanelMainState = m_view.PanelPlayPost = true;
    m_view.LabelStr = m_view.LabelStrPrev = m_view.LabelStrNext =
        m_ports.Profile.ReadBool("Setup", "ShowSub", true);
    m_appState = 5;
    Apply();
    m_ports.Host.FormResize();
}

void Editor::ShowDictationFor(int sub) {
    if (sub < 0 || sub >= static_cast<int>(m_doc.Subs.size())) {
        m_view.LabelSubCurr.clear();
        m_view.EditSubText = "当前字幕不可用";
        m_view.EditSubEnabled = false;
        m_view.ButtonSaveSub = m_view.ButtonPreSub = m_view.ButtonNextSub = false;
        return;
    }
    const TSub& s = m_doc.Subs[static_cast<size_t>(sub)];
    m_view.LabelSubCurr = "第" + std::to_string(sub + 1) + "条";
    const bool joined = m_doc.SubFormat > kSrt && s.IndexBegin != s.IndexEnd;
    m_view.EditSubText = joined ? "联合字幕不在这里编辑" : s.Dialogue;
    m_view.EditSubEnabled = !joined;
    m_view.ButtonSaveSub = false;
    m_view.ButtonPreSub = m_view.ButtonNextSub = true;
}

void Editor::StoreSubCurr() {
    // Nothing was loaded in this run: keep the place stored by the last one.
    if (m_doc.SubCurr < 0 && !m_files.FilesReady) return;
    m_ports.Profile.WriteInteger("Setup", "SubCurr", m_doc.SubCurr);
}

void Editor::Timer4SaveFileTimer() {
    if (m_appState >= 5) m_ports.Hooks.AutosaveTick();
}

void Editor::FormDestroy() {
    if (m_appState >= 4) {
        m_ports.Player.Close();
        m_playerOpen = false;
    }
    m_timers.Timer2GetMouseXY.Enabled = false;
    m_timers.Timer4ShowWav.Enabled = false;
    m_timers.Timer4SaveFile.Enabled = false;
    m_timers.Timer4VideoSeek.Enabled = false;
    StoreSubCurr();
    // Lifetime totals: the counters started from the stored totals, so they are stored as they stand.
    const WorkTotals totals = {m_stats.KeyCount, m_stats.ClickCount, m_stats.WheelCount, m_stats.DragCount,
                               m_stats.MagnetCount};
    if (!StoreWorkTotals(m_ports.Profile, totals)) m_ports.Dialogs.ShowError(m_ports.Profile.LastError());
    if (m_files.FilesReady || m_appState >= 5) {
        for (auto& sub : m_doc.Subs)
            sub.Changed = true;
        m_doc.SubsDirty = true;
        m_ports.Hooks.SubtitleSave();
    }
    if (m_appState >= 4) {
        m_ports.Sound.Close();
        if (m_waveOpen) m_ports.Hooks.CloseWaveReader();
        m_waveOpen = false;
    }
}

}  // namespace tle
