// Lines laid onto the film's speech islands by dynamic programming over (line, island): the cost of
// a line on a run of islands is how far its length is from the expected one, what pauses it swallows
// and how short the pause before it is; islands no line takes cost their speech.
#include "audio/auto_timing_islands.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/speech_features.h"

namespace tle {
namespace {

constexpr int kDipReach = 5;        // frames either side of a dip
constexpr float kDipDepth = 8.0f;   // dB below the loud parts on both sides
constexpr int64_t kMaxSkip = 6;     // islands left over between two lines
constexpr double kLinePause = 20;   // frames (0.4 s): a pause that clearly parts two lines
constexpr double kDuration = 2.0;   // cost of a length e times the expected, per ln(e) squared
constexpr double kInner = 1.0;      // cost of a 0.4 s pause inside a line (grows with its square)
constexpr double kBoundary = 6.0;   // cost of parting two lines with no pause at all
constexpr double kLeftOver = 0.08;  // cost of a frame of speech no line takes
constexpr double kMissing = 12.0;   // cost of a line without any speech
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int64_t kBand = 1500;  // islands either side of where a line is due
constexpr int64_t kApart = 15;   // frames (0.3 s): another placing of a line, not a nudge of it
// A pause between islands counts only its frames less than this far above the quiet: sound well
// above it (a quiet word next to a loud one) parts nothing.
constexpr float kPauseRise = 30.0f;

}  // namespace

SpeechIslands IslandsOf(const std::vector<float>& speech, const std::vector<float>& db,
                        const std::vector<float>& quiet) {
    SpeechIslands out;
    const int64_t n = int64_t(speech.size());
    int64_t pauseFrom = 0;
    for (int64_t t = 0; t < n;) {
        if (speech[size_t(t)] < kSpeechFrame) {
            ++t;
            continue;
        }
        int64_t e = t;
        while (e < n && speech[size_t(e)] >= kSpeechFrame)
            ++e;
        // The pause before: the frames since the last island that sink near the quiet.
        int64_t pause = 0;
        for (int64_t k = pauseFrom; k < t; ++k)
            pause += db[size_t(k)] < quiet[size_t(k)] + kPauseRise;
        // Cut the stretch at its dips: a frame well below the loud parts on both sides.
        int64_t from = t;
        for (int64_t k = t + 2; k + 2 < e; ++k) {
            float left = 0, right = 0;
            for (int64_t i = std::max(t, k - kDipReach); i < k; ++i)
                left = std::max(left, db[size_t(i)]);
            for (int64_t i = k + 1; i <= std::min(e - 1, k + kDipReach); ++i)
                right = std::max(right, db[size_t(i)]);
            const float d = db[size_t(k)];
            const bool lowest = d <= db[size_t(k - 1)] && d < db[size_t(k + 1)];
            if (lowest && left - d >= kDipDepth && right - d >= kDipDepth && k - from >= 2) {
                out.begin.push_back(from);
                out.end.push_back(k);
                out.gap.push_back(from == t ? pause : 0);
                from = k;
            }
        }
        out.begin.push_back(from);
        out.end.push_back(e);
        out.gap.push_back(from == t ? pause : 0);
        pauseFrom = e;
        t = e;
    }
    return out;
}

std::vector<IslandSpan> PlaceOnIslands(const SpeechIslands& islands, const std::vector<double>& expected,
                                       const std::function<bool(double)>& keepGoing, bool withMargins) {
    const int64_t m = int64_t(islands.Count());
    const int64_t lines = int64_t(expected.size());
    std::vector<IslandSpan> out(static_cast<size_t>(lines));
    if (lines == 0) return out;
    // Speech before each island, to price what is left over and to find where each line is due.
    std::vector<double> before(size_t(m) + 1, 0.0);
    for (int64_t i = 0; i < m; ++i)
        before[size_t(i) + 1] = before[size_t(i)] + double(islands.end[size_t(i)] - islands.begin[size_t(i)]);
    const auto leftOver = [&](int64_t from, int64_t to) {
        return kLeftOver * (before[size_t(to)] - before[size_t(from)]);
    };
    // Row k holds the states "k lines placed, islands [0, j) used", for j in a band around where the
    // expected lengths say line k is due.
    double total = 0;
    for (double e : expected)
        total += e;
    std::vector<int64_t> lo(size_t(lines) + 1);
    double due = 0;
    for (int64_t k = 0; k <= lines; ++k) {
        const double share = total > 0 ? due / total : 0;
        const auto at =
            std::lower_bound(before.begin(), before.end(), share * before.back()) - before.begin();
        lo[size_t(k)] = std::clamp<int64_t>(at - kBand, 0, std::max<int64_t>(m - 2 * kBand, 0));
        if (k < lines) due += expected[size_t(k)];
    }
    const int64_t width = std::min<int64_t>(2 * kBand + 1, m + 1);
    struct Cell {
        double cost = kInf;
        int32_t from = -1;       // j of the line before
        int32_t a = -1, b = -1;  // the islands this line takes; -1: none
    };
    std::vector<Cell> cells(size_t((lines + 1) * width));
    const auto cell = [&](int64_t k, int64_t j) -> Cell* {
        const int64_t i = j - lo[size_t(k)];
        return i >= 0 && i < width ? &cells[size_t(k * width + i)] : nullptr;
    };
    for (int64_t j = lo[0]; j < lo[0] + width; ++j)
        cell(0, j)->cost = leftOver(0, j);
    const auto offer = [&](int64_t k, int64_t j, double cost, int64_t from, int64_t a, int64_t b) {
        Cell* c = cell(k, j);
        if (c != nullptr && cost < c->cost) *c = {cost, int32_t(from), int32_t(a), int32_t(b)};
    };
    // Every way line K may be laid from state J: no speech, or the islands [a, b] after leaving
    // [j, a) over; VISIT(cost, a, b) with a = b = -1 for none.
    const auto moves = [&](int64_t k, int64_t j, const auto& visit) {
        const double e = std::max(expected[size_t(k)], 3.0);
        visit(kMissing, int64_t(-1), int64_t(-1));  // no speech left for this line
        for (int64_t a = j; a < std::min(m, j + kMaxSkip + 1); ++a) {
            double cost = leftOver(j, a);
            // A line begins after a pause, whether or not speech was left over before it.
            if (k > 0) {
                const double g = std::min(1.0, double(islands.gap[size_t(a)]) / kLinePause);
                cost += kBoundary * (1 - g) * (1 - g);
            }
            for (int64_t b = a; b < m; ++b) {
                if (b > a) {
                    const double g = double(islands.gap[size_t(b)]) / kLinePause;
                    cost += kInner * g * g;
                }
                const double span = double(islands.end[size_t(b)] - islands.begin[size_t(a)]);
                const double r = std::log(span / e);
                visit(cost + kDuration * r * r, a, b);
                if (span > 3 * e) break;
            }
        }
    };
    for (int64_t k = 0; k < lines; ++k) {
        if (keepGoing && k % 32 == 0 && !keepGoing(double(k) / double(2 * lines))) return {};
        for (int64_t j = lo[size_t(k)]; j < lo[size_t(k)] + width; ++j) {
            const double base = cell(k, j)->cost;
            if (base == kInf) continue;
            moves(k, j, [&](double cost, int64_t a, int64_t b) {
                offer(k + 1, a < 0 ? j : b + 1, base + cost, j, a, b);
            });
        }
    }
    int64_t last = -1;
    double best = kInf;
    for (int64_t i = lo[size_t(lines)]; i < lo[size_t(lines)] + width; ++i) {
        const double c = cell(lines, i)->cost + leftOver(i, m);
        if (c < best) {
            best = c;
            last = i;
        }
    }
    if (last < 0) return out;  // nothing reached the end: every line without speech
    for (int64_t k = lines; k > 0; --k) {
        const Cell& c = *cell(k, last);
        out[size_t(k - 1)] = {c.a, c.b};
        last = c.from;
    }
    if (!withMargins) return out;
    // How sure each line is: the cheapest whole placing that lays it clearly elsewhere, against the
    // best one. The cost of finishing from each state, then every move scored through.
    std::vector<double> rest(size_t((lines + 1) * width), kInf);
    const auto restOf = [&](int64_t k, int64_t j) -> double* {
        const int64_t i = j - lo[size_t(k)];
        return i >= 0 && i < width ? &rest[size_t(k * width + i)] : nullptr;
    };
    for (int64_t i = lo[size_t(lines)]; i < lo[size_t(lines)] + width; ++i)
        *restOf(lines, i) = leftOver(i, m);
    for (int64_t k = lines; k-- > 0;) {
        if (keepGoing && k % 32 == 0 && !keepGoing(0.5 + double(lines - k) / double(4 * lines))) return {};
        for (int64_t j = lo[size_t(k)]; j < lo[size_t(k)] + width; ++j) {
            if (cell(k, j)->cost == kInf) continue;
            double& r = *restOf(k, j);
            moves(k, j, [&](double cost, int64_t a, int64_t b) {
                const double* after = restOf(k + 1, a < 0 ? j : b + 1);
                if (after != nullptr) r = std::min(r, cost + *after);
            });
        }
    }
    const auto apart = [&](const IslandSpan& s, int64_t a, int64_t b) {
        if ((s.first < 0) != (a < 0)) return true;
        if (a < 0) return false;
        return std::abs(islands.begin[size_t(a)] - islands.begin[size_t(s.first)]) > kApart ||
               std::abs(islands.end[size_t(b)] - islands.end[size_t(s.last)]) > kApart;
    };
    for (int64_t k = 0; k < lines; ++k) {
        if (keepGoing && k % 32 == 0 && !keepGoing(0.75 + double(k) / double(4 * lines))) return {};
        IslandSpan& s = out[size_t(k)];
        double alternative = kInf;
        for (int64_t j = lo[size_t(k)]; j < lo[size_t(k)] + width; ++j) {
            const double base = cell(k, j)->cost;
            if (base == kInf) continue;
            moves(k, j, [&](double cost, int64_t a, int64_t b) {
                const double* after = restOf(k + 1, a < 0 ? j : b + 1);
                if (after == nullptr || !apart(s, a, b)) return;
                alternative = std::min(alternative, base + cost + *after);
            });
        }
        s.margin = alternative - best;
    }
    return out;
}

}  // namespace tle
