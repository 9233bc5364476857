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
    if (onward) return static_cast<int>(target - point);
    // Leaving a cut, or a step back within one frame: the step stands, on a frame when points are
    // aligned to frames (a step back then goes to the frame before).
    const ShotChanges& shots = m_magnets.Shots;
    const int64_t wanted = point + step;
    if (!m_settings.Shots.AlignToFrames || !shots.HasFrames() || wanted < 0 || wanted > INT32_MAX)
        return step;
    const int64_t frame = FirstFrameShown(static_cast<Centis>(wanted), shots.FrameMs);
    int64_t aligned = FrameBoundaryPoint(frame, shots.FrameMs);
    if (step < 0 && aligned >= point) aligned = FrameBoundaryPoint(frame - 1, shots.FrameMs);
    return (step > 0 ? aligned > point : aligned < point) ? static_cast<int>(aligned - point) : step;
}

}  // namespace tle
