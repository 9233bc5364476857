// The tool window "塔维克工具" at work: each control calls the tool actions on the open document and
// the window shows what the editor's view says; undo and redo of every edit.
#include <algorithm>
#include <string_view>

#include "app/editor.h"

namespace tle {
namespace {

// Parts the file's name in the caption from a tool's report.
constexpr std::string_view kToolReportMark = "　｜　";

}  // namespace

ToolsMedia Editor::ToolsMediaNow() const {
    ToolsMedia media;
    media.VideoFileName = m_files.VideoFileName;
    media.BaseName = m_files.BaseName;
    media.WsFileName = m_files.WsFileName;
    media.AiFileName = m_files.AiFileName;
    if (m_settings.PreciseMagnets) media.PreciseWav = m_files.WavFileName;
    media.FilesReady = m_files.FilesReady;
    media.AppState = m_appState;
    media.MediaSeconds = Media().MediaSeconds;
    return media;
}

void Editor::ShowDictationFace(const DictationFace& face) {
    m_view.LabelSubCurr = face.LabelSubCurr;
    m_view.EditSubText = face.EditSub;
    m_view.EditSubEnabled = face.EditSubEnabled;
    m_view.ButtonSaveSub = face.SaveEnabled;
    m_view.ButtonPreSub = m_view.ButtonNextSub = face.StepEnabled;
}

void Editor::ShowTextToolsFace(const TextToolsFace& face) {
    m_view.ButtonSaveAsTxt = face.SaveAsTxtEnabled;
    m_view.ButtonSave2L = face.Save2LEnabled;
    m_view.ButtonReLoadTxt = face.ReLoadTxtEnabled;
    m_view.ButtonSaveAs = face.SaveAsEnabled;
    m_view.ButtonSaveAsCaption = face.SaveAsCaption;
    m_view.ButtonSaveAsTxtHint = face.SaveAsTxtHint;
    m_view.ButtonSave2LHint = face.Save2LHint;
    m_view.ButtonSaveAsHint = face.SaveAsHint;
    m_view.ButtonCutVideo = face.CutVideoEnabled;
    m_view.ButtonCutVideoShown = face.CutVideoVisible;
    m_view.Label24Shown = face.Label24Visible;
}

void Editor::ShowBatchFace() {
    const BatchTabsFace face = BatchTabsFaceFor(m_files.FilesReady, m_view.MagnetFace, m_view.EditConvert);
    m_view.ButtonAutoAdjBegin = m_view.ButtonSkipR = m_view.ButtonSkipB = face.AlignButtonsEnabled;
    m_view.ButtonAutoTime = (face.AlignButtonsEnabled && m_ports.Speech != nullptr) || m_autoTiming;
    m_view.ButtonConvert = face.ConvertEnabled;
}

void Editor::ImageToolClick(bool shiftHeld) {
    if (Busy() || m_view.ToolsWindowShown) return;
    const ToolsWindowOpen open = m_toolActions.ImageToolClick(ToolsMediaNow(), shiftHeld);
    ShowTextToolsFace(open.Text);
    ShowDictationFace(open.Dictation);
    m_view.TrackBarAutoAdj = m_session.Settings.AutoAdjPosition;
    ShowBatchFace();
    // The waveform is drawn less often while the window is in front.
    TimerState& wave = m_timers.Timer4ShowWav;
    wave.IntervalMs = ToolsWindowTickInterval(wave.IntervalMs, true);
    m_view.ToolsWindowShown = true;
    Apply();
    m_ports.Host.ShowToolsWindow();  // returns when the window has closed
    wave.IntervalMs = ToolsWindowTickInterval(wave.IntervalMs, false);
    m_view.ToolsWindowShown = false;
    Apply();
}

void Editor::ToolsTabShown(int tab, bool shiftHeld) {
    m_view.ToolsTab = tab;
    if (tab == 2) {
        const TabSheet23Face face = TabSheet23Show(shiftHeld);
        m_view.ButtonCutVideoShown = face.CutVideoVisible;
        m_view.Label24Shown = face.Label24Visible;
        if (face.PlayModesOff && m_playback.Modes.Any()) ClickToolbar(ToolbarImage::kDialogOnly);
    } else if (tab == 3) {
        FollowTool(m_toolActions.TabSheet24Show());
        return;
    }
    Apply();
}

void Editor::AlignOptionClick(bool magnets) {
    m_view.MagnetFace = magnets;
    ShowBatchFace();
    Apply();
}

void Editor::TrackBarAutoAdjChange(int position) {
    m_session.Settings.AutoAdjPosition = std::clamp(position, 0, 9);
    m_view.TrackBarAutoAdj = m_session.Settings.AutoAdjPosition;
    Apply();
}

void Editor::InputStepChange(const std::string& text) {
    m_view.InputStep = text;
    Apply();
}

void Editor::EditConvertChange(const std::string& text) {
    m_view.EditConvert = text;
    ShowBatchFace();
    Apply();
}

void Editor::ButtonAutoAdjBeginClick() {
    // The button hides while the magnets are read and the subtitles move.
    m_view.ButtonAutoAdjBegin = false;
    Apply();
    FollowTool(m_toolActions.ButtonAutoAdjBeginClick(ToolsMediaNow()));
}

void Editor::ButtonSkipBClick() {
    FollowTool(m_toolActions.ButtonSkipBClick(m_view.InputStep));
}

void Editor::ButtonSkipRClick() {
    FollowTool(m_toolActions.ButtonSkipRClick(m_view.InputStep));
}

void Editor::ButtonConvertClick() {
    FollowTool(m_toolActions.ButtonConvertClick(m_view.EditConvert));
}

// A text tool's button is pressed once: it stays disabled until the window opens again.
void Editor::ButtonSaveAsTxtClick() {
    m_view.ButtonSaveAsTxt = false;
    Apply();
    FollowTool(m_toolActions.ButtonSaveAsTxtClick(ToolsMediaNow()));
}

void Editor::ButtonSave2LClick() {
    m_view.ButtonSave2L = false;
    Apply();
    FollowTool(m_toolActions.ButtonSave2LClick(ToolsMediaNow()));
}

void Editor::ButtonReLoadTxtClick(const std::string& txtPath) {
    if (!txtPath.empty()) {
        m_view.ButtonReLoadTxt = false;
        Apply();
    }
    FollowTool(m_toolActions.ButtonReLoadTxtClick(txtPath));
}

// An ASS file made from SRT plays at the film's own size (the header as drawn before the player
// knows a picture).
void Editor::ButtonSaveAsClick() {
    m_view.ButtonSaveAs = false;
    Apply();
    const bool picture = Media().VideoSourceWidth > 1 && Media().VideoSourceHeight > 1;
    FollowTool(m_toolActions.ButtonSaveAsClick(ToolsMediaNow(), picture ? Media().VideoSourceWidth : 0,
                                               picture ? Media().VideoSourceHeight : 0));
}

void Editor::ButtonCutVideoClick() {
    m_view.ButtonCutVideo = false;
    Apply();
    FollowTool(m_toolActions.ButtonCutVideoClick(ToolsMediaNow()));
}

// While a clip is cut the progress bar and the tips bar follow ffmpeg; the end is told once.
void Editor::Timer4CutVideoTimer() {
    CutVideoJob* job = m_toolActions.CutJob();
    if (job == nullptr) {
        m_timers.Timer4CutVideo.Enabled = false;
        Apply();
        return;
    }
    const CutProgress progress = job->Poll();
    m_view.StaticTextTips = progress.Tips;
    m_view.ProgressPosition = progress.Percent;
    if (progress.Finished || !progress.Running) {
        m_timers.Timer4CutVideo.Enabled = false;
        m_view.ProgressBar1 = false;
        m_view.ProgressPosition = 0;
    }
    Apply();
}

void Editor::EditSubTouched() {
    m_toolActions.DictationTab().EditSubTouched();
    ShowDictationFace(m_toolActions.DictationTab().Face());
    Apply();
}

void Editor::EditSubEnterKey(const std::string& text, const EnterBoxes& boxes) {
    FollowTool(m_toolActions.EditSubEnterKey(text, boxes));
}

void Editor::ButtonSaveSubClick(const std::string& text) {
    FollowTool(m_toolActions.ButtonSaveSubClick(text));
}

void Editor::ButtonPreSubClick() {
    FollowTool(m_toolActions.ButtonPreSubClick());
}

void Editor::ButtonNextSubClick() {
    FollowTool(m_toolActions.ButtonNextSubClick());
}

void Editor::CaptionDblClick(CaptionKind which) {
    if (m_appState < 5 || m_view.ToolsWindowShown) return;
    const PlayModes before = m_playback.Modes;
    const CaptionEdit e =
        m_toolActions.CaptionDblClick(which, ToolsMediaNow(), before.DialogOnly, before.LoopPlay);
    if (e.JumpToMs) ToolJump(*e.JumpToMs);
    ShowDictationFace(m_toolActions.DictationTab().Face());
    // The subtitle loops forwards at normal speed while it is typed.
    ToolLoop(e.Loop);
    m_playback.PlayRate = 1.0;
    m_view.ToolsTab = 3;
    m_view.ToolsWindowShown = true;
    Apply();
    m_ports.Host.ShowToolsWindow();
    m_view.ToolsWindowShown = false;
    if (e.LoopOffAfter && m_playback.Modes.LoopPlay) ClickToolbar(ToolbarImage::kLoop);
    if (e.DialogOnlyOffAfter && m_playback.Modes.DialogOnly) ClickToolbar(ToolbarImage::kDialogOnly);
    Apply();
}

// What the window does after a control acted; the timing views were told by the engine already.
void Editor::FollowTool(const ToolsOutcome& out) {
    if (out.Dictation) ShowDictationFace(*out.Dictation);
    if (out.InputStep) m_view.InputStep = *out.InputStep;
    if (out.EditConvert) m_view.EditConvert = *out.EditConvert;
    ShowBatchFace();
    if (out.JumpToMs) ToolJump(*out.JumpToMs);
    if (out.Loop) ToolLoop(out.Loop);
    if (out.Reloaded) {
        // The reread file may have chosen another layer, or not loaded at all.
        const LoadResult& load = m_session.Files.LastLoad();
        ShowLoadedLayer(load);
        if (!load.ok) m_files.FilesReady = false;
        ShowDictationFor(Doc().SubCurr);
    }
    if (out.CutStarted) {
        m_timers.Timer4CutVideo.Enabled = true;
        m_view.ProgressBar1 = true;
    }
    if (out.CloseToolWindow) m_view.ToolsWindowShown = false;
    if (out.Report) ShowToolReport(*out.Report);
    Apply();
}

// A text tool says what it wrote where: in the tips line, and while editing (the tips bar hidden)
// after the file's name in the caption, until the next report.
void Editor::ShowToolReport(const std::string& report) {
    m_view.StaticTextTips = report;
    if (m_appState < 5) return;
    const size_t at = m_view.Caption.find(kToolReportMark);
    m_view.Caption = m_view.Caption.substr(0, at) + std::string(kToolReportMark) + report;
}

// The play position moves to MS: the picture, the focus and the waveform follow.
void Editor::ToolJump(int64_t ms) {
    VideoGoto(ms);
}

// The dictation tab loops over its subtitle, dialogue only (ImageFlatClick): the play regions follow
// the subtitle in focus.
void Editor::ToolLoop(const std::optional<PlayRegion>& region) {
    if (region && !m_playback.Modes.LoopPlay) ClickToolbar(ToolbarImage::kFlat);
}

// Ctrl+Z or Ctrl+Y changed the document back: the dictation tab and the views show it as it is now.
void Editor::AfterUndo() {
    ShowDictationFor(Doc().SubCurr);
    Apply();
}

}  // namespace tle
