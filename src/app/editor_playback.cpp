// The pointer and the picture's ticks, the jumps of the play cursor, the progress bar and the
// toolbar's toggles: the sound is the clock, the picture follows it, and the pointer over the
// picture sets the speed.
#include <algorithm>

#include "app/editor.h"
#include "input/picture_click.h"
#include "input/window_mouse.h"
#include "playback/video_status.h"

namespace tle {

// The pointer's place sets the rate, then the playback step turns the rate into sound and lets the
// picture follow. While the tool window has the keys the pointer is left alone, but playback goes
// on: the user types what is heard.
void Editor::Timer2GetMouseXYTimer(const PointerSample& at) {
    if (m_appState < 5) return;
    PointerInput in;
    in.Active = at.Active;
    in.WindowLeft = at.WindowLeft;
    in.WindowTop = at.WindowTop;
    in.InClient = at.InClient;
    in.X = at.X;
    in.Y = at.Y;
    in.ClientWidth = m_clientWidth;
    in.CaptionLine = m_captionLine;
    in.OverWave = m_session.Place.MouseOverWave;
    in.BackgroundDown = BackgroundDown();
    const PointerOutcome o = PointerStep(m_pointer, m_playback, m_panel, in, m_settings);
    KeepPointerFacts();
    if (o.FullRepaint) m_wave.View.FullRepaint = true;
    ShowPointer(o);
    if (o.StopPlayback) {
        m_control.PlaybackStep(false);
        return;
    }
    if (o.ShowWavNow) ShowWavNow();
    m_control.PlaybackStep(true);
}

// The cursors tell the speed; the window hears of them only when they change.
void Editor::ShowPointer(const PointerOutcome& o) {
    if (!o.Ran) return;
    PointerLook look;
    look.PlayerCursor = o.PlayerCursor;
    look.BackgroundPlayerCursor = o.InVideoArea;
    look.WindowDefaultCursor = o.BelowCaptionLine;
    // No picture from the step leaves the one the wave panel or the background showed.
    look.MouseIcon = o.MouseIcon != 0 ? o.MouseIcon : m_shownLook.MouseIcon;
    if (look == m_shownLook) return;
    m_shownLook = look;
    m_ports.Ticks.ShowPointer(look);
}

// The pointer came back into the window: the wave panel is drawn whole at once.
void Editor::ShowWavNow() {
    m_wave.View.LastShownPos = -100;
    m_wave.View.FullRepaint = true;
    Timer4ShowWavTimer();
}

void Editor::Timer4VideoSeekTimer(const PointerSample& at) {
    if (m_appState < 5) return;
    if (m_seekWindow.Moved(at.WindowLeft, at.WindowTop)) m_wave.View.LastShownPos = -100;
    ShowStatusLine(at);
}

// While Scroll Lock is on the caption tells where the pointer, the picture and the sound are; once
// it is off again the caption is the file's own.
void Editor::ShowStatusLine(const PointerSample& at) {
    if (!at.ScrollLock) {
        if (m_statusShown) m_ports.Ticks.ShowStatus(m_view.Caption);
        m_statusShown = false;
        return;
    }
    const TimingPlace& place = m_session.Place;
    VideoStatus status;
    status.MouseX = m_panel.MouseX;
    status.MouseY = m_panel.MouseY;
    status.MediaSeconds = place.Media.MediaSeconds;
    status.FrameTime = Media().FrameTime;
    status.PlayerMs = static_cast<int64_t>(m_ports.Player.PositionSeconds() * 1000);
    status.PlayPos = place.PlayPos;
    m_statusShown = true;
    m_ports.Ticks.ShowStatus(ScrollLockCaption(status));
}

void Editor::VideoGoto(int64_t point) {
    if (m_appState < 5) return;
    m_control.VideoGoto(point);
    m_session.Engine.FindCursorSubInWav(WaveWindowOf(m_panel));
    m_wave.View.FullRepaint = true;
}

void Editor::WMPonClick(PointerButton button) {
    if (m_appState < 5) return;
    tle::WMPonClick(m_session.Engine, Timeline().CursorSub, m_session.Place.PlayPos, button,
                    m_stats.ClickCount);
    ShowEdits();
    m_history.Record();  // one click, one step of undo
}

ProgressBarPlace Editor::PanelPlayPostResize(int width) {
    m_progressWidth = width;
    m_progress =
        tle::PanelPlayPostResize(ProgressSizes(), m_session.Place.Media.MediaLength, m_session.Place.PlayPos);
    m_shownProgress = m_progress;
    return m_progress;
}

ProgressBarSizes Editor::ProgressSizes() const {
    ProgressBarSizes sizes;
    sizes.PanelWidth = m_progressWidth;
    return sizes;
}

void Editor::ShowProgress() {
    if (m_progress == m_shownProgress) return;
    const bool moved = m_progress.PlayedWidth != m_shownProgress.PlayedWidth;
    m_shownProgress = m_progress;
    m_ports.Ticks.ShowProgress(m_progress);
    // The lit chart marks the play position under its axis.
    if (moved && m_chart.Hint().Visible) PaintBoxTolerPaint();
}

void Editor::ImagePPLHMouseDown() {
    VideoGoto(ProgressLeftCapTarget());
}

void Editor::ImagePPRHMouseDown() {
    VideoGoto(ProgressRightCapTarget(m_session.Place.Media.MediaLength));
}

void Editor::ProgressMouseDown(int x) {
    if (m_appState < 5) return;
    m_progressDrag = 1;
    const int64_t target =
        ProgressPressTarget(ProgressSizes(), m_session.Place.Media.MediaLength, x, m_progress);
    ShowProgress();
    VideoGoto(target);
}

void Editor::ProgressMouseMove(int x) {
    if (m_appState < 5 || m_progressDrag <= 0) return;
    const int64_t target =
        ProgressDragTarget(ProgressSizes(), m_session.Place.Media.MediaLength, x, m_progress);
    if (target >= 0) VideoGoto(target);
    ShowProgress();
}

void Editor::ProgressMouseUp() {
    m_progressDrag = 0;
}

// The toggles switch the play modes, the pitch mode, the step size and the magnets; the pictures
// show what is on, and what the switch asks for follows.
void Editor::ClickToolbar(ToolbarImage image) {
    ToolbarState state{m_playback.Modes, m_settings.Sing, m_session.Settings.StepDivisor,
                       m_settings.UseMagnet};
    const ToolbarFollowUp then = ClickToolbarImage(image, state);
    m_playback.Modes = state.Modes;
    m_settings.Sing = state.Sing;
    m_session.Settings.StepDivisor = state.StepDivisor;
    m_settings.UseMagnet = m_session.Settings.UseMagnet = state.UseMagnet;
    ShowToolbarPictures(state);
    Apply();
    if (then.RepaintWave) {
        m_wave.View.LastShownPos = -100;
        m_wave.View.FullRepaint = true;
    }
    if (then.RefreshEdge) m_control.RefreshEdge();
    if (then.CheckEdge) m_control.CheckEdge(m_session.Place.PlayPos);
    if (then.SaveSettings) IniSave();
}

void Editor::ShowToolbarPictures(const ToolbarState& state) {
    const ToolbarPictures pictures = ToolbarPicturesFor(state);
    m_view.ImageDialogOnly = pictures.ImageDialogOnly;
    m_view.ImageHeadTail = pictures.ImageHeadTail;
    m_view.ImageLoop = pictures.ImageLoop;
    m_view.ImagePitch = pictures.ImagePitch;
    m_view.ImageGlasses = pictures.ImageGlasses;
    m_view.ImageSN = pictures.ImageSN;
}

}  // namespace tle
