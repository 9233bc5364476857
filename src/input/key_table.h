#pragma once

#include "input/input_events.h"
#include "playback/playback_state.h"
#include "playback/toolbar_toggles.h"

namespace tle {

// What a key asks of the editing session, beyond the window keys of DecideFormKey.
enum class KeyCommand {
    None,
    ToolbarClick,  // a play mode on or off: the toolbar picture of KeyDecision::Image is clicked
    MoveEarlier,   // S, Left: the subtitle in focus one key step earlier
    MoveLater,     // F, Right
    OutLater,      // D, Down, Clear, numpad +: its out-point later
    OutEarlier,    // E, Up, numpad 5, numpad -
    NextRegion,    // R, Page Down
    PrevRegion,    // W, Page Up
    Shear,         // X: split it
    Joint,         // C, Backspace: join it with the one before
    MoveToHere,    // V, Insert, N; J, K, L with nothing in focus: a subtitle at the play cursor
    CutIn,         // J: its in-point at the play cursor
    CutOut,        // K, L: its out-point at the play cursor
    Put1,          // comma: its first character to the one before
    Get1,          // period: the last character of the one before to its front
    DelSub,        // Delete, Z, U: clear it
    SeekBack,      // A
    SeekForward,   // G
    PlayRegion,    // Space, Enter, H: the current region from its start
    NextUnsure,    // Y: the play cursor to the next line the auto-timing was unsure of
    PrevUnsure,    // Shift+Y: to the one before
    Undo,          // Ctrl+Z
    Redo,          // Ctrl+Y, Ctrl+Shift+Z
};

// The state a key meets.
struct KeyContext {
    int AppState = 0;
    bool OtherWindowOpen = false;  // the settings or the tool window is visible: no key is a command
    int CursorSub = -1;
    PlayModes Modes;  // which picture of each toolbar pair is showing
};

struct KeyDecision {
    KeyCommand Command = KeyCommand::None;
    ToolbarImage Image = ToolbarImage::kDialog;  // for ToolbarClick
    bool operator==(const KeyDecision&) const = default;
};

// The editing keys and the play-mode keys. The play-mode keys act in every state, the editing keys
// only with a file open (AppState > 4). With Ctrl held, Z and Y only take back and redo.
KeyDecision DecideKey(const KeyEvent& key, const KeyContext& context);

// True for the commands that change the document (and so are recorded for undo).
bool EditsDocument(KeyCommand command);

}  // namespace tle
