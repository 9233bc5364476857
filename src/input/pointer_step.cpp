/*
 * Works out, once per tick, how the pointer's place steers playback. PointerStep stores the place,
 * then hands over to one of three zones: the video, the strip below the captions, or the wave
 * panel. The zones share HoldPlay, where 1 means a key or click holds normal play and -1 means the
 * pointer governs, and each gives up the hold once the pointer moves far enough between two ticks.
 * The outcome only tells the window what to show; the rate itself is written to Playback.
 */
#include "input/pointer_step.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace tle {
namespace {

constexpr double kPixelsPerRate = 175;
constexpr double kGentleDivisor = 1.67;
constexpr double kOffset = 1.9;
constexpr double kPauseZone = 0.3;

// The distance is measured from the previous tick, not from where the hold began, so a slow drift
// never counts as a move however far it goes. Passing either limit is enough.
bool MovedMoreThan(const Pointer& pointer, const WavePanelPlace& place, int dx, int dy) {
    return std::abs(place.MouseX - pointer.PrevMouseX) > dx ||
           std::abs(place.MouseY - pointer.PrevMouseY) > dy;
}

// Over the video the pointer governs the rate, unless a key or click holds normal play and the
// pointer has hardly moved since.
void VideoArea(Pointer& pointer, Playback& playback, const WavePanelPlace& place, const PointerInput& in,
               const Settings& settings) {
    // The release is tested first so that the pointer already sets the rate in the same tick.
    if (playback.HoldPlay == 1 && MovedMoreThan(pointer, place, 8, 8)) playback.HoldPlay = -1;
    if (playback.HoldPlay == -1)
        playback.PlayRate =
            GestureRate(place.MouseX, in.ClientWidth, settings.GestureFlat, settings.GestureOffset);
}

// Below the captions nothing plays unless a key or click holds play; a scrub drag or a real move
// hands control back to the pointer.
void BelowCaptions(Pointer& pointer, Playback& playback, const WavePanelPlace& place,
                   const PointerInput& in) {
    playback.PlayRate = playback.HoldPlay == 1 ? 1 : 0;
    if (in.BackgroundDown) {
        playback.HoldPlay = -1;
        playback.PlayRate = 0;
    } else if (MovedMoreThan(pointer, place, 16, 8)) {
        // The rate was set above from the old hold, so a held play still runs for this tick and
        // drops to 0 at the next one.
        playback.HoldPlay = -1;
    }
}

// Over the wave panel a brisk move stops a held play; with click-to-play the move must be brisker.
void OverWave(Pointer& pointer, Playback& playback, const WavePanelPlace& place, const Settings& settings) {
    // Click-to-play doubles the limits from 24 by 12 to 48 by 24 pixels, so that the small
    // movement around a click does not stop the play it started.
    const int k = settings.WCWP ? 2 : 1;
    if (MovedMoreThan(pointer, place, 24 * k, 12 * k)) {
        playback.HoldPlay = -1;
        playback.PlayRate = 0;
    }
}

}  // namespace

// Each 175 pixels from the centre add 1.0 before the adjustments. In a window 1400 wide, x = 875
// gives 1.0 and then 0.8; x = 1050 gives 2.0, then 1.8, which the plateau turns into 1; x = 1225
// gives 3.0, then 2.8, then 1.3. The plateau ends at 2.5, where 2.5 - 1.5 is again 1, so the rate
// does not jump there.
double GestureRate(int x, int clientWidth, bool gentle, bool offset) {
    double r = (x - clientWidth / 2) / kPixelsPerRate;
    if (gentle) r /= kGentleDivisor;
    if (offset) r += kOffset;
    if (std::abs(r) <= kPauseZone) return 0;
    r -= std::copysign(0.2, r);
    if (r >= 1) r = r < 2.5 ? 1 : r - 1.5;
    return r;
}

int SpeedCursor(double playRate) {
    struct Band {
        int From, To, Cursor;
    };
    static constexpr std::array<Band, 11> kBands = {{{-999, -111, 1},
                                                     {-110, -90, 2},
                                                     {-89, -61, 3},
                                                     {-60, -30, 4},
                                                     {-29, -1, 5},
                                                     {0, 0, 6},
                                                     {1, 33, 7},
                                                     {34, 66, 8},
                                                     {67, 99, 9},
                                                     {100, 100, 10},
                                                     {101, 999, 11}}};
    // Cutting to a whole percent keeps values from falling between the integer bands: 0.335
    // becomes 33 and gives cursor 7.
    const double c = std::trunc(playRate * 100);
    for (const Band& b : kBands)
        if (c >= b.From && c <= b.To) return b.Cursor;
    return 0;
}

PointerOutcome PointerStep(Pointer& pointer, Playback& playback, WavePanelPlace& place,
                           const PointerInput& in, const Settings& settings) {
    PointerOutcome out;
    // Leaving here keeps the stored mouse position and the rate untouched while the tool window is
    // active.
    if (in.Active == ActiveWindow::kTools) return out;
    out.Ran = true;
    out.FullRepaint = pointer.Window.Moved(in.WindowLeft, in.WindowTop);
    place.MouseX = in.InClient ? in.X : -1;
    place.MouseY = in.InClient ? in.Y : -1;
    if (in.Active == ActiveWindow::kNone) {
        out.StopPlayback = true;
        out.MouseIcon = 1;
        return out;
    }
    if (!in.InClient) playback.PlayRate = 0;
    const bool overWave = in.InClient && in.OverWave;
    out.InVideoArea = place.MouseX >= 0 && place.MouseY >= 0 && !overWave && place.MouseY < in.CaptionLine;
    if (out.InVideoArea) VideoArea(pointer, playback, place, in, settings);
    // Gentle gestures limit the rate to normal speed either way, wherever the pointer is. This has
    // to come before SpeedCursor so that the cursor shows the limited rate.
    if (settings.GestureFlat) playback.PlayRate = std::clamp(playback.PlayRate, -1.0, 1.0);
    if (out.InVideoArea) {
        out.PlayerCursor = SpeedCursor(playback.PlayRate);
        out.MouseIcon = playback.PlayRate == 0 ? 2 : 1;
    }
    out.BelowCaptionLine = place.MouseY > in.CaptionLine && !overWave;
    if (out.BelowCaptionLine) BelowCaptions(pointer, playback, place, in);
    if (overWave) OverWave(pointer, playback, place, settings);
    out.ShowWavNow = pointer.PrevMouseX < 0 && place.MouseX > 0 && pointer.PrevMouseY < 0 && place.MouseY > 0;
    // The previous position is replaced last, because the zone functions and ShowWavNow compare
    // against the tick before.
    pointer.PrevMouseX = place.MouseX;
    pointer.PrevMouseY = place.MouseY;
    return out;
}

}  // namespace tle
