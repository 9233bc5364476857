/*
 * Keeps the timeline map, the focused subtitle and the pending redraws in step with the subtitle
 * list. The map is refilled whole or by stretches, and the focus lookups read it, so it must be
 * current before they run. Redraw requests collect in m_change until the caller takes them.
 */
#include "timing/timing_engine.h"

#include <algorithm>

namespace tle {

void TimingEngine::CreatSelAndInd() {
    FillWavSelect(m_timeline.WavSelect, m_doc.Subs);
    for (TSub& s : m_doc.Subs)
        s.Changed = true;
}

void TimingEngine::Refill(Centis from, Centis to) {
    RefillWavSelect(m_timeline.WavSelect, m_doc.Subs, from, to);
}

// Spans near each other are refilled as one stretch: every refill walks the subtitle list once.
void TimingEngine::RefillSpans(std::vector<Span> spans) {
    constexpr Centis kJoinGap = 4096;
    // A span that ends before it starts covers nothing and must not take part in the joining.
    std::erase_if(spans, [](const Span& s) { return s.out < s.in; });
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.in < b.in; });
    for (size_t k = 0; k < spans.size();) {
        Span run = spans[k];
        // Sorted by start, 0..100 and 3000..3100 lie 2900 apart and become one refill of 0..3100.
        // The maximum matters when a later span ends inside the run.
        for (++k; k < spans.size() && int64_t{spans[k].in} - run.out <= kJoinGap; ++k) {
            run.out = std::max(run.out, spans[k].out);
        }
        Refill(run.in, run.out);
    }
}

// POSITION is in milliseconds. In a gap the focus goes to the last of the leading subtitles that
// start at or before it, or to 0 when there is none, even for an empty list.
void TimingEngine::InitializeSubCurr(int64_t position) {
    const int64_t p = position / 10;
    const int covering = CoveringSub(m_timeline.WavSelect, p);
    if (covering >= 0) {
        m_doc.SubCurr = covering;
        return;
    }
    int count = 0;
    for (const TSub& s : m_doc.Subs) {
        if (s.TimeIn > p) break;
        ++count;
    }
    m_doc.SubCurr = std::max(count - 1, 0);
}

// Window bounds count two positions per point, so they are halved to meet the map and the times
// doubled to meet the window. The pointer clears the old focus first, while the play position
// keeps it as a fallback.
void TimingEngine::FindCursorSubInWav(const WaveWindow& window) {
    int& cursor = m_timeline.CursorSub;
    int64_t p;
    if (m_place.MouseOverWave) {
        p = window.PointerPoint;
        cursor = -1;
    } else {
        p = std::min<int64_t>(m_place.PlayPos / 10, m_place.Media.MediaLength);
    }
    p = std::max<int64_t>(p, window.DrawnBegin / 2);
    p = std::min<int64_t>(p, window.DrawnEnd / 2);
    if (IsCovered(m_timeline.WavSelect, p)) cursor = CoveringSub(m_timeline.WavSelect, p);
    if (cursor >= 0) {
        // The index may be past the end of a shortened list; an empty list turns it into -1.
        cursor = std::min(cursor, Count() - 1);
        if (cursor >= 0) {
            const TSub& s = m_doc.Subs[static_cast<size_t>(cursor)];
            if (2 * int64_t{s.TimeIn} > window.ViewEnd || 2 * int64_t{s.TimeOut} < window.ViewBegin)
                cursor = -1;
        }
    }
    if (cursor >= 0 && IsCovered(m_timeline.WavSelect, p)) return;
    // Nothing under the point: the nearest covered point in view, the later one at equal distance.
    const int64_t lo = window.ViewBegin / 2;
    const int64_t hi = lo + (window.ViewEnd - window.ViewBegin) / 2;
    // The search widens until both sides reach the view's edges, clamping the side that gets there
    // first. If nothing is covered, the cursor stays as it was.
    for (int64_t d = 0; p - d > lo || p + d < hi; ++d) {
        for (const int64_t q : {std::min(p + d, hi), std::max(p - d, lo)}) {
            if (IsCovered(m_timeline.WavSelect, q)) {
                cursor = CoveringSub(m_timeline.WavSelect, q);
                return;
            }
        }
    }
}

// The stretch runs from the previous subtitle's end to the next one's start, so the gaps on both
// sides are repainted: 500 and 900 give 1000..1800.
void TimingEngine::RefSubAround(int curSub) {
    if (!Valid(curSub)) return;
    const auto c = static_cast<size_t>(curSub);
    const int64_t begin = curSub == 0 ? 0 : 2 * int64_t{m_doc.Subs[c - 1].TimeOut};
    const int64_t end = curSub == Count() - 1 ? 2 * int64_t{m_place.Media.MediaLength}
                                              : 2 * int64_t{m_doc.Subs[c + 1].TimeIn};
    m_change.Waves.push_back({begin, end});
}

void TimingEngine::ClampToMediaEnd() {
    // The qualifier is needed because the method's own name hides the free function.
    tle::ClampToMediaEnd(m_timeline, m_doc.Subs, m_place.Media.MediaLength);
}

int TimingEngine::SnapRange() const {
    const int r = m_settings.KeyReach();
    // Integer division: a reach of 15 becomes 7.
    return m_place.PointerBelowPicture ? r / 2 : r;
}

void TimingEngine::AfterRebuild() {
    m_doc.SubsDirty = true;
    m_change.Edges = true;
    m_change.Redraw(true);
}

// Merges without losing anything pending: stretches are appended, flags only ever switch on, and
// shifts add up, so 3 and -1 leave 2.
void TimingEngine::NoteChange(const TimingChange& change) {
    m_change.Waves.insert(m_change.Waves.end(), change.Waves.begin(), change.Waves.end());
    m_change.TimeDisplay = m_change.TimeDisplay || change.TimeDisplay;
    m_change.FullRepaint = m_change.FullRepaint || change.FullRepaint;
    m_change.Captions = m_change.Captions || change.Captions;
    m_change.Edges = m_change.Edges || change.Edges;
    m_change.Tolerances = m_change.Tolerances || change.Tolerances;
    m_change.GrabShift += change.GrabShift;
}

}  // namespace tle
