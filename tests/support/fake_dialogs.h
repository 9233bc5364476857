#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/user_dialogs.h"

namespace tle::test {

// Records every box instead of showing it; questions get the prepared answer.
class FakeDialogs final : public UserDialogs {
public:
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool AskYesNo(const std::string& caption, const std::string& text) override {
        questions.push_back(caption + "|" + text);
        return answer;
    }

    int AskChoice(const std::string& caption, const std::string& text,
                  const std::vector<std::string>& buttons) override {
        std::string asked = caption + "|" + text;
        for (const std::string& b : buttons)
            asked += "|" + b;
        choices.push_back(asked);
        return choice < 0 ? static_cast<int>(buttons.size()) - 1 : choice;
    }
    std::optional<std::string> AskSaveFileName(const std::string& caption,
                                               const std::string& suggested) override {
        saveAsAsked.push_back(caption + "|" + suggested);
        if (saveAs.empty()) return std::nullopt;
        std::string name = saveAs.front();
        saveAs.pop_front();
        return name;
    }

    std::vector<std::string> errors;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    bool answer = true;
    std::vector<std::string> choices;  // caption|text|button|button...
    int choice = 0;                    // the button chosen; -1: the box is closed (the last button)
    std::vector<std::string> saveAsAsked;
    std::deque<std::string> saveAs;  // the names the save dialog gives, one per question; then cancelled
};

}  // namespace tle::test
