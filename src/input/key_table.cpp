/*
 * Turns one key press into at most one command and changes no state itself, so carrying the
 * command out is left to the caller. DecideKey tries its cases in a fixed order: another window
 * open, undo and redo, the toolbar toggles, and last the editing keys, which need an open file.
 * Toolbar and Editing are plain lookups, and an empty or None result means the key is not theirs.
 */
#include "input/key_table.h"

namespace tle {
namespace {

// The toggles: each key clicks the picture that is showing, which switches its mode over.
KeyDecision Toolbar(int key, const PlayModes& m) {
    // The picture returned is the one on show for the mode's current value: with DialogOnly set, Q
    // asks for kDialogOnly, otherwise for kDialog.
    switch (key) {
        case 'Q':
        case '2':
        case 'O':
            return {KeyCommand::ToolbarClick,
                    m.DialogOnly ? ToolbarImage::kDialogOnly : ToolbarImage::kDialog};
        case '3':
        case '4':
            return {KeyCommand::ToolbarClick, m.HeadTailOnly ? ToolbarImage::kHeadTail : ToolbarImage::kFish};
        case 'T':
        case 'I':
            return {KeyCommand::ToolbarClick, m.LoopPlay ? ToolbarImage::kLoop : ToolbarImage::kFlat};
        default:
            return {};
    }
}

KeyCommand AtPlayCursor(KeyCommand command, int cursorSub) {
    return cursorSub < 0 ? KeyCommand::MoveToHere : command;
}

// Letters are matched as capital key codes, so Shift does not change the match; only Y reads it.
// Ctrl is not looked at here, so Ctrl+S moves the subtitle just as S does.
KeyCommand Editing(int key, const HeldKeys& held, int cursorSub) {
    switch (key) {
        case 'S':
        case vk::Left:
            return KeyCommand::MoveEarlier;
        case 'F':
        case vk::Right:
            return KeyCommand::MoveLater;
        case 'D':
        case vk::Down:
        case vk::Clear:
        case vk::Add:
            return KeyCommand::OutLater;
        case 'E':
        case vk::Up:
        case vk::Numpad5:
        case vk::Subtract:
            return KeyCommand::OutEarlier;
        case 'R':
        case vk::Next:
            return KeyCommand::NextRegion;
        case 'W':
        case vk::Prior:
            return KeyCommand::PrevRegion;
        case 'X':
            return KeyCommand::Shear;
        case 'C':
        case vk::Back:
            return KeyCommand::Joint;
        case 'V':
        case vk::Insert:
        case 'N':
            return KeyCommand::MoveToHere;
        case 'J':
            return AtPlayCursor(KeyCommand::CutIn, cursorSub);
        case 'K':
        case 'L':
            return AtPlayCursor(KeyCommand::CutOut, cursorSub);
        case vk::Comma:
            return KeyCommand::Put1;
        case vk::Period:
            return KeyCommand::Get1;
        case vk::Delete:
        case 'Z':
        case 'U':
            return KeyCommand::DelSub;
        case 'A':
            return KeyCommand::SeekBack;
        case 'G':
            return KeyCommand::SeekForward;
        case vk::Space:
        case vk::Return:
        case 'H':
            return KeyCommand::PlayRegion;
        case 'Y':
            return held.Shift ? KeyCommand::PrevUnsure : KeyCommand::NextUnsure;
        default:
            return KeyCommand::None;
    }
}

}  // namespace

KeyDecision DecideKey(const KeyEvent& key, const KeyContext& c) {
    if (c.OtherWindowOpen) return {};
    const bool editing = c.AppState > 4;
    // Ctrl+Z and Ctrl+Y belong to undo alone: a slip of the finger must not also clear or move.
    if (key.Held.Ctrl && (key.Key == 'Z' || key.Key == 'Y')) {
        if (!editing) return {};
        // Ctrl+Y gives Redo with or without Shift, while Ctrl+Z gives Redo only with Shift held.
        return {key.Key == 'Y' || key.Held.Shift ? KeyCommand::Redo : KeyCommand::Undo};
    }
    // This comes before the test for an open file because the play modes can be switched in every
    // state. The two tables share no key, so the order decides nothing else.
    if (const KeyDecision toggle = Toolbar(key.Key, c.Modes); toggle.Command != KeyCommand::None)
        return toggle;
    if (!editing) return {};
    return {Editing(key.Key, key.Held, c.CursorSub)};
}

// A command not listed falls to false, so a new one that changes the document has to be added here
// to count as an edit.
bool EditsDocument(KeyCommand command) {
    switch (command) {
        case KeyCommand::MoveEarlier:
        case KeyCommand::MoveLater:
        case KeyCommand::OutLater:
        case KeyCommand::OutEarlier:
        case KeyCommand::Shear:
        case KeyCommand::Joint:
        case KeyCommand::MoveToHere:
        case KeyCommand::CutIn:
        case KeyCommand::CutOut:
        case KeyCommand::Put1:
        case KeyCommand::Get1:
        case KeyCommand::DelSub:
            return true;
        default:
            return false;
    }
}

}  // namespace tle
