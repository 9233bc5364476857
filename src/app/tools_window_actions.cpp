/*
 * Carries out what the tool window's controls ask for: the work goes to the text tools, the
 * dictation tab, the cutting job or the timing engine, and a ToolsOutcome tells the window what to
 * do next. Text tools end in TextResult, timing changes in AfterBatch and dictation controls in
 * ShowDictation. The engine holds its pending change until TakeChange, so the views are told only
 * after the engine has acted. An outcome left at its defaults keeps the window open and its fields
 * as they are.
 */
#include "app/tools_window_actions.h"

#include "audio/precise_magnets.h"
#include "timing/batch_tools.h"

namespace tle {

// The files beside the media are looked up at each opening, so the buttons match the disk at that
// moment. The cut button goes by the timeline's CursorSub, while Prepare puts the dictation tab on
// the document's SubCurr.
ToolsWindowOpen ToolsWindowActions::ImageToolClick(const ToolsMedia& media, bool shiftHeld) {
    ToolsWindowOpen open;
    open.Text = TextToolsTabFace({media.AppState, m_ctx.Doc.SubFormat, FindToolTargets(media.BaseName),
                                  m_ctx.Line.CursorSub, shiftHeld});
    open.Dictation = m_dictation.Prepare(media.FilesReady);
    return open;
}

// Every text tool closes the tool window, even when it refused; a reload shows the new document.
ToolsOutcome ToolsWindowActions::TextResult(const TextToolResult& r, bool recorded) {
    ToolsOutcome out;
    out.CloseToolWindow = true;
    if (r.Status == ToolStatus::kDone && !r.Written.empty()) {
        std::string files;
        for (const std::string& path : r.Written)
            files += (files.empty() ? "" : "、") + path;
        out.Report = "已写入：" + files;
    }
    // A plain export ends here: the document in memory was not replaced, so there is nothing to
    // redraw or to record.
    if (!r.Reloaded) return out;
    out.Reloaded = true;
    // Clamping comes before Record and the redraw, so both work on timings that already end within
    // the media.
    m_ctx.Engine.ClampToMediaEnd();
    if (recorded) m_ctx.History.Record({0, true});
    m_ctx.Engine.ToleranceCreat();
    ShowTimingChange(m_ctx.Views, m_ctx.Engine.TakeChange());
    m_ctx.Views.Redraw(true);
    m_ctx.Views.RefreshEdge();
    m_ctx.Views.RefreshSubSit();
    return out;
}

ToolsOutcome ToolsWindowActions::ButtonSaveAsTxtClick(const ToolsMedia& media) {
    return TextResult(m_text.ButtonSaveAsTxtClick(media.BaseName), false);
}

ToolsOutcome ToolsWindowActions::ButtonSave2LClick(const ToolsMedia& media) {
    return TextResult(m_text.ButtonSave2LClick(media.BaseName), false);
}

ToolsOutcome ToolsWindowActions::ButtonReLoadTxtClick(const std::string& txtPath) {
    // A cancelled choice does nothing: the window stays open.
    if (txtPath.empty()) return {};
    const TextToolResult r =
        m_text.ButtonReLoadTxtClick(txtPath, m_ctx.Settings.RhythmPosition, m_ctx.Settings.EditLayer);
    return TextResult(r, true);
}

ToolsOutcome ToolsWindowActions::ButtonSaveAsClick(const ToolsMedia& media, int videoWidth, int videoHeight) {
    // A conversion from SRT opens the new ASS file: the history then starts afresh with it.
    return TextResult(
        m_text.ButtonSaveAsClick(media.BaseName, videoWidth, videoHeight, m_ctx.Settings.EditLayer), true);
}

ToolsOutcome ToolsWindowActions::ButtonCutVideoClick(const ToolsMedia& media) {
    ToolsOutcome out;
    const int c = m_ctx.Line.CursorSub;
    // Without a subtitle at the cursor nothing is cut and the window stays open.
    if (c < 0 || static_cast<size_t>(c) >= m_ctx.Doc.Subs.size()) return out;
    // m_cut holds a single job, so a new cut must wait until the former one has ended; Poll brings
    // its state up to date first.
    if (m_cut && m_cut->Poll().Running) {
        m_ctx.Dialogs.ShowError("　　" + m_cut->Output() + " 还在剪，请等它剪好再剪下一段。");
        return out;
    }
    const TSub& s = m_ctx.Doc.Subs[static_cast<size_t>(c)];
    // The tle:: prefix picks the free function; the bare name would find this method instead. A
    // null job leaves m_cut and the window as they were.
    auto job = tle::ButtonCutVideoClick(m_ctx.Runner, m_ctx.Dialogs, media.VideoFileName, media.BaseName, c,
                                        s.TimeIn, s.TimeOut, media.MediaSeconds);
    if (!job) return out;
    m_cut = std::move(job);
    out.CutStarted = true;
    out.CloseToolWindow = true;
    return out;
}

// Call this once the engine has changed the timings: it takes the engine's change for the views,
// refreshes them and then records the step. Callers that must reset a text field add it to the
// empty outcome returned.
ToolsOutcome ToolsWindowActions::AfterBatch() {
    ShowTimingChange(m_ctx.Views, m_ctx.Engine.TakeChange());
    m_ctx.Views.Redraw(true);
    m_ctx.Views.RefreshEdge();
    m_ctx.Views.RefreshSubSit();
    // The batch tools write the file at once; so do their undo and redo.
    m_ctx.History.Record({0, true});
    return {};
}

// The magnets are read and refined before the engine is called, so either failure returns with the
// timings untouched and no undo step.
ToolsOutcome ToolsWindowActions::ButtonAutoAdjBeginClick(const ToolsMedia& media) {
    std::string error;
    auto magnetsIn = ReadInMagnets(media.WsFileName, media.AiFileName, error);
    if (!magnetsIn) {
        m_ctx.Dialogs.ShowError("　　" + error + "，时轴没有改动。");
        return {};
    }
    // The in-points snap to the magnets the editor snaps to: refined on the sound when it does.
    std::vector<uint8_t> noOut;
    // An empty PreciseWav skips the refining and keeps the magnets as read. The list of
    // out-magnets is empty because only in-points are aligned here.
    if (!media.PreciseWav.empty() && !RefineMagnetsFromWav(media.PreciseWav, *magnetsIn, noOut)) {
        m_ctx.Dialogs.ShowError("　　" + media.PreciseWav + " 无法读取，时轴没有改动。");
        return {};
    }
    m_ctx.Engine.AlignToMagnets(std::move(*magnetsIn));
    return AfterBatch();
}

ToolsOutcome ToolsWindowActions::ApplyAutoTiming(const std::vector<TSub>& timed) {
    // A refused result leaves no undo step and no redraw.
    if (!m_ctx.Engine.ApplyAutoTiming(timed)) return {};
    return AfterBatch();
}

// The text is checked before anything moves. With "12" and later set, the engine shifts by 12
// seconds and the field then returns to "0", so another click does not repeat the shift.
ToolsOutcome ToolsWindowActions::Shift(const std::string& inputStep, bool later) {
    const auto seconds = InputStepSeconds(inputStep);
    if (!seconds) {
        m_ctx.Dialogs.ShowError("　　“" + inputStep + "”不是有效的整数，时轴没有改动。");
        return {};
    }
    if (later) {
        m_ctx.Engine.ShiftLater(*seconds);
    } else {
        m_ctx.Engine.ShiftEarlier(*seconds);
    }
    ToolsOutcome out = AfterBatch();
    out.InputStep = "0";
    return out;
}

ToolsOutcome ToolsWindowActions::ButtonSkipBClick(const std::string& inputStep) {
    return Shift(inputStep, true);
}

ToolsOutcome ToolsWindowActions::ButtonSkipRClick(const std::string& inputStep) {
    return Shift(inputStep, false);
}

ToolsOutcome ToolsWindowActions::ButtonConvertClick(const std::string& editConvert) {
    // The button is enabled only for a usable factor (EditConvertChange).
    const auto factor = UsableConvertFactor(editConvert, true);
    if (!factor) return {};
    m_ctx.Engine.Scale(*factor);
    ToolsOutcome out = AfterBatch();
    // The applied factor must not stay in the field, or the next click would scale the timings by
    // it again.
    out.EditConvert = "1.00";
    return out;
}

// The face and the loop are taken from the same Sub, so the text shown and the stretch played
// belong to one subtitle. A face without a subtitle has Sub -1 and gives no loop.
ToolsOutcome ToolsWindowActions::ShowDictation() {
    ToolsOutcome out;
    out.Dictation = m_dictation.Face();
    out.Loop = DictationLoop(m_ctx.Doc, m_dictation.Face().Sub);
    return out;
}

ToolsOutcome ToolsWindowActions::TabSheet24Show() {
    return ShowDictation();
}

ToolsOutcome ToolsWindowActions::ButtonSaveSubClick(const std::string& text) {
    m_dictation.Save(text);
    // The caption shows the new text at once.
    m_ctx.Views.RefreshSubSit();
    m_ctx.History.Record({0, true});
    return ShowDictation();
}

ToolsOutcome ToolsWindowActions::Step(int direction) {
    const auto step = m_dictation.Step(direction);
    // The face is read after the step, so it already describes the subtitle stepped to.
    ToolsOutcome out = ShowDictation();
    if (step) out.JumpToMs = step->JumpToMs;
    return out;
}

ToolsOutcome ToolsWindowActions::EditSubEnterKey(const std::string& text, const EnterBoxes& boxes) {
    // Enter saves before it steps, so the text goes to the subtitle it was typed for, and the face
    // returned below may already be the next one's.
    const EnterResult r = m_dictation.Enter(text, boxes);
    if (boxes.Save) {
        m_ctx.Views.RefreshSubSit();
        m_ctx.History.Record({0, true});
    }
    ToolsOutcome out = ShowDictation();
    out.CloseToolWindow = r.Close;
    if (r.Step) out.JumpToMs = r.Step->JumpToMs;
    return out;
}

std::optional<std::string> ToolsWindowActions::LineText(int row, const ToolsMedia& media) {
    // A face of its own is built here, so asking for a row does not move the dictation tab. When
    // the row cannot be edited, EditSub holds the reason, which becomes the message.
    const DictationFace face = DictationFaceFor(m_ctx.Doc, media.FilesReady, row);
    if (!face.EditSubEnabled) {
        m_ctx.Dialogs.ShowMessage("　　" + face.EditSub + "。");
        return std::nullopt;
    }
    return face.EditSub;
}

bool ToolsWindowActions::LineTextEdited(int row, const std::string& text, const ToolsMedia& media) {
    // Unlike LineText this moves the dictation tab to the row, because Save writes to the subtitle
    // the tab shows.
    m_dictation.PrepareFor(row, media.FilesReady);
    // Unchanged text stops here, so closing an edit without a change writes no file and adds no
    // undo step.
    if (!m_dictation.Face().EditSubEnabled || m_dictation.Face().EditSub == text) return false;
    const bool saved = m_dictation.Save(text);
    m_ctx.Views.RefreshSubSit();
    m_ctx.History.Record({0, true});
    return saved;
}

FixReport ToolsWindowActions::ButtonFixTimingClick(const QualityLimits& limits, const ShotChanges& shots) {
    const FixReport report = m_ctx.Engine.FixProblems(limits, shots);
    // When nothing moved there is no undo step. The outcome of AfterBatch is dropped because the
    // caller gets the report instead.
    if (report.Moved > 0) AfterBatch();
    return report;
}

CaptionEdit ToolsWindowActions::CaptionDblClick(CaptionKind which, const ToolsMedia& media, bool dialogOnly,
                                                bool loopPlay) {
    return m_dictation.OpenFromCaption(which, media.FilesReady, dialogOnly, loopPlay);
}

}  // namespace tle
