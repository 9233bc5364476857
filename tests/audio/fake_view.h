#pragma once

#include <string>
#include <vector>

#include "audio/preparation_view.h"

namespace tle::test {

// Records what the window would show while a film is prepared.
class FakeView final : public PreparationView {
public:
    void ShowProgress(int position) override {
        progress.push_back(position);
        visible = true;
    }
    void HideProgress() override { visible = false; }
    void ShowTips(const std::string& text) override { tips.push_back(text); }
    void HideTips() override { tipsHidden = true; }
    void SetCaption(const std::string& text) override { caption = text; }
    bool CancelRequested() const override { return cancelAfter >= 0 && ++m_cancelPolls > cancelAfter; }

    std::vector<int> progress;
    std::vector<std::string> tips;
    std::string caption;
    bool visible = false;
    bool tipsHidden = false;
    int cancelAfter = -1;  // polls answered No before the first Yes; -1: never

private:
    mutable int m_cancelPolls = 0;
};

}  // namespace tle::test
