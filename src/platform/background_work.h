#pragma once

#include <functional>

namespace tle {

// Long work that must not freeze the window: preparing a film runs ffmpeg and the analysis for
// minutes. The window's adapter runs the work on a thread of its own and keeps painting and
// answering meanwhile; whatever the work shows or asks is handed back to the window's thread.
class BackgroundWork {
public:
    virtual ~BackgroundWork() = default;
    // Runs WORK to its end away from the window's thread and returns when it is done.
    virtual void RunAside(const std::function<void()>& work) = 0;
    // Runs CALL on the window's thread and waits for it; at once when already there.
    virtual void OnWindowThread(const std::function<void()>& call) = 0;
};

// Everything on the calling thread: for the command line and the tests, which have no window.
class InPlaceWork final : public BackgroundWork {
public:
    void RunAside(const std::function<void()>& work) override { work(); }
    void OnWindowThread(const std::function<void()>& call) override { call(); }
};

}  // namespace tle
