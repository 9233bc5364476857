#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/text_tool_actions.h"
#include "app/tools_window_face.h"
#include "assist/dictation.h"
#include "audio/cut_video.h"
#include "platform/process_runner.h"
#include "playback/timing_views.h"
#include "timing/edit_history.h"

namespace tle {

// What the tool window's controls act through; the editor owns every part.
struct ToolsContext {
    Document& Doc;
    Timeline& Line;
    TimingEngine& Engine;
    TimingViews& Views;
    SubtitleFiles& Files;
    UserDialogs& Dialogs;
    EditHistory& History;
    const TimingSettings& Settings;  // the speech rate and the layer field
    ProcessRunner& Runner;
};

// The open media as the tool window sees it when a control is used.
struct ToolsMedia {
    std::string VideoFileName;
    std::string BaseName;
    std::string WsFileName;
    std::string AiFileName;
    // The film's WAV when magnets are placed precisely: the alignment refines them on it first.
    std::string PreciseWav;
    bool FilesReady = false;
    int AppState = 0;
    int MediaSeconds = 0;
};

// Everything the tool window shows when it opens (ImageToolClick).
struct ToolsWindowOpen {
    TextToolsFace Text;
    DictationFace Dictation;
};

// What the window does after a control acted. The timing views were already told by the engine.
struct ToolsOutcome {
    bool CloseToolWindow = false;
    // The subtitle file was read again: every view shows the new document, and the layer field
    // shows the layer the load chose (DocumentFiles::LastLoad).
    bool Reloaded = false;
    std::optional<int64_t> JumpToMs;         // VideoGoto
    std::optional<DictationFace> Dictation;  // the dictation tab shows this now
    std::optional<PlayRegion> Loop;          // the dictation tab loops over this now
    std::optional<std::string> InputStep;    // the new text of InputStep
    std::optional<std::string> EditConvert;  // the new text of EditConvert
    bool CutStarted = false;                 // poll CutJob() from a timer until it finished
    std::optional<std::string> Report;       // what a text tool wrote where, for the tips line
};

// One call per control of the tool window "塔维克工具". Each edit is recorded for undo; a tool that
// changed the timings refreshes the waveform, the captions, the play regions and the tolerance chart.
class ToolsWindowActions {
public:
    explicit ToolsWindowActions(ToolsContext ctx)
        : m_ctx(ctx), m_text(ctx.Doc, ctx.Files, ctx.Dialogs), m_dictation(ctx.Doc, ctx.Line, ctx.Files) {}

    // Opening the window (toolbar image, F9).
    ToolsWindowOpen ImageToolClick(const ToolsMedia& media, bool shiftHeld);
    // Text tools.
    ToolsOutcome ButtonSaveAsTxtClick(const ToolsMedia& media);
    ToolsOutcome ButtonSave2LClick(const ToolsMedia& media);
    ToolsOutcome ButtonReLoadTxtClick(const std::string& txtPath);  // "" when the dialog was cancelled
    ToolsOutcome ButtonSaveAsClick(const ToolsMedia& media, int videoWidth, int videoHeight);
    ToolsOutcome ButtonCutVideoClick(const ToolsMedia& media);
    // Batch tools.
    ToolsOutcome ButtonAutoAdjBeginClick(const ToolsMedia& media);
    ToolsOutcome ButtonSkipBClick(const std::string& inputStep);  // later
    ToolsOutcome ButtonSkipRClick(const std::string& inputStep);  // earlier
    ToolsOutcome ButtonConvertClick(const std::string& editConvert);
    // The auto-timing's result (TIMED: the document's lines with the parked ones placed) taken in
    // and written: one step of undo.
    ToolsOutcome ApplyAutoTiming(const std::vector<TSub>& timed);
    // Dictation.
    ToolsOutcome TabSheet24Show();
    ToolsOutcome ButtonSaveSubClick(const std::string& text);
    ToolsOutcome ButtonPreSubClick() { return Step(-1); }
    ToolsOutcome ButtonNextSubClick() { return Step(+1); }
    ToolsOutcome EditSubEnterKey(const std::string& text, const EnterBoxes& boxes);
    CaptionEdit CaptionDblClick(CaptionKind which, const ToolsMedia& media, bool dialogOnly, bool loopPlay);
    // The list of every line: the text of ROW to edit (nothing when it cannot be edited apart), and
    // the edited text stored through the dictation tab, written at once and taken back as one step.
    std::optional<std::string> LineText(int row, const ToolsMedia& media);
    bool LineTextEdited(int row, const std::string& text, const ToolsMedia& media);
    // The check tab: the mechanical problems mended, one step of undo.
    FixReport ButtonFixTimingClick(const QualityLimits& limits, const ShotChanges& shots);

    Dictation& DictationTab() { return m_dictation; }
    // The cut started last; null when none was started.
    CutVideoJob* CutJob() { return m_cut.get(); }

private:
    ToolsOutcome TextResult(const TextToolResult& r, bool recorded);
    ToolsOutcome AfterBatch();
    ToolsOutcome Shift(const std::string& inputStep, bool later);
    ToolsOutcome Step(int direction);
    ToolsOutcome ShowDictation();

    ToolsContext m_ctx;
    TextTools m_text;
    Dictation m_dictation;
    std::unique_ptr<CutVideoJob> m_cut;
};

}  // namespace tle
