/*
 * Declares the Qt side of the UserDialogs interface, which lets callers ask and tell the user
 * things without knowing Qt. The methods share one piece of state, the parent window.
 */
#pragma once

#include "platform/user_dialogs.h"

class QWidget;

namespace tle {

// The boxes as Qt message boxes over the main window.
class QtUserDialogs final : public UserDialogs {
public:
    void SetParent(QWidget* parent) { m_parent = parent; }
    void ShowError(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& caption, const std::string& text) override;
    int AskChoice(const std::string& caption, const std::string& text,
                  const std::vector<std::string>& buttons) override;
    std::optional<std::string> AskSaveFileName(const std::string& caption,
                                               const std::string& suggested) override;

private:
    // Not owned. Null until SetParent is called, and the boxes then have no parent.
    QWidget* m_parent = nullptr;
};

}  // namespace tle
