#pragma once

#include <optional>

#include "input/input_events.h"
#include "input/input_targets.h"
#include "input/key_table.h"
#include "input/wave_cursor.h"

namespace tle {

// What the window does after a key.
struct KeyOutcome {
    KeyCommand Command = KeyCommand::None;
    std::optional<ToolbarImage> Toolbar;  // click this toolbar picture (the window's handler)
    bool TookBack = false;                // undo or redo changed the document
    // Y, Shift+Y: the unsure line the play cursor went to; -1 when none is left.
    std::optional<int> UnsureLine;
};

// The wheel's context beyond the key context.
struct WheelContext {
    int AppState = 0;
    bool OtherWindowOpen = false;
    InputLayout Layout;
};

enum class WheelMode { kNone, kSeek, kMove, kOutPoint };

// What the window does after FormKeyDown or FormKeyUp.
struct FormKeyOutcome {
    // The pointer is over the wave panel: show this cursor there at once.
    std::optional<WaveCursorChoice> WaveCursor;
};

// The keyboard and the wheel while editing: runs the commands of the key table against the timing
// engine, the play cursor and the undo history, and keeps the key and wheel statistics.
class KeyInput {
public:
    KeyInput(InputTargets targets, GestureIds& gestures) : m_t(targets), m_gestures(gestures) {}

    // ApplicationEvents1Message for a key the window keys (DecideFormKey) left alone. PLAYERFOCUS:
    // the picture has the keyboard focus, which makes the next tick repaint everything.
    KeyOutcome KeyMessage(const KeyEvent& key, const KeyContext& context, bool playerFocus);
    // Runs one decided command; KEY gives the held keys and whether it repeats.
    KeyOutcome Run(const KeyDecision& decision, const KeyEvent& key);

    // One wheel notch (or a wheel word the table ignores), as ApplicationEvents1Message gets it.
    WheelMode Wheel(const WheelEvent& notch, const WheelContext& context);

    // The main window's own key handlers: the repaint latch, the wave panel's cursor, the key count.
    // PANELY is the pointer's row on the wave panel (used while MouseOverWave).
    FormKeyOutcome FormKeyDown(const KeyEvent& key, int appState, bool playerFocus, int panelY);
    FormKeyOutcome FormKeyUp(const KeyEvent& key, int panelY);

    // The tips timer ticked: the next Alt may force a repaint again.
    void Timer4RemindTimer() { AltRepaintLatch = false; }

    bool AltRepaintLatch = false;
    int WheelStep = 0;  // the last wheel step (the wave buttons write it too)

private:
    void Latch(const KeyEvent& key, bool playerFocus);
    int KeyStep() const { return m_t.Timing.KeyStep(); }
    int Divisor() const { return m_t.Timing.StepDivisor > 0 ? m_t.Timing.StepDivisor : 1; }
    void Edit(KeyCommand command);
    void Region(bool next);
    int Unsure(bool backwards);
    void Seek(int direction);
    void PlayRegion();
    void Record(KeyCommand command, const KeyEvent& key);
    void WheelSeek(int d, const WheelContext& context);

    InputTargets m_t;
    GestureIds& m_gestures;
    int64_t m_keyGesture = 0;  // the gesture of the key press whose repeats may follow
};

// Which wheel mode the pointer's place and the playback ask for.
WheelMode WheelModeFor(bool overWave, int panelY, double playRate);

}  // namespace tle
