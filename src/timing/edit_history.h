#pragma once

#include "document/document_history.h"
#include "timing/timing_engine.h"

namespace tle {

// Undo and redo of every edit of the open document: timings, texts, joins and splits, batch tools
// and text reloads. The editor records after each edit; undo and redo leave the map, the focus, what
// the views must redraw (the engine's TakeChange) and SubsDirty as the edit itself would, and the
// autosave writes the state they bring back (at once where the step had written the file at once).
class EditHistory {
public:
    EditHistory(Document& doc, Timeline& timeline, TimingPlace& place, TimingEngine& engine,
                SubtitleFiles& files, HistoryLimits limits = {})
        : m_doc(doc),
          m_timeline(timeline),
          m_place(place),
          m_engine(engine),
          m_files(files),
          m_history(limits) {}

    // A file was opened or closed: nothing before this can be taken back.
    void Reset() { m_history.Reset(m_doc); }
    // After an edit (each key press, each wheel step, each finished drag, each button). Edits with
    // the same non-zero gesture in a row become one step. True when a step was added or extended.
    bool Record(const EditMark& mark = {});
    // Ctrl+Z; Ctrl+Y and Ctrl+Shift+Z. False when there was nothing to take back or redo.
    bool Undo();
    bool Redo();

    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }
    const DocumentHistory& History() const { return m_history; }

private:
    EditPlace Place() const { return {m_doc.SubCurr, m_timeline.CursorSub}; }
    void AfterRestore(const RestoredStep& step);

    Document& m_doc;
    Timeline& m_timeline;
    TimingPlace& m_place;
    TimingEngine& m_engine;
    SubtitleFiles& m_files;
    DocumentHistory m_history;
};

}  // namespace tle
