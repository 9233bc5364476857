/*
 * Maps a key and the window's state to one command and changes nothing itself; the caller carries
 * it out. DecideFormKey checks for another open window first, then Busy, and only then the key.
 * Tab and Esc have helpers that split AppState into up to 1, 2 to 4, and 5 or more.
 */
#include "input/form_keys.h"

namespace tle {

namespace {

FormKeyCommand Tab(const FormKeyContext& c) {
    if (c.AppState <= 1) return FormKeyCommand::ToggleToolbar;
    if (c.AppState < 5) return FormKeyCommand::Swallow;
    return c.BarsShown ? FormKeyCommand::HideBars : FormKeyCommand::ShowBars;
}

FormKeyCommand Escape(const FormKeyContext& c) {
    if (c.AppState <= 1) return FormKeyCommand::RestoreHome;
    if (c.AppState < 5) return FormKeyCommand::Swallow;
    // CloseFile needs both visible bars and a border, so Esc in full screen first restores the
    // window and cannot close the file in the same press.
    return c.BarsShown && !c.FullScreen ? FormKeyCommand::CloseFile : FormKeyCommand::BackToWindow;
}

}  // namespace

FormKeyCommand DecideFormKey(const KeyEvent& key, const FormKeyContext& c) {
    if (c.OtherWindowOpen) return FormKeyCommand::None;
    // While a film is set up only help is let through, and it opens nothing: the set-up must not
    // be torn down or re-applied beneath itself.
    if (c.Busy) return key.Key == vk::F1 ? FormKeyCommand::None : FormKeyCommand::Swallow;
    switch (key.Key) {
        case vk::F1:
            return FormKeyCommand::ShowHelp;
        case vk::F8:
            return FormKeyCommand::ShowSetupWindow;
        case vk::F9:
            return FormKeyCommand::ShowToolsWindow;
        case vk::F10:
            // Below 5 this key is passed on, not swallowed as Tab and Esc are at 2 to 4.
            return c.AppState >= 5 ? FormKeyCommand::ShowLineList : FormKeyCommand::None;
        case vk::F11:
            return FormKeyCommand::SwitchFullScreen;
        case vk::Grave:
            return c.AppState <= 1 ? FormKeyCommand::FitWindow : FormKeyCommand::FitToPicture;
        case vk::Tab:
            return Tab(c);
        case vk::Escape:
            return Escape(c);
        default:
            return FormKeyCommand::None;
    }
}

}  // namespace tle
