#pragma once

#include <string>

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
};

}  // namespace tle
