#pragma once

#include "platform/background_work.h"

namespace tle {

// Long work on a thread of its own while the window's event loop keeps running; calls back to the
// window's thread wait there for their turn in the loop.
class QtBackgroundWork final : public BackgroundWork {
public:
    void RunAside(const std::function<void()>& work) override;
    void OnWindowThread(const std::function<void()>& call) override;
};

}  // namespace tle
