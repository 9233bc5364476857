#pragma once

#include <cstdint>
#include <string>

#include "app/editor_hooks.h"
#include "app/form_host.h"
#include "app/form_view.h"
#include "app/work_stats.h"
#include "document/document.h"
#include "files/ini_file.h"
#include "platform/clock.h"
#include "platform/sound_output.h"
#include "platform/user_dialogs.h"
#include "platform/video_player.h"
#include "timing/timeline.h"

namespace tle {

// The ports and the other parts of the editor that the application states drive.
struct EditorPorts {
    FormHost& Host;
    UserDialogs& Dialogs;
    Clock& Time;
    IniFile& Profile;
    VideoPlayer& Player;
    SoundOutput& Sound;
    EditorHooks& Hooks;
};

// Values that entering editing measures.
struct MediaInfo {
    int64_t MediaLength = 0;  // centiseconds
    int MediaSeconds = 0;
    int VideoSourceWidth = 1;
    int VideoSourceHeight = 1;
    int FrameTime = 41;
    int SamplesPer10ms = 0;
    int Channels = 0;
};

// The application states and lifecycle of the main window, without the window: what is shown,
// which timers run and what is built or released on the way in and out of editing.
class Editor {
public:
    Editor(Document& doc, Timeline& timeline, EditorPorts ports);

    // Requests state 1 (home), 5 (editing), 6 (bars hidden) or 7 (full screen); others do nothing.
    void TransForm1State(int state);
    void FormDestroy();
    // Escape or Tab while the bars are hidden: editing with all bars shown again.
    void ShowBars();

    // Opening media.
    void DropFiles(const std::vector<std::string>& paths);
    void FileTranslate();
    void CheckFileReady();
    void FileHistoryRefresh(const std::string& addFileName);
    void OpenRecent(int index);  // 1..6
    // A click on ImageHome; lightPixel tells whether the click hit the light part of its picture.
    void ImageHomeClick(bool lightPixel, bool shiftHeld);
    // Before the open dialog is shown: back home with nothing open.
    void PrepareOpenDialog();
    void ImageBackgroundDblClick();

    // After the settings window closed with changed options and the user chose to apply them:
    // leave editing, rebuild the analysis when CODE >= 10, and come back to the state left.
    void ApplyChangedOptions(int code);
    // The layer field changed: nothing is shown until the next load asks for the new layer.
    void LabeledEditLayerChange();

    // Timer handlers; the window's timers only call them.
    void Timer4SaveFileTimer();
    // The playback, wave view and video sync ticks; those parts fill them in.
    void Timer4VideoSeekTimer() {}
    void Timer2GetMouseXYTimer() {}
    void Timer4ShowWavTimer() {}

    int AppState() const { return m_appState; }
    const FormView& View() const { return m_view; }
    FormView& View() { return m_view; }
    const TimerSet& Timers() const { return m_timers; }
    TimerSet& Timers() { return m_timers; }
    const MediaInfo& Media() const { return m_media; }
    OpenFiles& Files() { return m_files; }
    bool FilesReady() const { return m_files.FilesReady; }
    WorkStats& Stats() { return m_stats; }
    int64_t PlayPos() const { return m_playPos; }

    // Held mouse buttons that make leaving editing wait.
    bool WaveDragging = false;
    bool BackgroundDown = false;

private:
    void ShowHomeScreen();
    void LeaveEditing();
    void EnterEditing();
    bool StartPlayer();
    void FailEntering();
    void ClampToMedia();
    void ShowDictationFor(int sub);
    void HideBars(int state);
    void OpenSequence();
    void RejectDrop(const std::string& message);
    void StoreSubCurr();
    void Apply() { m_ports.Host.ApplyView(); }

    Document& m_doc;
    Timeline& m_timeline;
    EditorPorts m_ports;
    FormView m_view;
    TimerSet m_timers;
    MediaInfo m_media;
    OpenFiles m_files;
    WorkStats m_stats;
    int m_appState = 0;
    bool m_playerOpen = false;
    bool m_waveOpen = false;
    int64_t m_playPos = 0;
};

}  // namespace tle
