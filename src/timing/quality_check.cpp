/*
 * Measures subtitles against the quality limits and reports each breach with its value and limit.
 * Times are centiseconds and cuts are milliseconds, so points are multiplied by ten before they
 * meet. Gaps and cut distances are compared as whole frames, by the first frame shown at a point.
 * The gap helpers are shared with the fixer, so check and fix measure alike.
 */
#include "timing/quality_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tle {
namespace {

// Fixer makes the same choice for its own frame length; if the two differed, a gap it had widened
// could still be reported.
double FrameMsOf(const ShotChanges& shots) {
    return shots.HasFrames() ? shots.FrameMs : kNoPictureFrameMs;
}

double Seconds(Centis cs) {
    return cs / 100.0;
}

double Rounded(double v, double scale) {
    return std::round(v * scale) / scale;
}

// The nearest cut within the zone of POINT, or nothing.
const int64_t* NearestShot(const std::vector<int64_t>& shots, Centis point, double zoneMs) {
    const int64_t ms = int64_t{point} * 10;
    // Needs the cuts in ascending order. The start lies a little before the zone to absorb
    // rounding: for point 100 and a zone of 480 ms it is 519, and a cut at 519 is then skipped as
    // 481 away.
    auto it = std::lower_bound(shots.begin(), shots.end(), ms - static_cast<int64_t>(std::ceil(zoneMs)) - 1);
    const int64_t* best = nullptr;
    for (; it != shots.end() && static_cast<double>(*it - ms) <= zoneMs; ++it) {
        if (static_cast<double>(ms - *it) > zoneMs) continue;
        // The strict comparison keeps the earlier cut on a tie: 900 wins over 1100 for a point at
        // 1000 ms. The pointer refers into SHOTS, so it lasts only as long as that vector stays
        // unchanged.
        if (best == nullptr || std::llabs(*it - ms) < std::llabs(*best - ms)) best = &*it;
    }
    return best;
}

void CheckShots(const TSub& s, int index, const QualityLimits& limits, const ShotChanges& shots,
                std::vector<Problem>& out) {
    // A negative zone switches the cut check off.
    if (shots.Shots.empty() || !shots.HasFrames() || limits.ShotZoneFrames < 0) return;
    const double f = shots.FrameMs;
    const double zoneMs = limits.ShotZoneFrames * f;
    if (const int64_t* shot = NearestShot(shots.Shots, s.TimeIn, zoneMs)) {
        const int64_t d = FirstFrameShown(s.TimeIn, f) - FrameAt(*shot, f);
        if (d != 0)
            out.push_back({index, ProblemKind::kShotChange, static_cast<double>(d),
                           static_cast<double>(limits.ShotZoneFrames), PointEnd::kIn, *shot});
    }
    if (const int64_t* shot = NearestShot(shots.Shots, s.TimeOut, zoneMs)) {
        // Before the cut the out-point belongs a gap before it; after the cut only a subtitle that
        // began before it straddles it.
        const bool straddles = int64_t{s.TimeIn} * 10 < *shot;
        // With a cut on frame 100 and a gap of 2 the out-point belongs on frame 98, so one on
        // frame 101 gives 3. A negative gap setting counts as 0.
        const int64_t d =
            FirstFrameShown(s.TimeOut, f) - (FrameAt(*shot, f) - std::max(limits.ShotGapFrames, 0));
        if (straddles && d != 0)
            out.push_back({index, ProblemKind::kShotChange, static_cast<double>(d),
                           static_cast<double>(limits.ShotZoneFrames), PointEnd::kOut, *shot});
    }
}

}  // namespace

std::string_view ProblemKindName(ProblemKind kind) {
    switch (kind) {
        case ProblemKind::kReadingSpeed:
            return "reading-speed";
        case ProblemKind::kTooShort:
            return "too-short";
        case ProblemKind::kTooLong:
            return "too-long";
        case ProblemKind::kGap:
            return "gap";
        case ProblemKind::kShotChange:
            return "shot-change";
    }
    // Reached only by a value outside the enum.
    return "";
}

std::string_view ProblemKindLabel(ProblemKind kind) {
    switch (kind) {
        case ProblemKind::kReadingSpeed:
            return "语速";
        case ProblemKind::kTooShort:
            return "过短";
        case ProblemKind::kTooLong:
            return "过长";
        case ProblemKind::kGap:
            return "间隔";
        case ProblemKind::kShotChange:
            return "镜头";
    }
    return "";
}

bool MechanicalProblem(ProblemKind kind) {
    // FixProblems filters its unfixed list through this, so reading speed and overlong lines never
    // appear there.
    return kind == ProblemKind::kTooShort || kind == ProblemKind::kGap || kind == ProblemKind::kShotChange;
}

int64_t GapFrames(Centis out, Centis nextIn, double frameMs) {
    // The out-point's first frame already lacks the subtitle, so 10 and 12 leave two empty frames,
    // 10 and 11.
    return FirstFrameShown(nextIn, frameMs) - FirstFrameShown(out, frameMs);
}

Centis LatestOutBefore(Centis nextIn, int frames, double frameMs) {
    // For a next in-point first shown on frame 50 and two empty frames, this is the boundary point
    // of frame 48.
    return FrameBoundaryPoint(FirstFrameShown(nextIn, frameMs) - frames, frameMs);
}

Centis EarliestInAfter(Centis out, int frames, double frameMs) {
    // The first centisecond whose first frame lies FRAMES frames after OUT's.
    const int64_t want = FirstFrameShown(out, frameMs) + frames;
    // Starts just past the boundary point of the frame before the wanted one; the loop then steps
    // up until the wanted frame is reached. A target at or before frame 0 starts from 0.
    Centis p = want <= 0 ? 0 : FrameBoundaryPoint(want - 1, frameMs) + 1;
    while (FirstFrameShown(p, frameMs) < want)
        ++p;
    return p;
}

std::vector<Problem> CheckSubtitles(const std::vector<TSub>& subs, const QualityLimits& limits,
                                    const ShotChanges& shots) {
    std::vector<Problem> out;
    const double f = FrameMsOf(shots);
    for (size_t k = 0; k < subs.size(); ++k) {
        const TSub& s = subs[k];
        const int i = static_cast<int>(k);
        // Parked lines have no timing yet: nothing to check.
        if (s.TimeIn >= ParkingTime) continue;
        const Centis duration = s.TimeOut - s.TimeIn;
        const ReadingSpeed speed = ReadingSpeedOf(s, limits.Cps);
        // Rounding touches only the reported value, after Over() has decided, so a speed of 17.04
        // is listed as 17.
        if (speed.Over())
            out.push_back({i, ProblemKind::kReadingSpeed, Rounded(speed.Cps, 10), double(speed.Limit)});
        // A duration equal to a limit passes: with a minimum of 83, 83 is fine and 82 is reported
        // as 0.82 against 0.83.
        if (duration < limits.MinDuration)
            out.push_back({i, ProblemKind::kTooShort, Seconds(duration), Seconds(limits.MinDuration)});
        if (duration > limits.MaxDuration)
            out.push_back({i, ProblemKind::kTooLong, Seconds(duration), Seconds(limits.MaxDuration)});
        // The gap is measured to the next line in list order, and not at all when that line is
        // parked. Fixer probes one subtitle alone, which therefore yields no gap problem.
        if (k + 1 < subs.size() && subs[k + 1].TimeIn < ParkingTime) {
            const int64_t gap = GapFrames(s.TimeOut, subs[k + 1].TimeIn, f);
            if (gap < limits.MinGapFrames)
                out.push_back({i, ProblemKind::kGap, static_cast<double>(gap), double(limits.MinGapFrames)});
        }
        CheckShots(s, i, limits, shots, out);
    }
    return out;
}

}  // namespace tle
