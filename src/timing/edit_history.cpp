#include "timing/edit_history.h"

#include <algorithm>

namespace tle {
namespace {

int Clamped(int index, size_t count) {
    return count == 0 ? -1 : std::clamp(index, -1, static_cast<int>(count) - 1);
}

// The leading subtitles that start inside the media, as the end-of-media clamp counts them; the
// restored times themselves stay as they were recorded.
void CountSubsInMedia(Timeline& timeline, const std::vector<TSub>& subs, Centis mediaLength) {
    for (size_t i = subs.size(); i-- > 0;) {
        if (subs[i].TimeIn < mediaLength - 100) {
            timeline.SubsInMedia = static_cast<int>(i) + 1;
            return;
        }
    }
}

}  // namespace

bool EditHistory::Record(const EditMark& mark) {
    return m_history.Record(m_doc, Place(), mark);
}

bool EditHistory::Undo() {
    const auto step = m_history.Undo(m_doc, Place());
    if (step) AfterRestore(*step);
    return step.has_value();
}

bool EditHistory::Redo() {
    const auto step = m_history.Redo(m_doc, Place());
    if (step) AfterRestore(*step);
    return step.has_value();
}

void EditHistory::AfterRestore(const RestoredStep& step) {
    m_engine.CreatSelAndInd();
    CountSubsInMedia(m_timeline, m_doc.Subs, m_place.Media.MediaLength);
    m_doc.SubCurr = Clamped(step.Place.SubCurr, m_doc.Subs.size());
    m_timeline.CursorSub = Clamped(step.Place.CursorSub, m_doc.Subs.size());
    m_doc.SubsDirty = true;
    // A step that wrote the file at once is taken back (or redone) in the file at once too.
    if (step.WroteFile) m_files.Save();
    m_engine.ToleranceCreat();
    TimingChange shown;
    shown.Redraw(true);
    shown.Edges = true;
    shown.Captions = true;
    m_engine.NoteChange(shown);
}

}  // namespace tle
