// The settings in memory: kept in step with the settings window, the toolbar and the settings file.
#include <filesystem>

#include "app/editor.h"

namespace tle {

// The timing engine and the toolbar follow the settings the user set.
void Editor::UseSettings(const Settings& settings) {
    m_settings = settings;
    TimingSettings& timing = m_session.Settings;
    timing.UseMagnet = settings.UseMagnet;
    timing.KeyStepPosition = settings.KeyStepPosition;
    timing.MinTimePosition = settings.MinTime;
    timing.Law = settings.Law;
    timing.RhythmPosition = settings.Rhythm;
    timing.ShowSub = settings.ShowSub;
    timing.Shots = {settings.SnapToShots, settings.ShotZoneFrames, settings.ShotOutGapFrames,
                    settings.AlignToFrames};
    m_view.ImagePitch = settings.Sing;
    m_view.ImageSN = settings.UseMagnet;
    // New limits: every line is checked against them at once.
    if (m_appState >= 5) RunQualityCheck();
}

// Writes the settings window's keys; the current subtitle is the one open, or the one stored when
// nothing was loaded in this run.
void Editor::IniSave() {
    Settings stored = m_settings;
    stored.SubCurr = Doc().SubCurr >= 0 ? Doc().SubCurr : m_ports.Store.StoredSubCurr();
    if (!m_ports.Store.Save(stored)) {
        ShowError(m_ports.Store.LastError());
        return;
    }
    m_settings.SubCurr = stored.SubCurr;
}

void Editor::ImageSetupClick() {
    if (Busy()) return;
    const Settings before = m_settings;
    TimerState& wav = m_timers.Timer4ShowWav;
    wav.IntervalMs += 500;  // the waveform rests while the window is open
    Apply();
    Settings after = m_ports.Host.ShowSetupWindow(m_settings);
    wav.IntervalMs %= 50;
    if (wav.IntervalMs == 0) wav.IntervalMs = 10;
    // What the user edits in the file by hand takes effect now too.
    m_ports.Store.ReloadHandEditedKeys(after);
    UseSettings(after);
    Apply();
    IniSave();
    if (m_appState > 4) m_ports.Sound.SetVolume(PlaybackVolume(m_settings.Volume, false));
    if (!m_files.FilesReady) return;
    const int code = ChangedOptionsCode(before, m_settings);
    if (code > 0 &&
        m_ports.Dialogs.AskYesNo("选项有改变", "　　某些选项已被改变，点“是”立即应用，点“否”也没事。")) {
        ApplyChangedOptions(code);
    }
}

void Editor::ApplyChangedOptions(int code) {
    if (code <= 0) return;
    const int remembered = m_appState;
    TransForm1State(1);
    if (m_appState != 1) return;  // a held mouse button refused leaving editing
    if (code >= 10 && !m_files.VideoFileName.empty()) {
        std::error_code ec;
        std::filesystem::remove(m_files.WsFileName, ec);
        if (!PreparatoryWork()) Doc().SubFileName.clear();
    }
    CheckFileReady();
    if (remembered < 5 || !m_files.FilesReady) return;
    // Hidden bars come back only over a loaded document: editing is entered first, and they are hidden
    // again once its set-up is over.
    m_stateAfterSetUp = remembered;
    TransForm1State(5);
}

void Editor::LabeledEditLayerChange(int layer) {
    // The field shows the number already.
    m_view.LabeledEditLayer = m_shownView.LabeledEditLayer = layer;
    m_session.Settings.EditLayer = layer;
    Document& doc = Doc();
    // An SRT file has no layers: emptying its subtitles would let the next save write an empty file.
    if (doc.SubFormat == kSrt) return;
    // Until the next load no subtitle is shown and a save reproduces the file; the map must not
    // point into the emptied list.
    doc.Subs.clear();
    FillWavSelect(Timeline().WavSelect, doc.Subs);
    Timeline().CursorSub = -1;
    Timeline().Tolerances.clear();
}

void Editor::ClientResized() {
    if (m_appState >= 4) m_ports.Store.ReloadHandEditedKeys(m_settings);
    m_ports.Host.FormResize();
}

FormLayout Editor::FormLayoutFor(const LayoutMeasures& measures) {
    m_clientWidth = measures.ClientWidth;
    m_clientHeight = measures.ClientHeight;
    LayoutInput in;
    in.AppState = m_appState;
    in.ClientWidth = measures.ClientWidth;
    in.ClientHeight = measures.ClientHeight;
    in.WindowWidth = measures.WindowWidth;
    in.LabelStrHeight = measures.LabelStrHeight;
    in.LabelStrPrevHeight = measures.LabelStrPrevHeight;
    in.LabelLoadAudioWidth = measures.LabelLoadAudioWidth;
    in.VideoSourceWidth = Media().VideoSourceWidth;
    in.VideoSourceHeight = Media().VideoSourceHeight;
    in.FullScreenWavMargin = m_settings.FullScreenWavMargin;
    in.ToolbarMinWidth = measures.ToolbarMinWidth;
    const FormLayout out = ComputeFormLayout(in);
    WavePanelPlace& place = m_panel;
    place.ClientWidth = measures.ClientWidth;
    place.PanelWavLeft = out.PanelWav.Left;
    place.PanelWavWidth = out.PanelWav.Width;
    place.VideoWindHeight = out.VideoFillsParent ? measures.ClientHeight : out.VideoWind.Height;
    KeepPointerFacts();
    m_captionLine = out.PanelWav.Top - measures.LabelStrHeight - 4;
    // The wheel's step doubles over the picture: up to its visible bottom edge, not the part of the
    // enlarged picture hidden behind the captions.
    const int pictureBottom =
        out.VideoFillsParent ? measures.ClientHeight : out.VideoWind.Top + out.VideoWind.Height;
    m_inputLayout = {out.PanelWav.Top, out.PanelWav.Width, out.PanelWav.Height, measures.LabelStrHeight,
                     pictureBottom};
    m_wave.Display.Resize(std::max(out.PanelWav.Width, 0), std::max(out.PanelWav.Height, 0));
    if (out.RequestFullRepaint) {
        m_wave.View.FullRepaint = true;
        m_wave.View.LastShownPos = -100;
    }
    return out;
}

CaptionFonts Editor::CaptionFontsFor(int clientHeight) const {
    return {tle::CaptionFontsFor(m_settings.SubFontSize, clientHeight), m_settings.SubFontName};
}

}  // namespace tle
