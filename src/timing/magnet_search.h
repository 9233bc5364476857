#pragma once

#include <cstdint>
#include <vector>

#include "timing/timeline.h"
#include "timing/timing_state.h"

namespace tle {

// Nearest integer with halves to the even neighbour (1.5 and 2.5 give 2, -8.5 gives -8).
int64_t NearestEven(double x);
// NUM / DEN (DEN > 0) to the nearest integer, halves to even, computed exactly.
int64_t NearestDiv(int64_t num, int64_t den);

// A speech boundary precise snapping lands on: a peak of the magnets moved onto the boundaries,
// the first point of a run's highest value (runs that met may hold two peaks).
struct Boundary {
    int64_t point = -1;  // -1: none
    int strength = 0;
};

// Boundaries nearer to each other than this (in points) count as equally near: strength decides.
inline constexpr int64_t kComparablePoints = 3;
// A point this near a boundary is on it, and stays there.
inline constexpr int64_t kOnBoundaryPoints = 1;
// A point placed by the user (a click or a cut at the play cursor, a line's in-point for the
// alignment) this near a boundary is already on it and keeps the place it was given; where a key
// step or a drag lands still goes onto the boundary.
inline constexpr int64_t kPlacedOnBoundaryPoints = 1;

// The boundary a point at TARGET snaps to among the peaks of STRENGTHS in [FROM, TO]: the nearest
// one; of those within kComparablePoints of the nearest the strongest, unless the nearest lies on
// TARGET. At equal distance and strength LEANEARLIER takes the earlier, otherwise the later.
Boundary NearestBoundary(const std::vector<uint8_t>& strengths, int64_t target, int64_t from, int64_t to,
                         bool leanEarlier);

// Where a point the user placed at TARGET snaps among the peaks of STRENGTHS in [FROM, TO]: onto
// NearestBoundary, except that a point within kPlacedOnBoundaryPoints of a boundary stays at
// TARGET; TARGET too when no boundary lies in reach.
int64_t PlacedSnap(const std::vector<uint8_t>& strengths, int64_t target, int64_t from, int64_t to,
                   bool leanEarlier);

// The five magnet searches. Pure look-ups apart from MagnetCount, which every call raises by one.
// With precise magnets every search lands on the boundary nearest to the point it is given (the
// point plus the step for the stepwise ones), within the same window as the literal search; a point
// placed next to a boundary (the direct searches and the alignment) keeps its place.
class MagnetSearch {
public:
    MagnetSearch(const Magnets& magnets, const Timeline& timeline, const Document& document,
                 const TimingSettings& settings, int64_t& magnetCount)
        : m_magnets(magnets),
          m_timeline(timeline),
          m_document(document),
          m_settings(settings),
          m_magnetCount(magnetCount) {}

    // Steps to the strongest in-magnet in the window STEP proposes from the in-point POINT.
    int AiSeachBegin(int64_t point, int step);
    // Steps to the strongest out-magnet in the window STEP proposes from the out-point POINT.
    int AiSeachEnd(int64_t point, int step);
    // The strongest in-magnet within RANGE of POINT; the search stops at another subtitle.
    int64_t AiSeachBeginAt(int64_t point, int range);
    int64_t AiSeachEndAt(int64_t point, int range);
    // Just after the start of the strongest in-magnet's run within RANGE of POINT (magnets always on).
    int64_t AiSeachMax(int64_t point, int range);

private:
    int PreciseStep(const std::vector<uint8_t>& strengths, int64_t point, int step, int64_t nearBound,
                    int64_t farBound, bool leanEarlier) const;
    int64_t PreciseDirect(const std::vector<uint8_t>& strengths, int64_t point, int range,
                          bool leanEarlier) const;
    int StepSearch(const std::vector<uint8_t>& strengths, int64_t point, int step, int64_t nearBound,
                   int64_t farBound, bool preferNear);
    int64_t DirectSearch(const std::vector<uint8_t>& strengths, int64_t point, int range, bool leanEarlier);
    bool BlockedByOther(int64_t p) const;

    const Magnets& m_magnets;
    const Timeline& m_timeline;
    const Document& m_document;
    const TimingSettings& m_settings;
    int64_t& m_magnetCount;
};

}  // namespace tle
