/*
 * Retimes whole runs of subtitles from a given line to the end, and puts a single subtitle at a
 * chosen point. The run edits change the times in place, then rebuild selection and index before
 * the common AfterRebuild step. Placing one subtitle first settles the point, by magnet and then
 * by shot change, then reuses the next line or appends a placeholder. Appending keeps the line
 * indexes of the document's arrays pointing at each other.
 */
#include <algorithm>
#include <cmath>

#include "document/subtitle_writer.h"
#include "document/text_tools.h"
#include "timing/batch_tools.h"
#include "timing/timing_engine.h"

namespace tle {

void TimingEngine::MoveBehind(int head, int step) {
    if (head < 0 || m_timeline.CursorSub >= Count()) return;
    for (int i = head; i < Count(); ++i) {
        TSub& s = m_doc.Subs[static_cast<size_t>(i)];
        // The sum is formed in 64 bits but narrowed without a clamp, so the caller's step must
        // keep the times within Centis.
        s.TimeIn = static_cast<Centis>(int64_t{s.TimeIn} + step);
        s.TimeOut = static_cast<Centis>(int64_t{s.TimeOut} + step);
        s.Changed = true;
    }
    CreatSelAndInd();
    AfterRebuild();
}

void TimingEngine::MoveElastic(int beginSub, int step) {
    if (!Valid(m_timeline.CursorSub) || !Valid(beginSub)) return;
    const Centis t0 = m_doc.Subs[static_cast<size_t>(m_timeline.CursorSub)].TimeIn;
    // The factor below divides by the cursor's in-point, so a zero there ends the call.
    if (t0 == 0) return;
    // With the cursor at 1000 and a step of 100 the factor is 1.1, so times grow in proportion to
    // their distance from zero. A step of 1500 would give 2.5 and is held at 2.0.
    const double f = std::clamp((static_cast<double>(t0) + step) / t0, 0.5, 2.0);
    for (int i = beginSub; i < Count(); ++i) {
        TSub& s = m_doc.Subs[static_cast<size_t>(i)];
        s.TimeIn = ScaledTime(s.TimeIn, f);
        s.TimeOut = ScaledTime(s.TimeOut, f);
        s.Changed = true;
    }
    CreatSelAndInd();
    AfterRebuild();
}

// Pulls the next subtitle back to HERE, or appends a new one there when none follows. A place
// inside a subtitle is never taken.
void TimingEngine::MoveToHere(int64_t here) {
    // PlayPos counts in units ten times finer than the subtitle times, hence the division.
    const int64_t tested = m_place.MouseOverWave ? here : m_place.PlayPos / 10;
    if (IsCovered(m_timeline.WavSelect, tested)) return;
    // Each snap is taken only if it lands on free ground; otherwise the point found so far stands.
    // The shot snap starts from the magnet's result.
    if (m_settings.UseMagnet) {
        const int64_t h = m_search.AiSeachBeginAt(here, SnapRange());
        if (!IsCovered(m_timeline.WavSelect, h)) here = h;
    }
    {
        const int64_t h = ShotPoint(SubtitleEnd::In, here, -1, false);
        if (!IsCovered(m_timeline.WavSelect, h)) here = h;
    }
    // The room left below INT32_MAX keeps the length added later from overflowing.
    const Centis at = static_cast<Centis>(std::clamp<int64_t>(here, INT32_MIN, INT32_MAX - 100000));
    const Centis m = MinDuration();
    auto it =
        std::find_if(m_doc.Subs.begin(), m_doc.Subs.end(), [&](const TSub& s) { return s.TimeIn > at; });
    if (it != m_doc.Subs.end()) {
        const auto a = static_cast<size_t>(it - m_doc.Subs.begin());
        TSub& s = m_doc.Subs[a];
        const Span old{s.TimeIn, s.TimeOut};
        s.TimeIn = at;
        s.TimeOut = at + std::max(LengthEstimate(s.Dialogue, m_settings.RhythmPosition), m);
        // The following in-point wins over the minimum length, so a tight space gives a shorter
        // line.
        if (a + 1 < m_doc.Subs.size()) s.TimeOut = std::min(s.TimeOut, m_doc.Subs[a + 1].TimeIn - 3);
        RefillSpans({old, {s.TimeIn, s.TimeOut}});
    } else {
        AppendSubtitle(at, at + std::max(LengthEstimate(kPlaceholderText, m_settings.RhythmPosition), m));
        const TSub& s = m_doc.Subs.back();
        Refill(s.TimeIn, s.TimeOut);
    }
    ClampToMediaEnd();
    const int c = m_timeline.CursorSub;
    for (int i = std::max(c - 1, 0); i <= std::min(c + 1, Count() - 1); ++i) {
        m_doc.Subs[static_cast<size_t>(i)].Changed = true;
    }
    AfterRebuild();
}

// A new subtitle after all others. For ASS/SSA the three file arrays grow in step, so that the
// document stays what a load would make of the file written next.
void TimingEngine::AppendSubtitle(Centis in, Centis out) {
    const auto nL = static_cast<int32_t>(m_doc.LayerLines.size());
    const auto nF = static_cast<int32_t>(m_doc.FileLines.size());
    TSub sub;
    sub.TimeIn = in;
    sub.TimeOut = out;
    sub.Dialogue = kPlaceholderText;
    sub.Changed = true;
    if (m_doc.SubFormat == kSrt) {
        m_doc.Subs.push_back(sub);
        return;
    }
    // Copies the fields of the line before; a layer that had no line yet gets the new-line fields.
    std::string fields = kNewLineFields;
    if (!m_doc.Subs.empty()) {
        // A negative IndexEnd becomes a huge size_t here and fails the range test, which leaves
        // the new-line fields.
        const auto prevLine = static_cast<size_t>(m_doc.Subs.back().IndexEnd);
        if (prevLine < m_doc.LayerLines.size()) fields = m_doc.LayerLines[prevLine].DoNotCare;
    }
    // nL was read before the push, so it is the index the new layer line will get; nF does the
    // same for the file line.
    sub.IndexBegin = sub.IndexEnd = nL;
    m_doc.Subs.push_back(sub);
    m_doc.SubsAsLoaded.push_back(sub);

    TOriginal line;
    line.index = nF;
    line.TimeIn = in;
    line.TimeOut = out;
    line.Dialogue = kPlaceholderText;
    line.DoNotCare = fields;
    line.Layer = m_doc.EditedLayer;
    line.Original = EditedLayerLine(line, m_doc.EditedLayer);
    m_doc.LayerLines.push_back(line);

    TOriginal fileLine = line;
    fileLine.DoNotCare = kNewLineFields;
    fileLine.Original = std::string(kNewLineFields) + kPlaceholderText;
    m_doc.FileLines.push_back(fileLine);
}

}  // namespace tle
