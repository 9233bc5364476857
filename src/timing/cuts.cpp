#include <algorithm>

#include "timing/timing_engine.h"

namespace tle {

void TimingEngine::CutInAt(int64_t point) {
    Cut(point, true);
}

void TimingEngine::CutOutAt(int64_t point) {
    Cut(point, false);
}

// A point outside the subtitle stretches it to reach the point, whichever cut was asked for; a point
// inside trims it from the front (in-point) or the back (out-point), never below the minimum length.
void TimingEngine::Cut(int64_t point, bool cutIn) {
    const int c = m_timeline.CursorSub;
    if (!Valid(c)) return;
    TSub& cur = m_doc.Subs[static_cast<size_t>(c)];
    const Span old{cur.TimeIn, cur.TimeOut};
    cur.Changed = true;
    int64_t p = point;
    if (!m_place.ShiftHeld)
        p = cutIn ? m_search.AiSeachBeginAt(p, SnapRange()) : m_search.AiSeachEndAt(p, SnapRange());
    // The end the cut moves: a point outside the subtitle stretches it at that side.
    const bool movesIn = p < old.in || (p <= old.out && cutIn);
    p = movesIn ? ShotPoint(SubtitleEnd::In, p, old.out, m_place.ShiftHeld)
                : ShotPoint(SubtitleEnd::Out, p, old.in, m_place.ShiftHeld);
    const Centis at = static_cast<Centis>(std::clamp<int64_t>(p, INT32_MIN, INT32_MAX));
    if (at < old.in) {
        cur.TimeIn = at;
    } else if (at > old.in && at < old.out) {
        if (cutIn) {
            cur.TimeIn = std::min(at, old.out - MinDuration());
        } else {
            cur.TimeOut = std::max(at, old.in + MinDuration());
        }
    } else if (at > old.out) {
        cur.TimeOut = at;
    } else {
        return;
    }
    RefillSpans({old, {cur.TimeIn, cur.TimeOut}});
    m_doc.SubsDirty = true;
    m_change.Redraw(false);
    RefSubAround(c);
    m_change.Edges = true;
}

// The text stays: the subtitle is pushed up against the next one, or parked when it is the last.
void TimingEngine::DelSub(int index) {
    if (!Valid(index)) return;
    TSub& s = m_doc.Subs[static_cast<size_t>(index)];
    const Span old{s.TimeIn, s.TimeOut};
    if (index == Count() - 1) {
        s.TimeIn = ParkingTime;
        s.TimeOut = ParkingTime + 100;
    } else {
        const int64_t shift = int64_t{m_doc.Subs[static_cast<size_t>(index) + 1].TimeIn} - 4 - s.TimeOut;
        s.TimeIn = static_cast<Centis>(s.TimeIn + shift);
        s.TimeOut = static_cast<Centis>(s.TimeOut + shift);
    }
    s.Changed = true;
    RefillSpans({old, {s.TimeIn, s.TimeOut}});
    m_change.Edges = true;
    m_change.Redraw(true);
}

}  // namespace tle
