#pragma once

#include <functional>
#include <string>

#include "app/form_view.h"
#include "app/layout.h"
#include "app/line_list.h"
#include "files/settings.h"
#include "input/input_events.h"
#include "input/wave_cursor.h"
#include "input/window_mouse.h"
#include "playback/progress_bar.h"
#include "timing/caption_labels.h"

namespace tle {

// What the editor asks of the window it runs in: show the state, lay the window out, let pending
// messages run during long steps, switch the window's modes and open the other windows. The window
// answers with its own events, which it translates and hands to the editor.
class FormHost {
public:
    virtual ~FormHost() = default;

    // The state view: what is shown, the captions and buttons, and how the timers run. Called only
    // when something in it changed.
    virtual void ApplyState(const FormView& view, const TimerSet& timers) = 0;
    // Lays the window out for the current state (Editor::FormLayoutFor gives the places).
    virtual void FormResize() = 0;

    // Runs WORK once the event under way has been handled.
    virtual void Post(std::function<void()> work) = 0;

    virtual int ScreenWidth() const = 0;
    virtual bool FullScreen() const = 0;
    // Full screen without a border, or back to a normal window with one.
    virtual void SetFullScreen(bool on) = 0;
    // The window's first size, centred on its screen.
    virtual void FitWindow() = 0;
    // A normal window with a border whose client is WIDTH wide, moved left where it would leave the
    // screen.
    virtual void FitClientWidth(int width) = 0;
    // The settings window and the tool window (or a box) are open and have the keys.
    virtual bool OtherWindowOpen() const = 0;

    virtual void ShowHelp() = 0;
    // Shows the settings window with SHOWN in its controls, modally; what the controls hold when it
    // closes.
    virtual Settings ShowSetupWindow(const Settings& shown) = 0;
    virtual void ShowToolsWindow() = 0;
    // The open dialog; the chosen media, or empty.
    virtual std::string AskMediaFile() = 0;
    // The folder dialog, OFFERED chosen at first; empty when cancelled. A host without one takes
    // the offered folder.
    virtual std::string AskFolder(const std::string& title, const std::string& offered) {
        (void)title;
        return offered;
    }
    // Closes the window (after a close that had to wait for the set-up).
    virtual void Close() = 0;
    // The keys held down at this moment (the sound opens quieter while Shift or Ctrl is held).
    virtual HeldKeys KeysHeld() const = 0;
    // The picture has the keyboard focus (a key then makes the next tick draw everything).
    virtual bool PlayerHasFocus() const = 0;
};

// The three running captions above the wave panel.
enum class CaptionSlot { Prev, Cur, Next };

// The cursors and the mouse picture after a pointer step.
struct PointerLook {
    int PlayerCursor = 0;                 // the picture's cursor 1..11, which tells the speed; 0 leaves it
    bool BackgroundPlayerCursor = false;  // ImageBackground takes the player's cursor, else the default
    bool WindowDefaultCursor = false;     // the main window's cursor becomes the default
    int MouseIcon = 0;                    // ImageMouse1..8 shows; 0 leaves it
    bool operator==(const PointerLook&) const = default;
};

// LabelTolerSrt: a subtitle's text over the tolerance chart, in the toolbar's coordinates.
struct ToleranceHintView {
    bool Visible = false;
    std::string Text;
    int Left = 0;
    int Top = 0;
    bool operator==(const ToleranceHintView&) const = default;
};

// What the editor's ticks and the pointer change, one narrow update each; nothing here reads or
// lays out anything.
class TickView {
public:
    virtual ~TickView() = default;
    virtual void ShowClock(const std::string& text) = 0;  // LabelBigTime
    // LabelStrPrev, LabelStr or LabelStrNext: text, place, colour and alignment.
    virtual void ShowCaption(CaptionSlot slot, const CaptionLabel& label) = 0;
    // Columns FROMX..TOX of the wave panel are painted again.
    virtual void RepaintWave(int fromX, int toX) = 0;
    // The pointer's cursor over the wave panel: which click or drag a press there starts.
    virtual void ShowWaveCursor(WaveCursor cursor) = 0;
    // The toolbar's mouse pictures: NUMB (1..8) shows, the others hide.
    virtual void ShowMouseIcon(int numb) = 0;
    // The main window's cursor after a press or move on its background (kUnchanged leaves it); with
    // PLAYERDEFAULT the picture's cursor becomes the default one too.
    virtual void ShowWindowCursor(WindowCursor cursor, bool playerDefault) = 0;
    // The progress bar's played part and marker.
    virtual void ShowProgress(const ProgressBarPlace& place) = 0;
    virtual void ShowPointer(const PointerLook& look) = 0;
    // The tolerance chart's picture was painted again (Editor::ToleranceChart).
    virtual void RepaintToleranceChart() = 0;
    virtual void ShowToleranceHint(const ToleranceHintView& hint) = 0;
    // The window's caption as a status line (Scroll Lock), and back to the state's own caption.
    virtual void ShowStatus(const std::string& text) = 0;
    // The reading speed of the subtitle in focus ("" when there is none), in the warning colour
    // when it reads faster than its limit.
    virtual void ShowReadingSpeed(const std::string& text, bool warn) = 0;
    // The list of every line: which rows to show again, and where the focus went (Editor::Lines).
    virtual void ShowLineList(const LineListChange& change) = 0;
};

}  // namespace tle
