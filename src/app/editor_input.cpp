// The wheel and the mouse while editing: the window's events, in the core's terms, go to the
// interaction, and the cursors and the mouse picture it asks for are shown.
#include "app/editor.h"

namespace tle {

// The handlers know the pointer before the next pointer tick does: the wheel's mode and the wave
// panel's cursor read it.
void Editor::PointerAt(int x, int y) {
    m_panel.MouseX = x;
    m_panel.MouseY = y;
    KeepPointerFacts();
}

// What the timing engine needs to know of the pointer's place, in its own terms.
void Editor::KeepPointerFacts() {
    m_session.Place.PointerBelowPicture = m_panel.PointerBelowPicture();
}

void Editor::FormMouseWheel(const WheelEvent& turn, int x, int y) {
    if (m_appState < 5) return;
    PointerAt(x, y);
    m_input.WheelTurn(turn, {m_appState, m_ports.Host.OtherWindowOpen(), m_inputLayout});
}

void Editor::PaintWavMouseDown(const PointerEvent& e) {
    if (m_appState < 5) return;
    PointerAt(m_panel.PanelWavLeft + e.X, m_inputLayout.PanelWavTop + e.Y);
    ShowWaveOutcome(m_input.Wave().PaintWavMouseDown(e));
}

void Editor::PaintWavMouseMove(const PointerEvent& e) {
    if (m_appState < 5) return;
    PointerAt(m_panel.PanelWavLeft + e.X, m_inputLayout.PanelWavTop + e.Y);
    ShowWaveOutcome(m_input.Wave().PaintWavMouseMove(e));
}

void Editor::PaintWavMouseUp(const PointerEvent& e) {
    if (m_appState < 5) return;
    ShowWaveOutcome(m_input.Wave().PaintWavMouseUp(e));
}

void Editor::PaintWavMouseEnter() {
    if (m_appState < 5) return;
    m_input.Wave().PaintWavMouseEnter();
}

void Editor::PaintWavMouseLeave() {
    if (m_appState < 5) {
        m_session.Place.MouseOverWave = false;
        return;
    }
    ShowWaveOutcome(m_input.Wave().PaintWavMouseLeave());
    m_shownWaveCursor.reset();
}

void Editor::FormMouseDown(const PointerEvent& e) {
    if (m_appState < 5) return;
    PointerAt(e.X, e.Y);
    ShowWindowOutcome(m_input.Window().FormMouseDown(e, m_appState, m_inputLayout));
}

void Editor::FormMouseMove(const PointerEvent& e) {
    if (m_appState < 5) return;
    PointerAt(e.X, e.Y);
    ShowWindowOutcome(m_input.Window().FormMouseMove(e, m_appState, m_inputLayout));
}

// The drag cursor of a scrub goes with the button.
void Editor::FormMouseUp() {
    const bool scrubbed = BackgroundDown();
    m_input.Window().FormMouseUp();
    if (scrubbed) ShowWindowCursor(WindowCursor::kDefault, false);
}

void Editor::ImageWavLClick() {
    if (m_appState >= 5) m_input.ImageWavClick(false, m_panel.PanelWavWidth);
}

void Editor::ImageWavRClick() {
    if (m_appState >= 5) m_input.ImageWavClick(true, m_panel.PanelWavWidth);
}

void Editor::ShowWaveOutcome(const WaveMouseOutcome& out) {
    if (out.Cursor) {
        ShowWaveCursor(out.Cursor->Cursor);
        ShowMouseIcon(out.Cursor->MouseIcon);
    }
    if (out.MouseIcon != 0) ShowMouseIcon(out.MouseIcon);
    if (out.DefaultCursors) ShowWindowCursor(WindowCursor::kDefault, true);
}

void Editor::ShowWindowOutcome(const WindowMouseOutcome& out) {
    // The picture's cursor is put back to the default only once: the pointer tick shows the speed
    // again when the pointer comes back.
    const bool playerDefault = out.PlayerCursorDefault && m_shownLook.PlayerCursor != 0;
    if (out.Cursor != WindowCursor::kUnchanged || playerDefault) ShowWindowCursor(out.Cursor, playerDefault);
    if (out.Wave) ShowWaveCursor(out.Wave->Cursor);
    if (out.MouseIcon != 0) ShowMouseIcon(out.MouseIcon);
}

// The cursors the pointer tick set are no longer what shows: its next look is told in full.
void Editor::ShowWindowCursor(WindowCursor cursor, bool playerDefault) {
    m_ports.Ticks.ShowWindowCursor(cursor, playerDefault);
    if (playerDefault) m_shownLook.PlayerCursor = 0;
    if (cursor != WindowCursor::kUnchanged) m_shownLook.BackgroundPlayerCursor = false;
}

// The window hears of the wave panel's cursor only when it changes.
void Editor::ShowWaveCursor(WaveCursor cursor) {
    if (m_shownWaveCursor == cursor) return;
    m_shownWaveCursor = cursor;
    m_ports.Ticks.ShowWaveCursor(cursor);
}

// The pointer tick shows its own mouse pictures only when they change: it learns of this one too.
void Editor::ShowMouseIcon(int numb) {
    if (numb == m_shownLook.MouseIcon) return;
    m_shownLook.MouseIcon = numb;
    m_ports.Ticks.ShowMouseIcon(numb);
}

}  // namespace tle
