#pragma once

#include "input/input_events.h"

namespace tle {

// What the keys that act in every state of the window ask for: help, the other windows, the window
// modes and the bars. The editing keys, undo among them, come after them.
enum class FormKeyCommand {
    None,              // not one of these: the key goes on to the control that has the focus
    Swallow,           // one of these, with nothing to do now (a film is being set up)
    ShowHelp,          // F1
    ShowSetupWindow,   // F8
    ShowToolsWindow,   // F9
    ShowLineList,      // F10: the list of every line, shown or hidden
    SwitchFullScreen,  // F11
    FitWindow,         // the grave key at home: the window's first size, centred
    FitToPicture,      // the grave key with a file open: the window as wide as the picture asks
    ToggleToolbar,     // Tab at home
    HideBars,          // Tab while editing with the bars shown
    ShowBars,          // Tab with the bars hidden
    CloseFile,         // Esc with the bars shown in a window with a border
    BackToWindow,      // Esc in full screen or with the bars hidden: border and bars back
    RestoreHome,       // Esc at home: border and bars back, no file to edit
};

// The state a key meets.
struct FormKeyContext {
    int AppState = 0;
    bool Busy = false;             // a film is being prepared or set up
    bool OtherWindowOpen = false;  // the settings or the tool window (or a box) has the keys
    bool FullScreen = false;       // the window has no border
    bool BarsShown = true;         // PanelMainState is visible
};

FormKeyCommand DecideFormKey(const KeyEvent& key, const FormKeyContext& context);

}  // namespace tle
