#include <algorithm>
#include <climits>

#include "timing/timing_engine.h"

namespace tle {

int64_t TimingEngine::ShotPoint(SubtitleEnd end, int64_t point, int64_t otherEnd, bool shiftHeld) const {
    const ShotChanges& shots = m_magnets.Shots;
    if (!shots.HasFrames() || point < 0 || point > INT32_MAX) return point;
    PointToPlace place;
    place.End = end;
    place.Point = static_cast<Centis>(point);
    place.OtherEnd = otherEnd < 0 || otherEnd > INT32_MAX ? -1 : static_cast<Centis>(otherEnd);
    place.MinDuration = MinDuration();
    place.ShiftHeld = shiftHeld;
    return SnapToShotChanges(shots, m_settings.Shots, place);
}

int TimingEngine::ShotStep(SubtitleEnd end, int64_t point, int step, int64_t otherEnd) const {
    if (step == 0) return 0;
    const int64_t target = ShotPoint(end, point + step, otherEnd, false);
    const bool onward = step > 0 ? target > point : target < point;
    return onward ? static_cast<int>(target - point) : step;
}

}  // namespace tle
