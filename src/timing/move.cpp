#include <algorithm>
#include <cstdlib>

#include "timing/timing_engine.h"

namespace tle {
namespace {

constexpr Centis kGap = 3;  // what every rule leaves between an out-point and the next in-point

Centis Clip(int64_t t) {
    return static_cast<Centis>(std::clamp<int64_t>(t, INT32_MIN, INT32_MAX));
}

}  // namespace

void TimingEngine::Move(int moveStyle, int step) {
    const int c = m_timeline.CursorSub;
    if (!Valid(c) || (moveStyle != 0 && moveStyle != 1)) return;
    // The branches run in turn on the step the previous one left, so a whole move that the media's
    // end turned backwards goes on as a move earlier.
    if (moveStyle == 0 && step < 0) MoveOutEarlier(c, step);
    if (moveStyle == 0 && step > 0) MoveOutLater(c, step);
    if (moveStyle == 1 && step > 0) MoveLater(c, step);
    if (moveStyle == 1 && step < 0) MoveEarlier(c, step);
}

std::vector<TimingEngine::Span> TimingEngine::SpansAround(int c) const {
    std::vector<Span> spans;
    for (int i = std::max(c - 1, 0); i <= std::min(c + 1, Count() - 1); ++i) {
        const TSub& s = m_doc.Subs[static_cast<size_t>(i)];
        spans.push_back({s.TimeIn, s.TimeOut});
    }
    return spans;
}

// Repairs the map where the subtitles around C were and are now, then redraws. A move that applied
// no step and changed nothing leaves the views alone.
void TimingEngine::FinishMove(int c, const std::vector<Span>& before, bool stepApplied, int64_t r1,
                              int64_t r2) {
    const std::vector<Span> after = SpansAround(c);
    bool changed = false;
    for (size_t k = 0; k < before.size(); ++k) {
        if (before[k].in != after[k].in || before[k].out != after[k].out) changed = true;
    }
    if (changed) {
        std::vector<Span> spans = before;
        spans.insert(spans.end(), after.begin(), after.end());
        RefillSpans(std::move(spans));
    }
    if (!stepApplied && !changed) return;
    m_change.Waves.push_back({2 * r1, 2 * r2});
    m_change.Captions = true;
    m_change.Edges = true;
    m_doc.SubsDirty = true;
}

int TimingEngine::Law() const {
    return std::clamp(m_settings.Law, 0, 4);
}

// Branch A: the out-point earlier, never below the minimum length; the neighbours play no part.
void TimingEngine::MoveOutEarlier(int c, int& step) {
    const std::vector<Span> before = SpansAround(c);
    TSub& cur = m_doc.Subs[static_cast<size_t>(c)];
    cur.Changed = true;
    step = m_search.AiSeachEnd(cur.TimeOut, step);
    step = ShotStep(SubtitleEnd::Out, cur.TimeOut, step, cur.TimeIn);
    const Centis oldOut = cur.TimeOut;
    cur.TimeOut = Clip(std::max<int64_t>(int64_t{cur.TimeOut} + step, int64_t{cur.TimeIn} + MinDuration()));
    const int64_t r2 = c == Count() - 1 ? oldOut : m_doc.Subs[static_cast<size_t>(c) + 1].TimeIn;
    FinishMove(c, before, step != 0, cur.TimeIn, r2);
}

// Branch B: the out-point later, up to the media's end or as the rule lets it meet the next one.
void TimingEngine::MoveOutLater(int c, int& step) {
    const std::vector<Span> before = SpansAround(c);
    TSub& cur = m_doc.Subs[static_cast<size_t>(c)];
    const Centis m = MinDuration();
    cur.Changed = true;
    step = m_search.AiSeachEnd(cur.TimeOut, step);
    step = ShotStep(SubtitleEnd::Out, cur.TimeOut, step, cur.TimeIn);
    const Centis oldOut = cur.TimeOut;
    if (c == Count() - 1) {
        step = static_cast<int>(std::min<int64_t>(step, int64_t{m_place.Media.MediaLength} - cur.TimeOut));
        cur.TimeOut = Clip(int64_t{cur.TimeOut} + step);
        FinishMove(c, before, step != 0, oldOut, cur.TimeOut);
        return;
    }
    TSub& next = m_doc.Subs[static_cast<size_t>(c) + 1];
    const int64_t wanted = int64_t{cur.TimeOut} + step;
    switch (Law()) {
        case 1:
            cur.TimeOut = Clip(std::min<int64_t>(wanted, int64_t{next.TimeOut} - kGap - m));
            if (next.TimeIn < int64_t{cur.TimeOut} + kGap) {
                next.TimeIn = cur.TimeOut + kGap;
                next.Changed = true;
            }
            break;
        case 3:
            next.Changed = true;
            cur.TimeOut = Clip(std::min<int64_t>(wanted, int64_t{next.TimeOut} - kGap - m));
            Settle(cur, next, true);
            break;
        default:
            cur.TimeOut = Clip(std::min<int64_t>(wanted, int64_t{next.TimeIn} - kGap));
    }
    FinishMove(c, before, step != 0, oldOut, next.TimeIn);
}

// Branch C: the whole subtitle later. Returns through STEP what is left for branch D.
void TimingEngine::MoveLater(int c, int& step) {
    const std::vector<Span> before = SpansAround(c);
    TSub& cur = m_doc.Subs[static_cast<size_t>(c)];
    const Centis m = MinDuration();
    cur.Changed = true;
    step = m_search.AiSeachBegin(cur.TimeIn, step);
    step = ShotStep(SubtitleEnd::In, cur.TimeIn, step, -1);
    step = static_cast<int>(std::min<int64_t>(step, int64_t{m_place.Media.MediaLength} - cur.TimeOut));
    const int64_t r1 = c == 0 ? cur.TimeIn : m_doc.Subs[static_cast<size_t>(c) - 1].TimeOut;
    if (c == Count() - 1) {
        cur.TimeIn = Clip(int64_t{cur.TimeIn} + step);
        cur.TimeOut = Clip(std::min<int64_t>(int64_t{cur.TimeOut} + step, m_place.Media.MediaLength));
        FinishMove(c, before, step != 0, r1, cur.TimeOut);
        return;
    }
    TSub& next = m_doc.Subs[static_cast<size_t>(c) + 1];
    next.Changed = true;
    const int law = Law();
    int64_t d = step;
    switch (law) {
        case 0:
            d = std::min<int64_t>(step, int64_t{next.TimeIn} - kGap - cur.TimeOut);
            break;
        case 1:
            d = std::min<int64_t>(step, int64_t{next.TimeOut} - kGap - cur.TimeOut - m);
            break;
        case 3:
            d = std::min<int64_t>(step, int64_t{next.TimeOut} - kGap - cur.TimeIn - 2 * int64_t{m});
            break;
        default:
            d = std::min<int64_t>(step, int64_t{next.TimeIn} - kGap - cur.TimeIn - m);
    }
    cur.TimeIn = Clip(cur.TimeIn + d);
    cur.TimeOut = Clip(cur.TimeOut + d);
    if (law == 1 && int64_t{cur.TimeOut} + kGap >= next.TimeIn)
        next.TimeIn = Clip(int64_t{cur.TimeOut} + kGap);
    if (law == 2 || law == 4) cur.TimeOut = Clip(std::min<int64_t>(cur.TimeOut, int64_t{next.TimeIn} - kGap));
    if (law == 3) Settle(cur, next, true);
    FinishMove(c, before, step != 0, r1, next.TimeIn);
}

// Branch D: the whole subtitle earlier, never before point 0 when it is the first.
void TimingEngine::MoveEarlier(int c, int step) {
    const std::vector<Span> before = SpansAround(c);
    TSub& cur = m_doc.Subs[static_cast<size_t>(c)];
    const Centis m = MinDuration();
    cur.Changed = true;
    const int64_t x =
        std::llabs(ShotStep(SubtitleEnd::In, cur.TimeIn, m_search.AiSeachBegin(cur.TimeIn, step), -1));
    const Centis oldOut = cur.TimeOut;
    if (c == 0) {
        const int64_t d = std::min<int64_t>(x, cur.TimeIn);
        cur.TimeIn = Clip(cur.TimeIn - d);
        cur.TimeOut = Clip(cur.TimeOut - d);
        const int64_t r2 = Count() == 1 ? oldOut : m_doc.Subs[1].TimeIn;
        FinishMove(c, before, x != 0, cur.TimeIn, r2);
        return;
    }
    TSub& prev = m_doc.Subs[static_cast<size_t>(c) - 1];
    prev.Changed = true;
    const int law = Law();
    int64_t d = x;
    switch (law) {
        case 0:
            d = std::min<int64_t>(x, int64_t{cur.TimeIn} - kGap - prev.TimeOut);
            break;
        case 2:
            d = std::min<int64_t>(x, int64_t{cur.TimeOut} - prev.TimeOut - m - kGap);
            break;
        case 3:
            m_change.GrabShift += static_cast<int>(x);  // the drag's reference follows the unlimited move
            break;
        default:
            d = std::min<int64_t>(x, int64_t{cur.TimeIn} - prev.TimeIn - m - kGap);
    }
    cur.TimeIn = Clip(cur.TimeIn - d);
    cur.TimeOut = Clip(cur.TimeOut - d);
    if ((law == 1 || law == 4) && cur.TimeIn < int64_t{prev.TimeOut} + kGap) prev.TimeOut = cur.TimeIn - kGap;
    if (law == 2 && cur.TimeIn < int64_t{prev.TimeOut} + kGap) cur.TimeIn = prev.TimeOut + kGap;
    if (law == 3) Settle(prev, cur, false);
    const int64_t r2 = c == Count() - 1 ? oldOut : m_doc.Subs[static_cast<size_t>(c) + 1].TimeIn;
    FinishMove(c, before, x != 0, prev.TimeOut, r2);
}

// Rule 3: A (earlier) and B (later) share an overlap, then the moved one and after it the other
// get back their minimum length; the neighbour has the last word.
void TimingEngine::Settle(TSub& a, TSub& b, bool movingLater) {
    const Centis m = MinDuration();
    const int64_t o = int64_t{a.TimeOut} + kGap - b.TimeIn;
    if (o <= 0) return;
    const int64_t h = o / 2;
    a.TimeOut = Clip(a.TimeOut - h);
    b.TimeIn = Clip(b.TimeIn + (o - h));
    const TSub& moved = movingLater ? a : b;
    const TSub& other = movingLater ? b : a;
    const int64_t e = int64_t{m} - (int64_t{moved.TimeOut} - moved.TimeIn);
    if (e > 0) {
        const int64_t shift = movingLater ? e : -e;
        a.TimeOut = Clip(a.TimeOut + shift);
        b.TimeIn = Clip(b.TimeIn + shift);
    }
    const int64_t f = int64_t{m} - (int64_t{other.TimeOut} - other.TimeIn);
    if (f > 0) {
        const int64_t shift = movingLater ? -f : f;
        a.TimeOut = Clip(a.TimeOut + shift);
        b.TimeIn = Clip(b.TimeIn + shift);
    }
}

}  // namespace tle
