#include "document/document_history.h"

#include <type_traits>

namespace tle {
namespace {

using Step = DocumentHistory::Step;
using Header = DocumentHistory::Header;

// Equality of what a user edits; index fields are compared in their own tracks.
struct Same {
    bool operator()(const TSub& a, const TSub& b) const {
        return a.TimeIn == b.TimeIn && a.TimeOut == b.TimeOut && a.Dialogue == b.Dialogue;
    }
    bool operator()(const TOriginal& a, const TOriginal& b) const {
        return a.TimeIn == b.TimeIn && a.TimeOut == b.TimeOut && a.Layer == b.Layer &&
               a.Dialogue == b.Dialogue && a.DoNotCare == b.DoNotCare && a.Original == b.Original;
    }
    bool operator()(int32_t a, int32_t b) const { return a == b; }
    bool operator()(const std::string& a, const std::string& b) const { return a == b; }
};

// Calls F with the same track of each of X.
template <typename F, typename... X>
void EachTrack(F&& f, X&&... x) {
    f(x.subs...);
    f(x.subsIdx...);
    f(x.loaded...);
    f(x.loadedIdx...);
    f(x.layer...);
    f(x.layerIdx...);
    f(x.file...);
    f(x.fileIdx...);
    f(x.after...);
}

std::vector<int32_t> Indices(const std::vector<TSub>& subs) {
    std::vector<int32_t> out;
    out.reserve(subs.size() * 2);
    for (const TSub& s : subs)
        out.insert(out.end(), {s.IndexBegin, s.IndexEnd});
    return out;
}

std::vector<int32_t> Indices(const std::vector<TOriginal>& lines) {
    std::vector<int32_t> out;
    out.reserve(lines.size());
    for (const TOriginal& l : lines)
        out.push_back(l.index);
    return out;
}

void SetIndices(std::vector<TSub>& subs, const std::vector<int32_t>& idx) {
    for (size_t i = 0; i < subs.size() && 2 * i + 1 < idx.size(); ++i) {
        subs[i].IndexBegin = idx[2 * i];
        subs[i].IndexEnd = idx[2 * i + 1];
    }
}

void SetIndices(std::vector<TOriginal>& lines, const std::vector<int32_t>& idx) {
    for (size_t i = 0; i < lines.size() && i < idx.size(); ++i)
        lines[i].index = idx[i];
}

Header HeaderOf(const Document& doc) {
    return {doc.SubFileUtf8, doc.SubFileEncoding};
}

size_t HeapBytes(const std::string& s) {
    return s.capacity() > 15 ? s.capacity() + 1 : 0;
}
size_t HeapBytes(int32_t) {
    return 0;
}
size_t HeapBytes(const TSub& s) {
    return HeapBytes(s.Dialogue);
}
size_t HeapBytes(const TOriginal& l) {
    return HeapBytes(l.Dialogue) + HeapBytes(l.DoNotCare) + HeapBytes(l.Original);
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

bool Visible(const Step& step) {
    return !step.change.subs.Empty() || !step.change.subsIdx.Empty() || !(step.from == step.to);
}

bool Nothing(const Step& step) {
    bool empty = step.from == step.to;
    EachTrack([&](const auto& splice) { empty = empty && splice.Empty(); }, step.change);
    return empty;
}

}  // namespace

void DocumentHistory::Reset(const Document& doc) {
    m_shadow.subs = doc.Subs;
    m_shadow.subsIdx = Indices(doc.Subs);
    m_shadow.loaded = doc.SubsAsLoaded;
    m_shadow.loadedIdx = Indices(doc.SubsAsLoaded);
    m_shadow.layer = doc.LayerLines;
    m_shadow.layerIdx = Indices(doc.LayerLines);
    m_shadow.file = doc.FileLines;
    m_shadow.fileIdx = Indices(doc.FileLines);
    m_shadow.after = doc.LinesAfterDialogue;
    m_header = HeaderOf(doc);
    m_file = doc.SubFileName;
    m_format = doc.SubFormat;
    m_layer = doc.EditedLayer;
    m_undo.clear();
    m_redo.clear();
    m_bytes = 0;
}

bool DocumentHistory::SameFile(const Document& doc) const {
    return doc.SubFileName == m_file && doc.SubFormat == m_format && doc.EditedLayer == m_layer;
}

// What changed in DOC since the shadow was last brought up to date.
Step DocumentHistory::Pending(const Document& doc) const {
    Step st;
    Change& c = st.change;
    c.subs = Diff(m_shadow.subs, doc.Subs, Same{});
    c.subsIdx = Diff(m_shadow.subsIdx, Indices(doc.Subs), Same{});
    c.loaded = Diff(m_shadow.loaded, doc.SubsAsLoaded, Same{});
    c.loadedIdx = Diff(m_shadow.loadedIdx, Indices(doc.SubsAsLoaded), Same{});
    c.layer = Diff(m_shadow.layer, doc.LayerLines, Same{});
    c.layerIdx = Diff(m_shadow.layerIdx, Indices(doc.LayerLines), Same{});
    c.file = Diff(m_shadow.file, doc.FileLines, Same{});
    c.fileIdx = Diff(m_shadow.fileIdx, Indices(doc.FileLines), Same{});
    c.after = Diff(m_shadow.after, doc.LinesAfterDialogue, Same{});
    st.from = m_header;
    st.to = HeaderOf(doc);
    return st;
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
    EachTrack([](auto& list, const auto& splice) { Apply(list, splice, true); }, m_shadow, pending.change);
    m_header = pending.to;
}

void DocumentHistory::Push(Step step) {
    EachTrack([](auto& list, const auto& splice) { Apply(list, splice, true); }, m_shadow, step.change);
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
    EachTrack([&](auto& list, const auto& splice) { Apply(list, splice, forward); }, m_shadow, step.change);
    const Change& c = step.change;
    Apply(doc.Subs, c.subs, forward);
    Apply(doc.SubsAsLoaded, c.loaded, forward);
    Apply(doc.LayerLines, c.layer, forward);
    Apply(doc.FileLines, c.file, forward);
    Apply(doc.LinesAfterDialogue, c.after, forward);
    SetIndices(doc.Subs, m_shadow.subsIdx);
    SetIndices(doc.SubsAsLoaded, m_shadow.loadedIdx);
    SetIndices(doc.LayerLines, m_shadow.layerIdx);
    SetIndices(doc.FileLines, m_shadow.fileIdx);
    m_header = forward ? step.to : step.from;
    doc.SubFileUtf8 = m_header.SubFileUtf8;
    doc.SubFileEncoding = m_header.SubFileEncoding;
}

// The oldest steps go while there are too many or they take too much memory; the newest stays.
void DocumentHistory::Account() {
    const auto total = [&] {
        size_t bytes = 0;
        for (Step& s : m_undo) {
            if (s.bytes == 0) s.bytes = BytesOf(s);
            bytes += s.bytes;
        }
        for (Step& s : m_redo) {
            if (s.bytes == 0) s.bytes = BytesOf(s);
            bytes += s.bytes;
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
