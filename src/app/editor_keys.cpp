// The keys: first those every state of the window answers (help, the other windows, the window
// modes, the bars, undo), then the editing keys of the open file.
#include <cmath>

#include "app/editor.h"

namespace tle {

bool Editor::ApplicationEvents1Message(const KeyEvent& key) {
    FormKeyContext context;
    context.AppState = m_appState;
    context.Busy = Busy();
    context.OtherWindowOpen = m_ports.Host.OtherWindowOpen();
    context.FullScreen = m_ports.Host.FullScreen();
    context.BarsShown = m_view.PanelMainState;
    const FormKeyCommand command = DecideFormKey(key, context);
    if (command != FormKeyCommand::None) {
        RunKeyCommand(command);
        return true;
    }
    KeyContext keys;
    keys.AppState = m_appState;
    keys.OtherWindowOpen = context.OtherWindowOpen;
    keys.CursorSub = Timeline().CursorSub;
    keys.Modes = m_playback.Modes;
    const KeyOutcome out = m_input.Keys().KeyMessage(key, keys, m_ports.Host.PlayerHasFocus());
    if (out.Toolbar) ClickToolbar(*out.Toolbar);
    if (out.TookBack) AfterUndo();
    if (out.UnsureLine) ShowUnsureJump(*out.UnsureLine);
    return out.Command != KeyCommand::None;
}

void Editor::RunKeyCommand(FormKeyCommand command) {
    FormHost& host = m_ports.Host;
    switch (command) {
        case FormKeyCommand::None:
        case FormKeyCommand::Swallow:
            return;
        case FormKeyCommand::ShowHelp:
            host.ShowHelp();
            return;
        // The other windows open after the key has been handled: they run modally.
        case FormKeyCommand::ShowSetupWindow:
            host.Post([this] { ImageSetupClick(); });
            return;
        case FormKeyCommand::ShowToolsWindow:
            host.Post([this] { ImageToolClick(); });
            return;
        case FormKeyCommand::ShowLineList:
            ImageListClick();
            return;
        case FormKeyCommand::SwitchFullScreen:
            SwitchFullScreen();
            return;
        case FormKeyCommand::FitWindow:
            host.FitWindow();
            return;
        case FormKeyCommand::FitToPicture:
            FitToPicture();
            return;
        case FormKeyCommand::ToggleToolbar:
            m_view.PanelMainState = !m_view.PanelMainState;
            Apply();
            return;
        case FormKeyCommand::HideBars:
            TransForm1State(host.FullScreen() ? 7 : 6);
            return;
        case FormKeyCommand::ShowBars:
            ShowBars();
            return;
        case FormKeyCommand::CloseFile:
            TransForm1State(1);
            return;
        case FormKeyCommand::BackToWindow:
            BackToWindow();
            return;
        case FormKeyCommand::RestoreHome:
            EscapeAtHome();
            return;
    }
}

// F11: a window with a border goes full screen and, while editing, hides the bars (7); a
// full-screen window gets its border back and, while editing, keeps the bars hidden (6).
void Editor::SwitchFullScreen() {
    const FullScreenSwitch next = F11FullScreenSwitch(!m_ports.Host.FullScreen(), m_appState);
    m_ports.Host.SetFullScreen(next.FullScreen);
    if (next.RequestState > 0) TransForm1State(next.RequestState);
    m_ports.Host.FormResize();
}

// Out of full screen, or the bars back: editing goes on in a normal window.
void Editor::BackToWindow() {
    if (m_ports.Host.FullScreen()) m_ports.Host.SetFullScreen(false);
    ShowBars();
}

// The window as wide as the picture's shape asks at the picture's present height, so that no bars
// show beside it.
void Editor::FitToPicture() {
    if (Media().VideoSourceHeight <= 0) return;
    const double width =
        static_cast<double>(Media().VideoSourceWidth) / Media().VideoSourceHeight * m_panel.VideoWindHeight;
    if (width >= 1) m_ports.Host.FitClientWidth(static_cast<int>(std::nearbyint(width)));
}

// At home there is no editing state to return to: bring back the border and the bars only.
void Editor::EscapeAtHome() {
    if (m_ports.Host.FullScreen()) m_ports.Host.SetFullScreen(false);
    m_view.PanelMainState = true;
    m_view.PanelTips = true;
    Apply();
    m_ports.Host.FormResize();
}

// Alt (or a key while the picture has the focus) makes the next display tick draw the whole wave
// panel, once until the tips timer ticks; over the wave panel the cursor follows Shift and Ctrl.
void Editor::FormKeyDown(const KeyEvent& key) {
    const FormKeyOutcome out =
        m_input.Keys().FormKeyDown(key, m_appState, m_ports.Host.PlayerHasFocus(), PanelY());
    if (out.WaveCursor) ShowWaveCursor(out.WaveCursor->Cursor);
}

void Editor::FormKeyUp(const KeyEvent& key) {
    const FormKeyOutcome out = m_input.Keys().FormKeyUp(key, PanelY());
    if (out.WaveCursor) ShowWaveCursor(out.WaveCursor->Cursor);
}

}  // namespace tle
