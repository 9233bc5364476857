#pragma once

#include "files/settings.h"
#include "input/input_events.h"
#include "playback/playback_state.h"
#include "playback/wave_panel_place.h"
#include "playback/window_place.h"
#include "timing/timing_state.h"

namespace tle {

// What the pointer step remembers between ticks.
struct Pointer {
    int PrevMouseX = -1;
    int PrevMouseY = -1;
    WindowPlace Window;  // where the window was at the last tick
};

// Where the pointer and the window are at this tick, as the window system tells it.
struct PointerInput {
    ActiveWindow Active = ActiveWindow::kMain;
    int WindowLeft = 0;
    int WindowTop = 0;
    bool InClient = false;  // the pointer lies in the main window's client area
    int X = -1;             // the pointer in client coordinates
    int Y = -1;
    int ClientWidth = 0;
    int CaptionLine = 0;  // PanelWav top - LabelStr height - 4: the video area lies above it
    bool OverWave = false;
    bool BackgroundDown = false;  // a scrub drag on the window background is under way
};

// What the window does after the step.
struct PointerOutcome {
    bool Ran = false;               // false while the tool window is active: the step was skipped
    bool StopPlayback = false;      // no window of ours is active: stop playing, mouse picture 1
    bool FullRepaint = false;       // the window moved
    bool ShowWavNow = false;        // the pointer came back: repaint the wave panel whole, at once
    bool InVideoArea = false;       // ImageBackground takes the player's cursor, else the default one
    bool BelowCaptionLine = false;  // the main window's cursor becomes the default one
    int PlayerCursor = 0;           // the player's cursor number 1..11; 0 leaves it as it is
    int MouseIcon = 0;              // mouse picture 1 (playing) or 2 (paused); 0 leaves it
};

// The rate a pointer at X asks for over the video: a pause zone around the window's centre, forward
// to the right, backwards to the left, a plateau of normal speed, faster beyond it. Gentle gestures
// need a wider move; the offset puts normal speed at the centre.
double GestureRate(int x, int clientWidth, bool gentle, bool offset);

// The player's cursor that tells the speed, 1..11; 0 outside the known range.
int SpeedCursor(double playRate);

// The pointer step of Timer2GetMouseXYTimer: the pointer's place over the video sets PlayRate and
// HoldPlay and tells which cursors to show. Writes MouseX and MouseY to PLACE (-1 outside the
// client area). Reads GestureFlat, GestureOffset and WCWP from SETTINGS.
PointerOutcome PointerStep(Pointer& pointer, Playback& playback, WavePanelPlace& place,
                           const PointerInput& in, const Settings& settings);

}  // namespace tle
