#pragma once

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

    std::vector<std::string> errors;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    bool answer = true;
};

}  // namespace tle::test
