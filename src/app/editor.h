#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/caption_fonts.h"
#include "app/editor_views.h"
#include "app/form_view.h"
#include "app/layout.h"
#include "app/line_list.h"
#include "app/shot_changes_job.h"
#include "app/tick_schedule.h"
#include "app/tolerance_presenter.h"
#include "app/tools_window_actions.h"
#include "app/wave_presenter.h"
#include "assist/tips.h"
#include "audio/analysis.h"
#include "audio/wave_file.h"
#include "files/companion_location.h"
#include "files/editor_mark.h"
#include "files/media_files.h"
#include "files/settings.h"
#include "files/settings_store.h"
#include "input/form_keys.h"
#include "input/input_events.h"
#include "input/interaction.h"
#include "input/pointer_step.h"
#include "platform/background_work.h"
#include "platform/clock.h"
#include "platform/media_probe.h"
#include "platform/picture_frames.h"
#include "platform/process_runner.h"
#include "platform/sound_output.h"
#include "platform/speech_synthesizer.h"
#include "platform/user_dialogs.h"
#include "platform/video_player.h"
#include "playback/playback_control.h"
#include "playback/progress_bar.h"
#include "playback/toolbar_toggles.h"
#include "playback/video_follow.h"
#include "playback/wave_view.h"
#include "playback/window_place.h"
#include "timing/quality_check.h"
#include "timing/timing_session.h"
#include "timing/work_stats.h"

namespace tle {

// Everything outside the editing session that the editor talks to. The window gives its own views;
// main.cpp picks the real adapters, the tests pass fakes.
struct EditorPorts {
    FormHost& Host;   // the main window: its state, layout, messages and modes, the other windows
    TickView& Ticks;  // what the display tick changes
    UserDialogs& Dialogs;
    Clock& Time;
    SettingsStore& Store;  // the settings file, read at the start and when the settings window closes
    VideoPlayer& Player;
    SoundOutput& Sound;
    ProcessRunner& Runner;  // ffmpeg, for the sound of a new film
    MediaProbe& Probe;      // a film's length before its sound is extracted
    BackgroundWork& Work;   // the media preparation runs aside while the window keeps answering
    // Speaks the lines the auto-timing places; without one the tool window offers no auto-timing.
    SpeechSynthesizer* Speech = nullptr;
    PictureFrames* Picture = nullptr;  // the film's frames, for its shot changes; none: no shot changes
};

// What the window measures of its own controls for the layout: the client, the border and the
// sizes the controls' fonts give.
struct LayoutMeasures {
    int ClientWidth = 0;
    int ClientHeight = 0;
    int WindowWidth = 0;
    int LabelStrHeight = 0;
    int LabelStrPrevHeight = 0;
    int LabelLoadAudioWidth = 0;
    int ToolbarMinWidth = 0;  // what the main toolbar needs to show every control
};

// The running captions' fonts for the window's client height.
struct CaptionFonts {
    CaptionFontSizes Sizes;
    std::string SubFontName;  // as stored; the window picks the installed face (ChooseSubFontName)
};

// One editing session of the main window: the application states and everything they open, use and
// release, without the window. The window holds one Editor and its own views; it translates its
// events into the calls below and applies what the editor tells its views.
class Editor {
public:
    explicit Editor(EditorPorts ports);
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;
    ~Editor();

    // The window has been made: the settings, the statistics, the recent files and the tips.
    void FormCreate();
    // The window closes: false while a film is being set up (the window then closes once it is
    // done); otherwise everything is stored and released (FormDestroy) and the window may go.
    bool FormCloseQuery();
    // Stores the statistics and the current subtitle, saves an open file, releases the player and
    // the sound. Runs once; later calls do nothing.
    void FormDestroy();

    // Requests state 1 (home), 5 (editing), 6 (bars hidden) or 7 (full screen); others do nothing.
    void TransForm1State(int state);
    // Escape or Tab while the bars are hidden: editing with all bars shown again.
    void ShowBars();

    // Opening media.
    void DropFiles(const std::vector<std::string>& paths);
    // A file given at start (the file manager's "open with"): opened as a drop, except that a
    // subtitle file without a film of its base name beside it is explained instead of ignored.
    void OpenFromCommandLine(const std::string& path);
    bool AcceptsDrops() const { return m_view.AcceptDrops && m_appState <= 1; }
    void LabelNewFileClick();
    void OpenRecent(int index);  // 1..6
    void FileTranslate();
    void CheckFileReady();
    void FileHistoryRefresh(const std::string& addFileName);
    // A click on ImageHome; lightPixel tells whether the click hit the light part of its picture.
    void ImageHomeClick(bool lightPixel, bool shiftHeld);
    // Before the open dialog is shown: back home with nothing open.
    void PrepareOpenDialog();
    void ImageBackgroundDblClick();

    // The settings window: shown, then what its controls hold is kept, stored and, when the film's
    // analysis depends on it and the user agrees, applied at once.
    void ImageSetupClick();
    // The tool window "塔维克工具", shown modally; SHIFTHELD shows the clip cutting button.
    void ImageToolClick(bool shiftHeld = false);
    // After the settings window closed with changed options and the user chose to apply them:
    // leave editing, rebuild the analysis when CODE >= 10, and come back to the state left.
    void ApplyChangedOptions(int code);
    // The layer field now asks for LAYER: nothing is shown until the next load reads it.
    void LabeledEditLayerChange(int layer);
    // A click on one of the toolbar's toggle pictures: the play modes, pitch or jump mode, the step
    // size and the magnets.
    void ClickToolbar(ToolbarImage image);

    // Keys: the application-wide hook runs the window keys and then the editing keys (true when the
    // key was a command); the form handlers follow it for every key the main window gets.
    bool ApplicationEvents1Message(const KeyEvent& key);
    void FormKeyDown(const KeyEvent& key);
    void FormKeyUp(const KeyEvent& key);
    // The wheel turned with the pointer at X, Y of the main window's client.
    void FormMouseWheel(const WheelEvent& turn, int x, int y);

    // The tool window's controls (their names), while it is shown. Each edit is one step of undo.
    void ToolsTabShown(int tab, bool shiftHeld);  // 0 对齐, 1 帧率, 2 导入导出分割转换, 3 听写
    void AlignOptionClick(bool magnets);          // RadioButton1 (true), RadioButton2
    void TrackBarAutoAdjChange(int position);
    void InputStepChange(const std::string& text);
    void EditConvertChange(const std::string& text);
    void ButtonAutoAdjBeginClick();
    // ButtonAutoTime: every parked line placed onto its speech, away from the window's thread; pressed
    // again while it works, it stops the work and nothing changes.
    void ButtonAutoTimeClick();
    // Esc or closing the tool window while the auto-timing works: it stops, nothing changes.
    void StopAutoTiming();
    bool AutoTiming() const { return m_autoTiming; }
    void ButtonSkipBClick();
    void ButtonSkipRClick();
    void ButtonConvertClick();
    void ButtonSaveAsTxtClick();
    void ButtonSave2LClick();
    void ButtonReLoadTxtClick(const std::string& txtPath);  // "" when the choice was cancelled
    void ButtonSaveAsClick();
    void ShowToolReport(const std::string& report);
    void ButtonCutVideoClick();
    void EditSubTouched();
    void EditSubEnterKey(const std::string& text, const EnterBoxes& boxes);
    void ButtonSaveSubClick(const std::string& text);
    void ButtonPreSubClick();
    void ButtonNextSubClick();
    // A double-click on a caption beside the waveform: the dictation tab on its subtitle.
    void CaptionDblClick(CaptionKind which);
    // Ctrl+Z; Ctrl+Y and Ctrl+Shift+Z: every edit of timings or texts since the file was opened.
    const EditHistory& History() const { return m_history; }

    // The tips bar.
    void UpDownTipsMouseUp(int position);
    void TipsMouseEnter();
    void TipsMouseLeave();

    // Layout: the window was resized by the user or the system (the caption size and the wave
    // panel's margin are read from the settings file again while editing), and the places of the
    // controls for what the window measured.
    void ClientResized();
    FormLayout FormLayoutFor(const LayoutMeasures& measures);
    CaptionFonts CaptionFontsFor(int clientHeight) const;
    // The progress bar for a play-position bar WIDTH wide (it spans the client).
    ProgressBarPlace PanelPlayPostResize(int width);

    // The one tick of the session: the window calls it when NextTickInMs() has passed, with where
    // the pointer and the window are. It runs the timer handlers below that are due, in the order
    // of kTickOrder, each at its own interval.
    void Tick(const PointerSample& at);
    std::optional<int64_t> NextTickInMs() const;
    // Timer handlers, the steps of the tick. The pointer and the picture's steps get where the
    // pointer and the window are.
    void Timer4SaveFileTimer();
    void Timer4ShowWavTimer();
    void Timer4RemindTimer();
    void Timer4CutVideoTimer();
    void Timer2GetMouseXYTimer(const PointerSample& at);
    void Timer4VideoSeekTimer(const PointerSample& at);

    // Playback, for the keys, the wave panel and the tool window: the sound is the clock and the
    // picture follows it. VideoGoto jumps the play cursor to POINT ms (limited to the media); the
    // focus, the play regions and the wave panel follow.
    void VideoGoto(int64_t point);
    PlaybackControl& Control() { return m_control; }
    Playback& PlaybackState() { return m_playback; }

    // The buttons beside the wave panel (clicked, or just reached by the pointer) jump the play
    // cursor back or on by a few seconds.
    void ImageWavLClick();
    void ImageWavRClick();
    // The mouse on the wave panel, in the panel's pixels: clicks set points, presses above and below
    // the middle band drag, hovering moves the focus; entering it stops playback.
    void PaintWavMouseDown(const PointerEvent& e);
    void PaintWavMouseMove(const PointerEvent& e);
    void PaintWavMouseUp(const PointerEvent& e);
    void PaintWavMouseEnter();
    void PaintWavMouseLeave();
    // The mouse on the window's background and the pictures beside the video, in client pixels:
    // clicks at the play cursor or the drawn cursor, or a scrub drag.
    void FormMouseDown(const PointerEvent& e);
    void FormMouseMove(const PointerEvent& e);
    void FormMouseUp();
    // A click on the picture edits at the play cursor.
    void WMPonClick(PointerButton button);
    // The progress bar: the caps jump to the start and near the end; a press on the track jumps to
    // that place and a drag follows the pointer. X is in client coordinates.
    void ImagePPLHMouseDown();
    void ImagePPRHMouseDown();
    void ProgressMouseDown(int x);
    void ProgressMouseMove(int x);
    void ProgressMouseUp();

    // The tolerance chart: painted into ToleranceChart(), lit while the pointer is over it, which
    // shows the text of the subtitle under it; a click jumps there.
    void ToleranceChartResized(const ToleranceChartPlace& place);
    void PaintBoxTolerPaint();
    void PaintBoxTolerMouseEnter();
    void PaintBoxTolerMouseLeave();
    void PaintBoxTolerMouseMove(int x, int y);
    void PaintBoxTolerClick();
    const PixelImage& ToleranceChart() const { return m_chart.Picture(); }
    const ToleranceHintView& ToleranceHint() const { return m_chart.Hint(); }

    // The quality check, run after each write of the subtitle file, and its fix (the tool window's
    // check tab, one undo step). SETSHOTCHANGES gives the film's cuts once they are known.
    const std::vector<Problem>& Problems() const { return m_problems; }
    QualityLimits QualityLimitsNow() const;
    void SetShotChanges(const ShotChanges& shots);
    void ButtonFixTimingClick();

    // The list of every line (F10, ImageList), beside the main window: shown or hidden again. A
    // click on a row jumps to its line; a double-click edits its text as the dictation tab does
    // (LineListEditText gives the text to edit, nothing when the line cannot be edited).
    void ImageListClick();
    const LineList& Lines() const { return m_lines; }
    void LineListClick(int row);
    std::optional<std::string> LineListEditText(int row);
    void LineListTextEdited(int row, const std::string& text);

    int AppState() const { return m_appState; }
    // A film is being prepared, or set up (state 4, between the set-up's steps): the window answers
    // no request that would open, close or re-apply a file.
    bool Busy() const { return m_preparing || m_appState == 4; }
    const FormView& View() const { return m_view; }
    const WaveView& Wave() const { return m_wave.View; }
    const TimerSet& Timers() const { return m_timers; }
    const MediaFacts& Media() const { return m_session.Place.Media; }
    const OpenFiles& Files() const { return m_files; }
    bool FilesReady() const { return m_files.FilesReady; }
    const Settings& CurrentSettings() const { return m_settings; }
    WorkStats& Stats() { return m_stats; }
    int64_t PlayPos() const { return m_session.Place.PlayPos; }
    Document& Doc() { return m_session.Doc; }
    tle::Timeline& Timeline() { return m_session.Timeline; }
    TimingSession& Session() { return m_session; }
    const WavePanelPlace& Panel() const { return m_panel; }
    const Analysis& LoadedAnalysis() const { return m_analysis; }
    // The wave panel's picture, as the display tick and the timing edits paint it.
    const PixelImage& WavePicture() const { return m_wave.View.Picture; }
    bool WaveReaderOpen() const { return m_waveReader != nullptr; }

    // Where films' companion files may be written; the real file system unless a test says otherwise.
    void UseCompanionStore(const CompanionStore& store) { m_companions = &store; }

    // Held mouse buttons that make leaving editing wait.
    bool WaveDragging() const { return m_input.WaveDragging(); }
    bool BackgroundDown() const { return m_input.BackgroundDown(); }

private:
    class EngineViews;
    class PreparationReport;

    // States.
    void Apply();
    void ShowHomeScreen();
    void LeaveEditing();
    void HideBars(int state);
    void ShowDictationFor(int sub);
    void StoreSubCurr();
    void SaveAllAsChanged();
    // The subtitle file and other programs and editors (editor_files.cpp).
    void ClaimSubtitleFile();
    void LoadOtherVersion();
    void OfferSaveElsewhere();
    void TellWhenWavShrank();
    void ReleaseSound();
    void RunKeyCommand(FormKeyCommand command);
    void EscapeAtHome();
    void BackToWindow();
    void SwitchFullScreen();
    void FitToPicture();
    void CloseWhenIdle();
    // The auto-timing's words in the tips line, kept there SHOWNMS before the tips go on.
    void ShowToolTip(const std::string& text, int64_t shownMs);
    void ShowUnsureJump(int k);

    // Entering editing: begun at once, then stepped by the tick (the set-up step) while the player
    // learns the film's length and the window shows the wave panel; the window keeps answering in
    // between.
    enum class SetUpStep { kNone, kAwaitLength, kFinish };
    void EnterEditing();
    void SetUpTick();
    void AwaitSetUp(SetUpStep next, int inMs);
    void EndSetUpSteps();
    bool CompanionFilesThere() const;
    void ShowSettingUp();
    void ReadAnalysis();
    int ClampSubCurr();
    bool OpenWaveReader();
    void StartPlayer();
    bool ReadMediaLength();
    void AfterMediaLength();
    bool MediaLengthFits();
    void FailEntering();
    void FitSubtitlesToMedia();
    void ShowWavePanel();
    void FinishEntering();
    void StartSound();
    void PlaceCursorAtSubCurr();
    void StartEditingTimers(int64_t startMs);
    void ShowEditingScreen();

    // Opening media.
    void OpenSequence();
    bool PlaceSubtitleAwayFromFilm();
    void RejectDrop(const std::string& message);
    bool PreparatoryWork();
    bool LoadDocument(const OpenFiles& files, std::optional<PictureSize> picture);
    LoadRequest LoadRequestFor(const OpenFiles& files) const;
    void ShowLoadedLayer(const LoadResult& result);

    // Settings.
    void UseSettings(const Settings& settings);
    void IniSave();
    void ShowError(const std::string& text);

    // The tool window.
    ToolsMedia ToolsMediaNow() const;
    void ShowDictationFace(const DictationFace& face);
    void ShowTextToolsFace(const TextToolsFace& face);
    void ShowBatchFace();
    void FollowTool(const ToolsOutcome& out);
    void ToolJump(int64_t ms);
    void ToolLoop(const std::optional<PlayRegion>& region);
    void AfterUndo();
    void ShowEdits();
    void KeepPointerFacts();
    void PlaceTolerances();
    double PlayedShare() const;  // of the progress bar's track

    // Display tick and tips.
    void ShowProgress();
    void ShowTips();
    // The film's shot changes, looked for beside editing: started with the preparation (or on
    // entering editing), polled by the display tick, stopped when the film closes.
    void StartShotSearch();
    void PollShotSearch();
    void StopShotSearch();
    void ShowShotProgress(const std::string& text);
    void ShowWavNow();
    void ShowReadingSpeed();
    void ShowLineList();

    // The quality check.
    void RunQualityCheck();
    void ShowCheckFace();
    void ReadShotsCompanion();
    const ShotChanges& ShotsNow() const;

    // The keyboard and the mouse.
    int PanelY() const { return m_panel.MouseY - m_inputLayout.PanelWavTop; }
    void PointerAt(int x, int y);
    void ShowMouseIcon(int numb);
    void ShowWaveOutcome(const WaveMouseOutcome& out);
    void ShowWindowOutcome(const WindowMouseOutcome& out);
    void ShowWaveCursor(WaveCursor cursor);
    void ShowWindowCursor(WindowCursor cursor, bool playerDefault);

    // Playback and the pointer.
    void ShowPointer(const PointerOutcome& outcome);
    void ShowToolbarPictures(const ToolbarState& state);
    void ShowStatusLine(const PointerSample& at);
    ProgressBarSizes ProgressSizes() const;
    void SayWhenSilent(bool opened);

    EditorPorts m_ports;
    SystemCompanionStore m_systemCompanions;
    const CompanionStore* m_companions = &m_systemCompanions;
    EditorMark m_mark;             // tells other editors that the open subtitle file is edited here
    bool m_leaving = false;        // the last write before the file is closed is under way
    uint64_t m_wavFaultsSeen = 0;  // reads of the mapped WAV past an end it shrank to, when last told

    // The session.
    Settings m_settings;  // as the user set them: read at the start and when the settings window closes
    OpenFiles m_files;    // the open film and its companion files
    WorkStats m_stats;    // lifetime totals of keys, clicks, wheel turns, drags and snaps
    std::unique_ptr<EngineViews> m_engineViews;  // what the timing engine's edits change on screen
    // The subtitle document, its timeline index, the magnets, the timing settings and place, the
    // writer with its autosave, the reload after joins and splits, and the timing engine itself.
    TimingSession m_session;
    // The quality check's last findings, the film's cuts and the list of every line.
    std::vector<Problem> m_problems;
    ShotChanges m_shots;
    LineList m_lines;
    WavePanelPlace m_panel;  // the window's geometry: the pointer, the wave panel and its view
    TolerancePresenter m_chart{m_session.Doc, m_session.Timeline, m_session.Place, m_panel, m_ports.Ticks};
    Analysis m_analysis;                          // the waveform summary; its magnets go to the session
    std::unique_ptr<TReadWaveFile> m_waveReader;  // the film's WAV, open while editing
    WavePresenter m_wave;  // the wave panel: the waveform, the clock and the running captions
    // Playback: the rate, the play modes and regions, what the sound and the picture are, and the
    // control that turns the rate into sound and lets the picture follow.
    Playback m_playback;
    PlaybackControl m_control;
    Pointer m_pointer;         // what the pointer step remembers between ticks
    WindowPlace m_seekWindow;  // where the picture's tick last saw the window
    ProgressBarPlace m_progress;
    int m_progressWidth = 0;           // PanelPlayPost, as wide as the client
    int m_progressDrag = 0;            // 1 while a button is held on the progress bar
    EditHistory m_history;             // undo and redo of the open file's edits
    ToolsWindowActions m_toolActions;  // the tool window's controls at work
    TipsBar m_tipsBar;                 // the tips bar and the rest reminder
    TipsReminder m_tips;
    ShotChangesJob m_shotJob;
    std::string m_shotJobMedia;  // the film the search runs for
    int m_shotTipPercent = -1;   // the share last shown in the tips line
    std::string m_shotNotice;    // what the tips line says when the search failed
    std::string m_shotCaption;   // what the caption ends in while the search runs during editing
    // The keyboard, the wheel and the mouse; declared after everything they act on.
    Interaction m_input;
    InputLayout m_inputLayout;  // where the wave panel and the captions lie, for the input
    std::optional<WaveCursor> m_shownWaveCursor;

    // The window: what it shows and what it was last told, the display tick's memory, its client.
    FormView m_view;
    TimerSet m_timers;
    TickSchedule m_schedule;  // when each step of the tick is due
    FormView m_shownView;
    TimerSet m_shownTimers;
    int m_shownState = -1;
    ProgressBarPlace m_shownProgress;
    PointerLook m_shownLook;
    bool m_statusShown = false;                                // the caption is the Scroll Lock status line
    std::optional<std::pair<std::string, bool>> m_shownSpeed;  // the reading speed shown, its warning
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_captionLine = 0;  // the video area lies above it: PanelWav top - LabelStr height - 4

    // The application state and what its changes wait for.
    int m_appState = 0;
    bool m_playerOpen = false;
    bool m_preparing = false;
    SetUpStep m_setUp = SetUpStep::kNone;  // the set-up step the tick runs next
    int m_lengthPolls = 0;                 // the times the player was asked for the film's length
    int64_t m_setUpStartMs = 0;
    int m_stateAfterSetUp = 0;      // the bars hidden again (6, 7) once the set-up is over
    bool m_closeRequested = false;  // the window closes once the set-up is over
    bool m_destroyed = false;
    std::atomic<bool> m_cancel = false;  // the preparation stops soon: the window is closing
    // The auto-timing works aside, and is asked to stop.
    bool m_autoTiming = false;
    std::atomic<bool> m_autoTimeStop = false;
};

}  // namespace tle
