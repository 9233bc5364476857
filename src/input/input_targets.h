#pragma once

#include <cstdint>

#include "document/document.h"
#include "files/settings.h"
#include "playback/playback_control.h"
#include "playback/playback_state.h"
#include "playback/timing_views.h"
#include "playback/wave_panel_place.h"
#include "playback/wave_view.h"
#include "timing/edit_history.h"
#include "timing/timeline.h"
#include "timing/timing_engine.h"
#include "timing/timing_state.h"
#include "timing/work_stats.h"

namespace tle {

// What the keyboard and the mouse act on. The editor owns all of it and keeps it current; the input
// classes only hold these references.
struct InputTargets {
    TimingEngine& Engine;
    Document& Doc;
    tle::Timeline& Timeline;
    TimingPlace& Place;
    WavePanelPlace& Panel;         // the pointer and the wave panel in the window's pixels
    const TimingSettings& Timing;  // KeyStepPosition, StepDivisor
    const Settings& User;          // MouseStep, WCWP (click play), TimeEdge
    TimingViews& Views;            // what the edits changed, and the captions after a text changed
    PlaybackControl& Player;
    Playback& Play;
    const MediaFacts& Media;  // FrameTime
    WaveView& Wave;           // FullRepaint, LastShownPos
    EditHistory& History;
    WorkStats& Stats;
};

// Hands what the engine's edits changed to the views; a drag's reference follows its subtitle.
inline void ShowEdits(InputTargets& t) {
    if (!t.Engine.Changed()) return;
    const TimingChange change = t.Engine.TakeChange();
    t.Panel.GrabInX += change.GrabShift;
    ShowTimingChange(t.Views, change);
}

// One id per user gesture: a physical key press with its repeats, a wheel notch, a click, a drag.
// Edits recorded with the same id in a row are taken back together.
struct GestureIds {
    int64_t Last = 0;
    int64_t Next() { return ++Last; }
};

// Where the window's parts are, in its client coordinates, as the layout placed them.
struct InputLayout {
    int PanelWavTop = 0;
    int PanelWavWidth = 0;
    int PanelWavHeight = 220;
    int LabelStrHeight = 0;
    int VideoWindHeight = 0;
    // The caption line: above it lies the video area.
    int CaptionLine() const { return PanelWavTop - LabelStrHeight - 4; }
};

// The point of the timeline nearest to PLAYPOS ms, halves to the even neighbour.
int64_t NearestPoint(int64_t playPosMs);

// Rows 76 to 134 of the 220-pixel wave panel: clicks there set points, elsewhere a press drags.
inline bool InMiddleBand(int panelY) {
    return panelY - 105 < 30 && 105 - panelY < 30;
}

}  // namespace tle
