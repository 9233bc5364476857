#pragma once

#include <cstdint>

#include "timing/timing_change.h"

namespace tle {

// What the views do when an edit changed something they show. Implemented by the editor over the
// waveform view, the captions, the play regions and the tolerance chart.
class TimingViews {
public:
    virtual ~TimingViews() = default;
    // Repaint summary points BEGIN..END of the waveform, its cursor where it was last drawn.
    virtual void RefreshWav(int64_t begin, int64_t end) = 0;
    virtual void RefreshSubSit() = 0;  // captions over the wave panel
    virtual void RefreshEdge() = 0;    // play regions
    // The next display tick redraws the time display (LastShownPos := -100) and, when FULLREPAINT,
    // the whole waveform view (FullRepaint).
    virtual void Redraw(bool fullRepaint) = 0;
    virtual void ToleranceChanged() = 0;  // the tolerance chart
};

// Hands CHANGE to VIEWS.
void ShowTimingChange(TimingViews& views, const TimingChange& change);

}  // namespace tle
