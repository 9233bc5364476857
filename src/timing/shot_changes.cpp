/*
 * Places a subtitle's point against the picture: shot changes in the zone become candidate places,
 * tried nearest first, and the first that respects the minimum duration wins. If none does, the
 * point may still be aligned to a frame under the same duration test, or it stays put. Points are
 * in centiseconds and shots in milliseconds, so the frame helpers convert between them.
 */
#include "timing/shot_changes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace tle {

namespace {

// A point exactly on a frame's start shows that frame; the spare absorbs the rounding of frame
// times computed in floating point.
constexpr double kSpareMs = 0.01;

// The distance is measured to the shot change itself, not to the target, which for an out-point
// lies the gap before it.
struct Candidate {
    int64_t distanceMs;
    Centis target;
};

// A subtitle already too short may still move if it gets no shorter: with a minimum of 50 and a
// length of 30, a target giving 40 passes and one giving 20 fails.
bool KeepsMinimum(const PointToPlace& place, Centis target) {
    if (place.OtherEnd < 0) return true;
    const Centis before =
        place.End == SubtitleEnd::In ? place.OtherEnd - place.Point : place.Point - place.OtherEnd;
    const Centis after = place.End == SubtitleEnd::In ? place.OtherEnd - target : target - place.OtherEnd;
    return after >= place.MinDuration || after >= before;
}

// Every shot change within the zone, as the place it would give the point, nearest first.
std::vector<Candidate> Candidates(const ShotChanges& shots, const ShotSnapSettings& settings,
                                  const PointToPlace& place) {
    std::vector<Candidate> found;
    const double zoneMs = settings.ZoneFrames * shots.FrameMs;
    const int64_t pointMs = int64_t{place.Point} * 10;
    // The search needs Shots in ascending order. It starts slightly early, and the exact test in
    // the loop drops what lies outside the zone.
    auto first = std::lower_bound(shots.Shots.begin(), shots.Shots.end(),
                                  pointMs - static_cast<int64_t>(std::ceil(zoneMs)) - 1);
    for (auto it = first; it != shots.Shots.end(); ++it) {
        const int64_t shot = *it;
        if (static_cast<double>(shot - pointMs) > zoneMs) break;
        if (static_cast<double>(pointMs - shot) > zoneMs) continue;
        const int64_t frame = FrameAt(shot, shots.FrameMs);
        // At 40 ms a frame, a shot at 4000 ms is frame 100: an in-point goes to 400, an out-point
        // with a gap of 2 to frame 98, at 392.
        const Centis target =
            place.End == SubtitleEnd::In
                ? FrameBoundaryPoint(frame, shots.FrameMs)
                : FrameBoundaryPoint(frame - std::max(settings.OutGapFrames, 0), shots.FrameMs);
        found.push_back({std::llabs(shot - pointMs), target});
    }
    // Being stable, the sort leaves the earlier of two equally distant shots first.
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distanceMs < b.distanceMs; });
    return found;
}

std::optional<Centis> SnapToShot(const ShotChanges& shots, const ShotSnapSettings& settings,
                                 const PointToPlace& place) {
    if (!settings.SnapToShots || place.ShiftHeld || settings.ZoneFrames < 0) return std::nullopt;
    for (const Candidate& c : Candidates(shots, settings, place))
        if (KeepsMinimum(place, c.target)) return c.target;
    return std::nullopt;
}

}  // namespace

int64_t FirstFrameShown(Centis point, double frameMs) {
    if (point <= 0) return 0;
    // Point 400 at 40 ms a frame gives 3999.99 / 40, rounded up to frame 100; point 401 gives 101.
    return std::max<int64_t>(0, static_cast<int64_t>(std::ceil((point * 10.0 - kSpareMs) / frameMs)));
}

Centis FrameBoundaryPoint(int64_t frame, double frameMs) {
    if (frame <= 0) return 0;
    return static_cast<Centis>(std::floor((static_cast<double>(frame) * frameMs + kSpareMs) / 10.0));
}

int64_t FrameAt(int64_t ms, double frameMs) {
    return std::max<int64_t>(0, std::llround(static_cast<double>(ms) / frameMs));
}

Centis SnapToShotChanges(const ShotChanges& shots, const ShotSnapSettings& settings,
                         const PointToPlace& place) {
    if (!shots.HasFrames()) return place.Point;
    if (const auto snapped = SnapToShot(shots, settings, place)) return *snapped;
    if (!settings.AlignToFrames) return place.Point;
    const Centis aligned = FrameBoundaryPoint(FirstFrameShown(place.Point, shots.FrameMs), shots.FrameMs);
    // Alignment can move an in-point later and so shorten the subtitle, hence the same test.
    return KeepsMinimum(place, aligned) ? aligned : place.Point;
}

}  // namespace tle
