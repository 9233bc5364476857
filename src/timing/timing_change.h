#pragma once

#include <cstdint>
#include <vector>

namespace tle {

// What the timing engine's edits changed that the views show, gathered by the engine and taken by
// whoever made the edit, who hands it to the views (TimingViews). The engine itself calls no view.
struct TimingChange {
    // A stretch of the waveform to repaint, in summary positions (two per point).
    struct Stretch {
        int64_t Begin = 0;
        int64_t End = 0;
    };
    std::vector<Stretch> Waves;
    bool TimeDisplay = false;  // the next display tick redraws the time display
    bool FullRepaint = false;  // ... and the whole waveform view
    bool Captions = false;     // the captions over the wave panel
    bool Edges = false;        // the play regions
    bool Tolerances = false;   // the tolerance chart (its dots placed by the chart, TolerSitPixel)
    int GrabShift = 0;         // points a drag's reference moved with the subtitle it holds

    bool Empty() const {
        return Waves.empty() && !TimeDisplay && !FullRepaint && !Captions && !Edges && !Tolerances &&
               GrabShift == 0;
    }
    void Redraw(bool full) {
        TimeDisplay = true;
        FullRepaint = FullRepaint || full;
    }
};

}  // namespace tle
