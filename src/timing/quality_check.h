#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "files/settings.h"
#include "timing/reading_speed.h"
#include "timing/shot_changes.h"

namespace tle {

// What a subtitle may break: it reads too fast, flashes by, stays too long, comes too close to the
// next one, or starts or ends a few frames off a cut in the picture.
enum class ProblemKind { kReadingSpeed, kTooShort, kTooLong, kGap, kShotChange };

// "reading-speed", "too-short", "too-long", "gap", "shot-change".
std::string_view ProblemKindName(ProblemKind kind);
// The list's short Chinese name: "语速", "过短", "过长", "间隔", "镜头".
std::string_view ProblemKindLabel(ProblemKind kind);

struct QualityLimits {
    ReadingSpeedLimits Cps;    // characters per second, Latin and CJK
    Centis MinDuration = 83;   // 5/6 s
    Centis MaxDuration = 700;  // 7 s
    int MinGapFrames = 2;      // empty frames between neighbours
    int ShotZoneFrames = 12;   // a point this near a cut belongs on it
    int ShotGapFrames = 2;     // empty frames between an out-point and the cut after it
};

// The limits as the settings hold them (the setup window's check page and the shot settings).
inline QualityLimits QualityLimitsOf(const Settings& s) {
    QualityLimits limits;
    limits.Cps = {s.ReadingSpeed, s.ReadingSpeedCjk};
    limits.MinDuration = s.CheckMinTime;
    limits.MaxDuration = s.CheckMaxTime;
    limits.MinGapFrames = s.CheckGapFrames;
    limits.ShotZoneFrames = s.ShotZoneFrames;
    limits.ShotGapFrames = s.ShotOutGapFrames;
    return limits;
}

// The frames of a film without a picture, for the gaps: 25 a second.
inline constexpr double kNoPictureFrameMs = 40.0;

enum class PointEnd { kIn, kOut };

struct Problem {
    int Index = 0;  // in Subs; a gap belongs to the earlier subtitle
    ProblemKind Kind = ProblemKind::kReadingSpeed;
    // Reading speed: characters per second. Too short, too long: seconds. Gap: empty frames (less
    // than 0 for an overlap). Shot change: frames from where the point belongs (less than 0:
    // earlier).
    double Value = 0;
    double Limit = 0;
    PointEnd End = PointEnd::kIn;  // shot change: which point
    int64_t ShotMs = 0;            // shot change: the cut
    bool operator==(const Problem&) const = default;
};

// Every problem of every subtitle, in subtitle order and, per subtitle, in the order of the kinds.
// SHOTS gives the frames and the cuts (a film without a picture is counted at 25 frames a second).
std::vector<Problem> CheckSubtitles(const std::vector<TSub>& subs, const QualityLimits& limits,
                                    const ShotChanges& shots);

// The problems are mechanical when the fix can mend them by moving points: gaps, too-short lines
// and points near a cut.
bool MechanicalProblem(ProblemKind kind);

// The empty frames between an out-point and the next in-point (negative when they overlap).
int64_t GapFrames(Centis out, Centis nextIn, double frameMs);
// The latest out-point that leaves FRAMES empty frames before NEXTIN, and the earliest in-point
// that leaves FRAMES empty frames after OUT.
Centis LatestOutBefore(Centis nextIn, int frames, double frameMs);
Centis EarliestInAfter(Centis out, int frames, double frameMs);

}  // namespace tle
