#pragma once

#include <string>

namespace tle {

// What the window shows while a film's sound is prepared: the progress bar ProgressBar1, the tips
// text StaticTextTips and the caption. The preparation may run off the window's thread; an
// implementation then hands every call over to the window's thread.
class PreparationView {
public:
    virtual ~PreparationView() = default;
    virtual void ShowProgress(int position) = 0;
    virtual void HideProgress() = 0;
    virtual void ShowTips(const std::string& text) = 0;
    virtual void HideTips() = 0;
    virtual void SetCaption(const std::string& text) = 0;
    // Polled while waiting for ffmpeg: true stops the work (the window is being closed).
    virtual bool CancelRequested() const { return false; }
};

// A view that shows nothing: for work without a window, or whose progress is shown elsewhere.
class SilentPreparationView : public PreparationView {
public:
    void ShowProgress(int) override {}
    void HideProgress() override {}
    void ShowTips(const std::string&) override {}
    void HideTips() override {}
    void SetCaption(const std::string&) override {}
};

// Moves the bar only forward within one step, as the long loops do.
class ProgressRatchet {
public:
    explicit ProgressRatchet(PreparationView& view) : m_view(view) {}
    void Start(int position) {
        m_last = position;
        m_view.ShowProgress(position);
    }
    void Advance(int position) {
        if (position <= m_last) return;
        m_last = position;
        m_view.ShowProgress(position);
    }

private:
    PreparationView& m_view;
    int m_last = 0;
};

}  // namespace tle
