/*
 * Turns the flags and stretches of one edit into calls on the views.
 */
#include "playback/timing_views.h"

namespace tle {

void ShowTimingChange(TimingViews& views, const TimingChange& change) {
    // A full repaint goes through Redraw even when TimeDisplay is off.
    if (change.TimeDisplay || change.FullRepaint) views.Redraw(change.FullRepaint);
    for (const TimingChange::Stretch& s : change.Waves)
        views.RefreshWav(s.Begin, s.End);
    if (change.Captions) views.RefreshSubSit();
    if (change.Edges) views.RefreshEdge();
    if (change.Tolerances) views.ToleranceChanged();
}

}  // namespace tle
