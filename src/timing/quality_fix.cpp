// The quality fix: the mechanical problems of the check mended by moving points, as the conflict
// rule lets the neighbours give way.
#include <algorithm>
#include <cmath>
#include <optional>

#include "timing/timing_engine.h"

namespace tle {
namespace {

bool Parked(const TSub& s) {
    return s.TimeIn >= ParkingTime;
}

// The fix at work on the subtitle list: neighbours, room and the rule.
class Fixer {
public:
    Fixer(std::vector<TSub>& subs, const QualityLimits& limits, const ShotChanges& shots, Centis minDuration,
          int law, Centis mediaLength)
        : m_subs(subs),
          m_limits(limits),
          m_shots(shots),
          m_f(shots.HasFrames() ? shots.FrameMs : kNoPictureFrameMs),
          m_gap(std::max(limits.MinGapFrames, 0)),
          m_min(minDuration),
          m_law(law),
          m_end(mediaLength > 0 ? mediaLength : ParkingTime),
          m_moved(subs.size(), false) {}

    int Run() {
        for (int i = 0; i < Count(); ++i)
            if (!Parked(Sub(i))) SnapToCuts(i);
        for (int i = 0; i + 1 < Count(); ++i)
            if (!Parked(Sub(i))) WidenGap(i);
        for (int i = 0; i < Count(); ++i)
            if (!Parked(Sub(i))) Lengthen(i);
        // Lengthened lines may now give their out-points way.
        for (int i = 0; i + 1 < Count(); ++i)
            if (!Parked(Sub(i))) WidenGap(i);
        return static_cast<int>(std::count_if(m_moved.begin(), m_moved.end(), [](bool b) { return b; }));
    }

private:
    int Count() const { return static_cast<int>(m_subs.size()); }
    TSub& Sub(int i) { return m_subs[static_cast<size_t>(i)]; }
    bool HasPrev(int i) { return i > 0; }
    bool HasNext(int i) { return i + 1 < Count() && !Parked(Sub(i + 1)); }
    // The neighbour's point may give way to the one being fixed: the moved subtitle wins (1), both
    // adapt (3), or in-points win over the out-point before them (4, for an in-point only).
    bool PrevYields() const { return m_law == 1 || m_law == 3 || m_law == 4; }
    bool NextYields() const { return m_law == 1 || m_law == 3; }
    Centis Earliest(int i) { return HasPrev(i) ? EarliestInAfter(Sub(i - 1).TimeOut, m_gap, m_f) : 0; }
    Centis Latest(int i) { return HasNext(i) ? LatestOutBefore(Sub(i + 1).TimeIn, m_gap, m_f) : m_end; }

    void Set(int i, Centis in, Centis out) {
        TSub& s = Sub(i);
        if (s.TimeIn == in && s.TimeOut == out) return;
        s.TimeIn = in;
        s.TimeOut = out;
        s.Changed = true;
        m_moved[static_cast<size_t>(i)] = true;
    }

    // The cut-related problems of subtitle I if it lay at IN..OUT.
    size_t CutProblems(int i, Centis in, Centis out) {
        TSub probe = Sub(i);
        probe.TimeIn = in;
        probe.TimeOut = out;
        QualityLimits only = m_limits;
        only.MinDuration = 0;
        only.MaxDuration = INT32_MAX;
        const auto found = CheckSubtitles({probe}, only, m_shots);
        return static_cast<size_t>(std::count_if(
            found.begin(), found.end(), [](const Problem& p) { return p.Kind == ProblemKind::kShotChange; }));
    }

    // Where the shot-change snapping puts point END of subtitle I, or nothing when it stays.
    std::optional<Centis> CutTarget(int i, SubtitleEnd end) {
        const TSub& s = Sub(i);
        ShotSnapSettings rule;
        rule.ZoneFrames = m_limits.ShotZoneFrames;
        rule.OutGapFrames = std::max(m_limits.ShotGapFrames, 0);
        PointToPlace place;
        place.End = end;
        place.Point = end == SubtitleEnd::In ? s.TimeIn : s.TimeOut;
        place.OtherEnd = end == SubtitleEnd::In ? s.TimeOut : s.TimeIn;
        place.MinDuration = m_min;
        const Centis to = SnapToShotChanges(m_shots, rule, place);
        if (to == place.Point) return std::nullopt;
        return to;
    }

    void SnapToCuts(int i) {
        if (const auto in = CutTarget(i, SubtitleEnd::In)) {
            TSub& s = Sub(i);
            const Centis out = s.TimeOut;
            const bool keepsMin = out - *in >= m_min || out - *in >= out - s.TimeIn;
            if (keepsMin && *in >= Earliest(i)) {
                Set(i, *in, out);
            } else if (keepsMin && HasPrev(i) && PrevYields()) {
                // The out-point before gives way to the in-point on the cut.
                TSub& prev = Sub(i - 1);
                const Centis prevOut = std::min(prev.TimeOut, LatestOutBefore(*in, m_gap, m_f));
                if (prevOut - prev.TimeIn >= m_min && (i < 2 || prev.TimeIn >= Earliest(i - 1))) {
                    Set(i - 1, prev.TimeIn, prevOut);
                    Set(i, *in, out);
                }
            }
        }
        if (const auto out = CutTarget(i, SubtitleEnd::Out)) {
            TSub& s = Sub(i);
            const Centis in = s.TimeIn;
            const bool keepsMin = *out - in >= m_min || *out - in >= s.TimeOut - in;
            if (!keepsMin) return;
            if (*out <= Latest(i)) {
                Set(i, in, *out);
            } else if (HasNext(i) && NextYields()) {
                TSub& next = Sub(i + 1);
                const Centis nextIn = std::max(next.TimeIn, EarliestInAfter(*out, m_gap, m_f));
                if (next.TimeOut - nextIn >= m_min) {
                    Set(i + 1, nextIn, next.TimeOut);
                    Set(i, in, *out);
                }
            }
        }
    }

    // The out-point gives way first; where that would make the line shorter than the minimum, the
    // next in-point gives way too when the rule lets it.
    void WidenGap(int i) {
        if (!HasNext(i)) return;
        TSub& s = Sub(i);
        TSub& next = Sub(i + 1);
        if (GapFrames(s.TimeOut, next.TimeIn, m_f) >= m_gap) return;
        const Centis out = LatestOutBefore(next.TimeIn, m_gap, m_f);
        if (out - s.TimeIn >= m_min && CutProblems(i, s.TimeIn, out) <= CutProblems(i, s.TimeIn, s.TimeOut)) {
            Set(i, s.TimeIn, out);
            return;
        }
        if (!NextYields()) return;
        const Centis keptOut = std::max(std::min(s.TimeOut, out), s.TimeIn + m_min);
        const Centis nextIn = EarliestInAfter(keptOut, m_gap, m_f);
        if (next.TimeOut - nextIn < m_min) return;
        Set(i, s.TimeIn, keptOut);
        Set(i + 1, nextIn, next.TimeOut);
    }

    // Into the free space after the line first, then before it, keeping the gaps; a side that
    // would reach across a cut stays.
    void Lengthen(int i) {
        TSub& s = Sub(i);
        const Centis want = m_limits.MinDuration;
        if (s.TimeOut - s.TimeIn >= want) return;
        const size_t cuts = CutProblems(i, s.TimeIn, s.TimeOut);
        Centis in = s.TimeIn;
        Centis out = std::min<Centis>(std::max<Centis>(s.TimeOut, in + want), Latest(i));
        if (CutProblems(i, in, out) > cuts) out = s.TimeOut;
        if (out - in < want) {
            const Centis earlier = std::min(in, std::max<Centis>(out - want, Earliest(i)));
            if (CutProblems(i, earlier, out) <= cuts) in = earlier;
        }
        if (out - in < std::min<Centis>(m_min, s.TimeOut - s.TimeIn)) return;
        Set(i, in, out);
    }

    std::vector<TSub>& m_subs;
    const QualityLimits& m_limits;
    const ShotChanges& m_shots;
    double m_f;
    int m_gap;
    Centis m_min;
    int m_law;
    Centis m_end;
    std::vector<bool> m_moved;
};

}  // namespace

FixReport TimingEngine::FixProblems(const QualityLimits& limits, const ShotChanges& shots) {
    FixReport report;
    Fixer fixer(m_doc.Subs, limits, shots, MinDuration(), Law(), m_place.Media.MediaLength);
    report.Moved = fixer.Run();
    if (report.Moved > 0) {
        report.Saved = SaveAfterBatch();
        m_doc.SubsDirty = m_doc.SubsDirty || !report.Saved;
    }
    for (const Problem& p : CheckSubtitles(m_doc.Subs, limits, shots))
        if (MechanicalProblem(p.Kind) && !Parked(m_doc.Subs[static_cast<size_t>(p.Index)]))
            report.Unfixed.push_back(p);
    return report;
}

}  // namespace tle
