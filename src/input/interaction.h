#pragma once

#include "input/input_targets.h"
#include "input/key_input.h"
#include "input/wave_panel_mouse.h"
#include "input/wheel.h"
#include "input/window_mouse.h"

namespace tle {

// Everything the keyboard and the mouse do while editing, in one object the editor owns: it
// forwards the window's key, wheel and mouse events (translated to the core's events) and applies
// what comes back. The window keys (F1, F8, F9, F11, Esc, Tab, the grave key) stay with
// DecideFormKey, which the editor asks first.
class Interaction {
public:
    explicit Interaction(InputTargets targets)
        : m_keys(targets, m_gestures), m_wave(targets, m_gestures), m_window(targets, m_gestures) {}
    Interaction(const Interaction&) = delete;
    Interaction& operator=(const Interaction&) = delete;

    KeyInput& Keys() { return m_keys; }
    WavePanelMouse& Wave() { return m_wave; }
    WindowMouse& Window() { return m_window; }

    // One turn of the wheel as the window reports it: smooth wheels are gathered into whole notches,
    // each of which is one wheel message. Returns the mode of the last notch.
    WheelMode WheelTurn(const WheelEvent& turn, const WheelContext& context) {
        const int notches = m_notches.Add(turn.Delta);
        WheelMode mode = WheelMode::kNone;
        for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
            WheelEvent notch = turn;
            notch.Delta = notches < 0 ? -120 : 120;
            mode = m_keys.Wheel(notch, context);
        }
        return mode;
    }

    // The wave buttons: the jump also becomes the wheel's step.
    void ImageWavClick(bool right, int panelWavWidth) {
        m_keys.WheelStep = m_window.ImageWavClick(right, panelWavWidth);
    }

    // Held buttons that make leaving editing wait, and keep the display tick from moving the focus.
    bool WaveDragging() const { return m_wave.WaveDragging; }
    bool BackgroundDown() const { return m_window.BackgroundDown; }

private:
    GestureIds m_gestures;
    WheelNotches m_notches;
    KeyInput m_keys;
    WavePanelMouse m_wave;
    WindowMouse m_window;
};

}  // namespace tle
