#include "document/document_history.h"

#include <type_traits>

#include "document/subtitle_writer.h"

namespace tle {
namespace {

using Step = DocumentHistory::Step;
using Header = DocumentHistory::Header;
using Times = DocumentHistory::Times;
using Indices = DocumentHistory::Indices;
using LineText = DocumentHistory::LineText;

// Calls F with the same track of each of X.
template <typename F, typename... X>
void EachTrack(F&& f, X&&... x) {
    f(x.subsTimes...);
    f(x.subsText...);
    f(x.subsIdx...);
    f(x.loadedTimes...);
    f(x.loadedText...);
    f(x.loadedIdx...);
    f(x.layerTimes...);
    f(x.layerText...);
    f(x.layerIdx...);
    f(x.file...);
    f(x.fileIdx...);
    f(x.after...);
}

// What each track keeps of an element of the document.
Times TimesOf(const TSub& s) {
    return {s.TimeIn, s.TimeOut};
}
Times TimesOf(const TOriginal& l) {
    return {l.TimeIn, l.TimeOut};
}
SharedText TextOf(const TSub& s) {
    return s.Dialogue;
}
Indices IndicesOf(const TSub& s) {
    return {s.IndexBegin, s.IndexEnd};
}
int32_t IndexOf(const TOriginal& l) {
    return l.index;
}

bool InLineForm(const TOriginal& l, int layer) {
    return IsEditedLayerLine(l, layer);
}

LineText LineTextOf(const TOriginal& l, int layer) {
    const bool own = !InLineForm(l, layer);
    return {l.Layer, l.Dialogue, l.DoNotCare, own ? l.Original : SharedText(), own};
}

// A line's texts, as copies of their own with OWN_COPIES (a LineText or a TOriginal).
template <typename Line>
Line Kept(Line l, bool ownCopies) {
    if (!ownCopies) return l;
    l.Dialogue = l.Dialogue.Detached();
    l.DoNotCare = l.DoNotCare.Detached();
    l.Original = l.Original.Detached();
    return l;
}

// A file line is compared without its index, which has a track of its own.
bool SameFileLine(const TOriginal& a, const TOriginal& b) {
    return a.TimeIn == b.TimeIn && a.TimeOut == b.TimeOut && a.Layer == b.Layer && a.Dialogue == b.Dialogue &&
           a.DoNotCare == b.DoNotCare && a.Original == b.Original;
}

// Whether KEPT holds NOW's text. Where it holds it in other bytes, it takes NOW's piece instead: that
// changes nothing it says, and the next record finds the two equal by place without reading them.
[[gnu::noinline]] bool AdoptOther(SharedText& kept, const SharedText& now) {
    if (kept.View() != now.View()) return false;
    kept = now;
    return true;
}
inline bool Adopt(SharedText& kept, const SharedText& now) {
    return kept.SamePiece(now) || AdoptOther(kept, now);
}

// SameFileLine, KEPT taking NOW's pieces where they hold the same bytes.
bool StillFileLine(TOriginal& kept, const TOriginal& now) {
    return kept.TimeIn == now.TimeIn && kept.TimeOut == now.TimeOut && kept.Layer == now.Layer &&
           Adopt(kept.Dialogue, now.Dialogue) && Adopt(kept.DoNotCare, now.DoNotCare) &&
           Adopt(kept.Original, now.Original);
}

// Equality within a track, for trimming and for comparing a track with itself.
struct Same {
    template <typename T>
    bool operator()(const T& a, const T& b) const {
        return a == b;
    }
    bool operator()(const TOriginal& a, const TOriginal& b) const { return SameFileLine(a, b); }
};

// A part that needs no copy to be compared is compared in place.
template <typename P, typename E, typename Part>
Splice<P> Track(const std::vector<P>& shadow, const std::vector<E>& now, Part part, Ends known) {
    return DiffBy(
        shadow, now, [&](const P& p, const E& e) { return p == part(e); }, part, known);
}

size_t HeapBytes(const std::string& s) {
    return s.capacity() > 15 ? s.capacity() + 1 : 0;
}
// A piece of the file as read costs the history nothing of its own.
size_t HeapBytes(const SharedText& s) {
    return s.OwnBytes();
}
size_t HeapBytes(const LineText& l) {
    return HeapBytes(l.Dialogue) + HeapBytes(l.DoNotCare) + HeapBytes(l.Original);
}
size_t HeapBytes(const TOriginal& l) {
    return HeapBytes(l.Dialogue) + HeapBytes(l.DoNotCare) + HeapBytes(l.Original);
}
template <typename T>
size_t HeapBytes(const T&) {
    return 0;
}

size_t BytesOf(const Step& step) {
    size_t bytes = sizeof(Step);
    EachTrack(
        [&](const auto& splice) {
            for (const auto* list : {&splice.from, &splice.to}) {
                bytes += list->capacity() * sizeof(typename std::decay_t<decltype(*list)>::value_type);
                for (const auto& e : *list)
                    bytes += HeapBytes(e);
            }
        },
        step.change);
    return bytes;
}

// A change the user sees: of the subtitles or of how the file is encoded.
bool Visible(const Step& step) {
    const DocumentHistory::Change& c = step.change;
    return !c.subsTimes.Empty() || !c.subsText.Empty() || !c.subsIdx.Empty() || !(step.from == step.to);
}

bool Nothing(const Step& step) {
    bool empty = step.from == step.to;
    EachTrack([&](const auto& splice) { empty = empty && splice.Empty(); }, step.change);
    return empty;
}

// SUBS as the shadow's tracks of a subtitle list keep them.
void RestoreSubs(std::vector<TSub>& subs, const std::vector<Times>& times,
                 const std::vector<SharedText>& text, const std::vector<Indices>& idx) {
    subs.resize(times.size());
    for (size_t i = 0; i < subs.size(); ++i) {
        TSub& s = subs[i];
        s.TimeIn = times[i].In;
        s.TimeOut = times[i].Out;
        s.Dialogue = text[i];
        s.IndexBegin = idx[i].Begin;
        s.IndexEnd = idx[i].End;
    }
}

Header HeaderOf(const Document& doc) {
    return {doc.SubFileUtf8, doc.SubFileEncoding};
}

}  // namespace

void DocumentHistory::Reset(const Document& doc) {
    m_file = doc.SubFileName;
    m_format = doc.SubFormat;
    m_layer = doc.EditedLayer;
    m_shadow = Shadow{};
    m_seen.clear();
    m_header = Header{};
    m_undo.clear();
    m_redo.clear();
    // The shadow is the pending change from nothing; it shares the document's text.
    const Step all = Pending(doc, false);
    ApplyToShadow(all.change, true);
    SeeLayerLines(doc);
    m_header = all.to;
    m_bytes = 0;
}

bool DocumentHistory::SameFile(const Document& doc) const {
    return doc.SubFileName == m_file && doc.SubFormat == m_format && doc.EditedLayer == m_layer;
}

// Whether the shadow's layer line I stands for E. Seen as it is, it does without its line form being
// made and compared, which would otherwise be most of what a record costs.
inline bool DocumentHistory::SameLayerLine(size_t i, const TOriginal& e, int layer) {
    LineText& p = m_shadow.layerText[i];
    if (p.Layer != e.Layer || !Adopt(p.Dialogue, e.Dialogue) || !Adopt(p.DoNotCare, e.DoNotCare))
        return false;
    const Seen& seen = m_seen[i];
    if (seen.Original.SamePiece(e.Original) && !seen.Original.empty() && seen.At == TimesOf(e)) return true;
    return SameLineForm(i, e, layer);
}

bool DocumentHistory::SameLineForm(size_t i, const TOriginal& e, int layer) {
    LineText& p = m_shadow.layerText[i];
    const bool same =
        p.OwnForm ? Adopt(p.Original, e.Original) && !InLineForm(e, layer) : InLineForm(e, layer);
    if (same) m_seen[i] = {e.Original, TimesOf(e)};
    return same;
}

// What changed in DOC since the shadow was last brought up to date. With OWN_COPIES the texts of the
// file's lines are kept as copies of their own, so that a step never holds on to a whole file text
// that the document has since read anew.
Step DocumentHistory::Pending(const Document& doc, bool ownCopies) {
    Step st;
    Change& c = st.change;
    Shadow& sh = m_shadow;
    const auto times = [](const auto& e) { return TimesOf(e); };
    const auto text = [ownCopies](const TSub& e) { return ownCopies ? TextOf(e).Detached() : TextOf(e); };
    const auto indices = [](const TSub& e) { return IndicesOf(e); };
    const auto index = [](const TOriginal& e) { return IndexOf(e); };
    const int layer = doc.EditedLayer;
    // Each list is walked once from both ends with all its parts compared together, cheapest first;
    // only the stretch between those ends is told apart track by track.
    const auto sameSub = [](const auto& in, const auto& idx, auto& says, const std::vector<TSub>& subs) {
        return [&](size_t i, size_t j) {
            const TSub& e = subs[j];
            return in[i] == TimesOf(e) && idx[i] == IndicesOf(e) && Adopt(says[i], e.Dialogue);
        };
    };
    const Ends subs = EqualEnds(sh.subsTimes.size(), doc.Subs.size(),
                                sameSub(sh.subsTimes, sh.subsIdx, sh.subsText, doc.Subs));
    c.subsTimes = Track(sh.subsTimes, doc.Subs, times, subs);
    c.subsText = DiffAt(
        sh.subsText, doc.Subs,
        [&](size_t i, size_t j) { return Adopt(sh.subsText[i], doc.Subs[j].Dialogue); }, text, subs);
    c.subsIdx = Track(sh.subsIdx, doc.Subs, indices, subs);
    const Ends loaded = EqualEnds(sh.loadedTimes.size(), doc.SubsAsLoaded.size(),
                                  sameSub(sh.loadedTimes, sh.loadedIdx, sh.loadedText, doc.SubsAsLoaded));
    c.loadedTimes = Track(sh.loadedTimes, doc.SubsAsLoaded, times, loaded);
    c.loadedText = DiffAt(
        sh.loadedText, doc.SubsAsLoaded,
        [&](size_t i, size_t j) { return Adopt(sh.loadedText[i], doc.SubsAsLoaded[j].Dialogue); }, text,
        loaded);
    c.loadedIdx = Track(sh.loadedIdx, doc.SubsAsLoaded, indices, loaded);
    const Ends lines = EqualEnds(sh.layerTimes.size(), doc.LayerLines.size(), [&](size_t i, size_t j) {
        const TOriginal& e = doc.LayerLines[j];
        return sh.layerTimes[i] == TimesOf(e) && sh.layerIdx[i] == IndexOf(e) && SameLayerLine(i, e, layer);
    });
    c.layerTimes = Track(sh.layerTimes, doc.LayerLines, times, lines);
    c.layerText = DiffAt(
        sh.layerText, doc.LayerLines,
        [&](size_t i, size_t j) { return SameLayerLine(i, doc.LayerLines[j], layer); },
        [&](const TOriginal& e) { return Kept(LineTextOf(e, layer), ownCopies); }, lines);
    c.layerIdx = Track(sh.layerIdx, doc.LayerLines, index, lines);
    const Ends file = EqualEnds(sh.fileIdx.size(), doc.FileLines.size(), [&](size_t i, size_t j) {
        return sh.fileIdx[i] == IndexOf(doc.FileLines[j]) && StillFileLine(sh.file[i], doc.FileLines[j]);
    });
    c.file = DiffAt(
        sh.file, doc.FileLines,
        [&](size_t i, size_t j) { return StillFileLine(sh.file[i], doc.FileLines[j]); },
        [&](const TOriginal& e) { return Kept(e, ownCopies); }, file);
    c.fileIdx = Track(sh.fileIdx, doc.FileLines, index, file);
    c.after = Diff(m_shadow.after, doc.LinesAfterDialogue, Same{});
    st.from = m_header;
    st.to = HeaderOf(doc);
    return st;
}

// Every layer line of DOC stands for the shadow's, which was just made of it.
void DocumentHistory::SeeLayerLines(const Document& doc) {
    m_seen.resize(doc.LayerLines.size());
    for (size_t i = 0; i < m_seen.size(); ++i)
        m_seen[i] = {doc.LayerLines[i].Original, TimesOf(doc.LayerLines[i])};
}

// The shadow's layer lines that CHANGE replaces have not been seen yet.
void DocumentHistory::ApplyToShadow(const Change& change, bool forward) {
    EachTrack([&](auto& list, const auto& splice) { Apply(list, splice, forward); }, m_shadow, change);
    const Splice<LineText>& d = change.layerText;
    if (d.Empty()) return;
    const size_t out = (forward ? d.from : d.to).size();
    const size_t in = (forward ? d.to : d.from).size();
    const auto at = m_seen.begin() + static_cast<std::ptrdiff_t>(d.at);
    m_seen.insert(m_seen.erase(at, at + static_cast<std::ptrdiff_t>(out)), in, Seen{});
}

// Brings the shadow up to date with PENDING, a change nobody recorded, folded into the step before
// it and the step after it, so that each still leads exactly from one recorded state to the next.
void DocumentHistory::Absorb(const Step& pending) {
    if (!m_undo.empty()) {
        Step& last = m_undo.back();
        EachTrack([&](auto& a, const auto& p, const auto& y) { a = Compose(a, p, y); }, last.change,
                  pending.change, m_shadow);
        last.to = pending.to;
    }
    if (!m_redo.empty()) {
        Step& next = m_redo.back();
        EachTrack([&](auto& r, const auto& p, const auto& y) { r = Compose(Inverse(p), r, y); }, next.change,
                  pending.change, m_shadow);
        next.from = pending.to;
    }
    ApplyToShadow(pending.change, true);
    m_header = pending.to;
}

void DocumentHistory::Push(Step step) {
    ApplyToShadow(step.change, true);
    m_header = step.to;
    m_redo.clear();
    m_undo.push_back(std::move(step));
}

bool DocumentHistory::Record(const Document& doc, const EditPlace& place, const EditMark& mark) {
    if (!SameFile(doc)) {
        Reset(doc);
        return false;
    }
    Step pending = Pending(doc);
    if (!Visible(pending)) {
        if (!Nothing(pending)) Absorb(pending);
        Account();
        return false;
    }
    const bool continues =
        mark.Gesture != 0 && m_redo.empty() && !m_undo.empty() && m_undo.back().gesture == mark.Gesture;
    if (continues) {
        Absorb(pending);
        Step& last = m_undo.back();
        EachTrack([](auto& splice) { Trim(splice, Same{}); }, last.change);
        last.place = place;
        last.wroteFile = last.wroteFile || mark.WroteFile;
    } else {
        pending.place = place;
        pending.gesture = mark.Gesture;
        pending.wroteFile = mark.WroteFile;
        Push(std::move(pending));
    }
    Account();
    return true;
}

std::optional<RestoredStep> DocumentHistory::Undo(Document& doc, const EditPlace& now) {
    return Move(doc, now, true);
}

std::optional<RestoredStep> DocumentHistory::Redo(Document& doc, const EditPlace& now) {
    return Move(doc, now, false);
}

std::optional<RestoredStep> DocumentHistory::Move(Document& doc, const EditPlace& now, bool back) {
    if (!SameFile(doc)) {
        Reset(doc);
        return std::nullopt;
    }
    // An edit nobody recorded is the first to be taken back, and ends what can be redone.
    Record(doc, now);
    std::deque<Step>& from = back ? m_undo : m_redo;
    std::deque<Step>& to = back ? m_redo : m_undo;
    if (from.empty()) return std::nullopt;
    to.push_back(std::move(from.back()));
    from.pop_back();
    Restore(doc, to.back(), !back);
    return RestoredStep{to.back().place, to.back().wroteFile};
}

void DocumentHistory::Restore(Document& doc, const Step& step, bool forward) {
    ApplyToShadow(step.change, forward);
    const Shadow& sh = m_shadow;
    RestoreSubs(doc.Subs, sh.subsTimes, sh.subsText, sh.subsIdx);
    for (TSub& s : doc.Subs)
        s.Changed = true;
    RestoreSubs(doc.SubsAsLoaded, sh.loadedTimes, sh.loadedText, sh.loadedIdx);
    doc.LayerLines.resize(sh.layerTimes.size());
    for (size_t i = 0; i < doc.LayerLines.size(); ++i) {
        TOriginal& l = doc.LayerLines[i];
        const LineText& t = sh.layerText[i];
        l.index = sh.layerIdx[i];
        l.TimeIn = sh.layerTimes[i].In;
        l.TimeOut = sh.layerTimes[i].Out;
        l.Layer = t.Layer;
        l.Dialogue = t.Dialogue;
        l.DoNotCare = t.DoNotCare;
        l.Original = t.OwnForm ? t.Original : SharedText(EditedLayerLine(l, doc.EditedLayer));
        // A line just given its line form stands for its text by construction.
        if (!t.OwnForm) m_seen[i] = {l.Original, sh.layerTimes[i]};
    }
    doc.FileLines = sh.file;
    for (size_t i = 0; i < doc.FileLines.size(); ++i)
        doc.FileLines[i].index = sh.fileIdx[i];
    doc.LinesAfterDialogue = sh.after;
    m_header = forward ? step.to : step.from;
    doc.SubFileUtf8 = m_header.SubFileUtf8;
    doc.SubFileEncoding = m_header.SubFileEncoding;
}

// The oldest steps go while there are too many or they take too much memory; the newest stays.
void DocumentHistory::Account() {
    const auto total = [&] {
        size_t bytes = 0;
        for (std::deque<Step>* steps : {&m_undo, &m_redo}) {
            for (Step& s : *steps) {
                if (s.bytes == 0) s.bytes = BytesOf(s);
                bytes += s.bytes;
            }
        }
        return bytes;
    };
    if (!m_undo.empty()) m_undo.back().bytes = 0;  // the last step may have grown
    if (!m_redo.empty()) m_redo.back().bytes = 0;
    m_bytes = total();
    while (m_undo.size() > 1 &&
           (m_undo.size() + m_redo.size() > m_limits.MaxSteps || m_bytes > m_limits.MaxBytes)) {
        m_bytes -= m_undo.front().bytes;
        m_undo.pop_front();
    }
}

}  // namespace tle
