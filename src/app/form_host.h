#pragma once

namespace tle {

// What the editor asks of the window it runs in.
class FormHost {
public:
    virtual ~FormHost() = default;
    // Shows the editor's FormView and timer set.
    virtual void ApplyView() = 0;
    // Lays the window out for the current state.
    virtual void FormResize() = 0;
    // Lets pending window messages run during a long step.
    virtual void ProcessMessages() = 0;
    virtual void WaitMs(int ms) = 0;
    virtual int ScreenWidth() const = 0;
};

}  // namespace tle
