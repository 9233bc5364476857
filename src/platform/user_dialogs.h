#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tle {

// The modal boxes the user sees. The core composes the whole text; the adapter only shows it
// (an error box has one OK button whose caption is two full-width spaces).
class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    virtual void ShowError(const std::string& text) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    // A question box with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
    // A question box with one button per entry of BUTTONS (two or more); the index of the one
    // clicked. Enter picks the first; closing the box picks the last. Where a box cannot offer more than Yes
    // and No, Yes is the first button and No the last.
    virtual int AskChoice(const std::string& caption, const std::string& text,
                          const std::vector<std::string>& buttons) {
        return AskYesNo(caption, text) ? 0 : static_cast<int>(buttons.size()) - 1;
    }
    // A file dialog that names a file to write, starting at SUGGESTED (its folder may be
    // unwritable: the adapter then starts where the user can write); nothing when cancelled.
    virtual std::optional<std::string> AskSaveFileName(const std::string& caption,
                                                       const std::string& suggested) {
        (void)caption;
        (void)suggested;
        return std::nullopt;
    }
};

}  // namespace tle
