#include "timing/magnet_search.h"

#include <algorithm>
#include <cmath>

namespace tle {
namespace {

int Strength(const std::vector<uint8_t>& strengths, int64_t p) {
    return p >= 0 && p < static_cast<int64_t>(strengths.size()) ? strengths[static_cast<size_t>(p)] : 0;
}

}  // namespace

namespace {

// True when P is a peak: the first point of a stretch of one value that is higher than what lies
// before it and after it.
bool IsPeak(const std::vector<uint8_t>& strengths, int64_t p) {
    const int v = Strength(strengths, p);
    if (v == 0 || Strength(strengths, p - 1) >= v) return false;
    const int64_t size = static_cast<int64_t>(strengths.size());
    int64_t q = p + 1;
    while (q < size && strengths[static_cast<size_t>(q)] == v)
        ++q;
    return Strength(strengths, q) < v;
}

}  // namespace

Boundary NearestBoundary(const std::vector<uint8_t>& strengths, int64_t target, int64_t from, int64_t to,
                         bool leanEarlier) {
    from = std::max<int64_t>(from, 0);
    to = std::min<int64_t>(to, static_cast<int64_t>(strengths.size()) - 1);
    std::vector<Boundary> found;
    for (int64_t p = from; p <= to; ++p)
        if (IsPeak(strengths, p)) found.push_back({p, Strength(strengths, p)});
    if (found.empty()) return {};
    auto distance = [target](const Boundary& b) { return std::llabs(b.point - target); };
    // Nearer first; at equal distance the side the search leans to.
    auto nearer = [&](const Boundary& a, const Boundary& b) {
        if (distance(a) != distance(b)) return distance(a) < distance(b);
        return leanEarlier ? a.point < b.point : a.point > b.point;
    };
    const Boundary nearest = *std::min_element(found.begin(), found.end(), nearer);
    if (distance(nearest) <= kOnBoundaryPoints) return nearest;
    Boundary best = nearest;
    for (const Boundary& b : found) {
        if (distance(b) > distance(nearest) + kComparablePoints) continue;
        if (b.strength > best.strength || (b.strength == best.strength && nearer(b, best))) best = b;
    }
    return best;
}

int64_t PlacedSnap(const std::vector<uint8_t>& strengths, int64_t target, int64_t from, int64_t to,
                   bool leanEarlier) {
    const Boundary b = NearestBoundary(strengths, target, from, to, leanEarlier);
    if (b.point < 0 || std::llabs(b.point - target) <= kPlacedOnBoundaryPoints) return target;
    return b.point;
}

int64_t NearestEven(double x) {
    // std::round takes halves away from zero, so halves go through x / 2: 2.5 becomes 1.25, rounds
    // to 1 and doubles to 2.
    if (std::fabs(x - std::trunc(x)) == 0.5) return static_cast<int64_t>(2.0 * std::round(x / 2.0));
    return static_cast<int64_t>(std::round(x));
}

int64_t NearestDiv(int64_t num, int64_t den) {
    int64_t q = num / den;
    int64_t r = num % den;
    // Division truncates towards zero; this makes it floor division, so that R lies in 0..DEN-1.
    // For -3 / 2, Q goes from -1 to -2 and R from -1 to 1, a half that stays at the even -2.
    if (r < 0) {
        --q;
        r += den;
    }
    if (2 * r > den || (2 * r == den && q % 2 != 0)) ++q;
    return q;
}

int MagnetSearch::AiSeachBegin(int64_t point, int step) {
    ++m_magnetCount;
    if (!m_settings.UseMagnet) return step;
    const int s = m_settings.KeyStep();
    if (step > 0) {
        return StepSearch(m_magnets.In, point, step, point + NearestDiv(step, 2),
                          point + 2 * static_cast<int64_t>(std::max(step, s)), true);
    }
    // The backward reach uses the undivided key step: fine steps still look as far back.
    const int reach = std::min(step, -m_settings.KeyReach());
    return StepSearch(m_magnets.In, point, step, point + NearestDiv(3 * static_cast<int64_t>(step), 5),
                      point + NearestDiv(17 * static_cast<int64_t>(reach), 10), true);
}

int MagnetSearch::AiSeachEnd(int64_t point, int step) {
    ++m_magnetCount;
    if (!m_settings.UseMagnet) return step;
    const int s = m_settings.KeyStep();
    // Keeps the near bound away from POINT for small steps: with divisor 1 and STEP 4 the window
    // starts 5 points off instead of 2. A divisor above 5 gives 0 and lifts that floor.
    const int64_t minNear = 5 / std::max(m_settings.StepDivisor, 1);
    const int64_t half = NearestDiv(step, 2);
    if (step > 0) {
        return StepSearch(m_magnets.Out, point, step, point + std::max(half, minNear),
                          point + std::max<int64_t>(s, 2 * static_cast<int64_t>(step)), false);
    }
    return StepSearch(m_magnets.Out, point, step, point + std::min(half, -minNear),
                      point + std::min<int64_t>(-s, 2 * static_cast<int64_t>(step)), false);
}

// Walks from the far bound towards POINT down to the near bound; PREFERNEAR lets an equal strength
// nearer to POINT win (in-points), otherwise the farthest of equal strengths stays (out-points).
// The boundary nearest to where the step lands, inside the literal search's window.
int MagnetSearch::PreciseStep(const std::vector<uint8_t>& strengths, int64_t point, int step,
                              int64_t nearBound, int64_t farBound, bool leanEarlier) const {
    const Boundary b = NearestBoundary(strengths, point + step, std::min(nearBound, farBound),
                                       std::max(nearBound, farBound), leanEarlier);
    return b.point >= 0 ? static_cast<int>(b.point - point) : step;
}

int MagnetSearch::StepSearch(const std::vector<uint8_t>& strengths, int64_t point, int step,
                             int64_t nearBound, int64_t farBound, bool preferNear) {
    const int64_t last = static_cast<int64_t>(strengths.size()) - 1;
    const bool forward = step > 0;
    farBound = forward ? std::min(farBound, last) : std::max<int64_t>(farBound, 0);
    if (m_magnets.Precise) return PreciseStep(strengths, point, step, nearBound, farBound, preferNear);
    int64_t candidate = farBound;
    int best = Strength(strengths, candidate);
    const int64_t dir = forward ? -1 : 1;  // from the far bound towards POINT
    for (int64_t p = farBound + dir; forward ? p >= nearBound : p <= nearBound; p += dir) {
        const int v = Strength(strengths, p);
        if (preferNear ? v >= best : v > best) {
            candidate = p;
            best = v;
        }
    }
    return best > 0 ? static_cast<int>(candidate - point) : step;
}

int64_t MagnetSearch::AiSeachBeginAt(int64_t point, int range) {
    ++m_magnetCount;
    if (!m_settings.UseMagnet) return point;
    return DirectSearch(m_magnets.In, point, range, true);
}

int64_t MagnetSearch::AiSeachEndAt(int64_t point, int range) {
    ++m_magnetCount;
    if (!m_settings.UseMagnet) return point;
    return DirectSearch(m_magnets.Out, point, range, false);
}

bool MagnetSearch::BlockedByOther(int64_t p) const {
    const int sub = CoveringSub(m_timeline.WavSelect, p);
    return sub >= 0 && sub != m_document.SubCurr;
}

// Looks right then left at each distance; LEANEARLIER keeps ties on the earlier point (in-points),
// otherwise on the later one (out-points).
// The stretch the literal search walks (up to the first point of another subtitle, on either
// side), and in it the boundary nearest to POINT.
int64_t MagnetSearch::PreciseDirect(const std::vector<uint8_t>& strengths, int64_t point, int range,
                                    bool leanEarlier) const {
    const int64_t last = static_cast<int64_t>(strengths.size()) - 1;
    int64_t lo = point, hi = point;
    for (int64_t d = 1; d <= range; ++d) {
        const int64_t r = std::min(last, point + d);
        if (BlockedByOther(r)) break;
        hi = std::max(hi, r);
        const int64_t l = std::max<int64_t>(0, point - d);
        if (BlockedByOther(l)) break;
        lo = std::min(lo, l);
    }
    return PlacedSnap(strengths, point, lo, hi, leanEarlier);
}

int64_t MagnetSearch::DirectSearch(const std::vector<uint8_t>& strengths, int64_t point, int range,
                                   bool leanEarlier) {
    if (m_magnets.Precise) return PreciseDirect(strengths, point, range, leanEarlier);
    const int64_t last = static_cast<int64_t>(strengths.size()) - 1;
    int64_t best = point;
    int bestStrength = Strength(strengths, best);
    for (int64_t d = 1; d <= range; ++d) {
        const int64_t r = std::min(last, point + d);
        if (BlockedByOther(r)) break;
        const int rv = Strength(strengths, r);
        if (leanEarlier ? rv > bestStrength : rv >= bestStrength) {
            best = r;
            bestStrength = rv;
        }
        const int64_t l = std::max<int64_t>(0, point - d);
        if (BlockedByOther(l)) break;
        const int lv = Strength(strengths, l);
        if (leanEarlier ? lv >= bestStrength : lv > bestStrength) {
            best = l;
            bestStrength = lv;
        }
    }
    return bestStrength > 0 ? best : point;
}

int64_t MagnetSearch::AiSeachMax(int64_t point, int range) {
    ++m_magnetCount;
    // Precise magnets: onto the nearest onset; an in-point with none near, or already next to one,
    // stays.
    if (m_magnets.Precise) return PlacedSnap(m_magnets.In, point, point - range, point + range, true);
    const int64_t size = static_cast<int64_t>(m_magnets.In.size());
    int64_t best = point;
    int strength = 0;
    for (int64_t d = range; d >= 0; --d) {
        for (const int64_t p : {point + d, point - d}) {
            if (p < 0 || p >= size) continue;
            const int v = m_magnets.In[static_cast<size_t>(p)];
            if (v >= strength) {
                best = p;
                strength = v;
            }
        }
    }
    while (best > 0 && Strength(m_magnets.In, best) > 0)
        --best;
    return best + 5;
}

}  // namespace tle
