#pragma once

#include <cstdint>

#include "timing/caption_labels.h"
#include "timing/timeline.h"
#include "timing/timing_state.h"

namespace tle {

// The window's geometry: where the wave panel and the pointer are in the main window's client area
// (pixels), and what the waveform view shows (summary positions, two per point). The layout, the
// pointer's handlers and the wave view keep it current; the timing engine never sees it and is
// handed the points made from it.
struct WavePanelPlace {
    int MouseX = 0;  // the pointer in the client area
    int MouseY = 0;
    int VideoWindHeight = 0;  // the picture's height
    int PanelWavLeft = 0;     // the wave panel in the client area
    int PanelWavWidth = 0;    // also PaintWav's width: one pixel per point
    int ClientWidth = 0;      // the window's client width
    int ViewBeginPoint = 0;   // the wave view
    int LastBeginPoint = 0;   // the part last drawn, and its cursor
    int LastEndPoint = 0;
    int LastCursorPoint = 0;
    int GrabInX = 0;          // reference offset of a drag on the wave panel
    int TolerChartWidth = 0;  // PaintBoxToler's width

    // The pointer below the picture halves the snapping reach.
    bool PointerBelowPicture() const { return MouseY > VideoWindHeight; }
};

// The wave view as the engine's focus search takes it: the view, the part last drawn and the point
// under the pointer, all on the timeline.
inline WaveWindow WaveWindowOf(const WavePanelPlace& p) {
    WaveWindow w;
    w.ViewBegin = p.ViewBeginPoint;
    w.ViewEnd = int64_t{p.ViewBeginPoint} + 2 * int64_t{p.PanelWavWidth};
    w.DrawnBegin = p.LastBeginPoint;
    w.DrawnEnd = p.LastEndPoint;
    w.PointerPoint = int64_t{p.LastBeginPoint} / 2 + p.MouseX - p.PanelWavLeft;
    return w;
}

// The running captions' view of the window: where the panel is and what it shows.
inline CaptionView CaptionViewOf(const WavePanelPlace& p, const TimingSettings& settings,
                                 const Timeline& timeline, const TimingPlace& place) {
    CaptionView view;
    view.ShowSub = settings.ShowSub;
    view.CursorSub = timeline.CursorSub;
    view.PanelWavLeft = p.PanelWavLeft;
    view.PanelWavWidth = p.PanelWavWidth;
    view.ViewBeginPoint = p.ViewBeginPoint;
    view.ClientWidth = p.ClientWidth;
    view.PlayPos = place.PlayPos;
    return view;
}

}  // namespace tle
