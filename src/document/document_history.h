#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/splice.h"

namespace tle {

// Where the focus stood when an edit was recorded; undo and redo bring it back.
struct EditPlace {
    int SubCurr = -1;
    int CursorSub = -1;
};

struct EditMark {
    // Records with the same non-zero gesture in a row are one step: one drag, one key held down.
    int64_t Gesture = 0;
    // The edit wrote the subtitle file at once (join, split, text reload, dictation save): taking it
    // back or redoing it writes the file at once too.
    bool WroteFile = false;
};

struct HistoryLimits {
    size_t MaxSteps = 1000;
    size_t MaxBytes = size_t{256} << 20;  // the oldest steps go first; the newest always stays
};

// What undo or redo restored.
struct RestoredStep {
    EditPlace Place;
    bool WroteFile = false;
};

// The list of edits to a document that can be taken back and done again. It keeps a copy of the
// document as last recorded and, per step, only the stretches of its lists that the edit changed.
// Changes made between records that no user sees (a write carrying the timings into the file lines)
// are folded into the neighbouring steps, so every undo returns exactly the state recorded before.
class DocumentHistory {
public:
    explicit DocumentHistory(HistoryLimits limits = {}) : m_limits(limits) {}

    // Forgets every step: the document as it is now is where undo stops.
    void Reset(const Document& doc);
    // After an edit: what changed since the last record becomes a step. False when the subtitles did
    // not change or another file (or layer) is now open, which resets the history instead.
    bool Record(const Document& doc, const EditPlace& place, const EditMark& mark = {});

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    // Brings DOC back to the state before the last step, or forward to the state after the step
    // last taken back. Nothing when there is none, or another file is open now (history reset).
    // NOW is where the focus stands: an edit not yet recorded becomes a step of its own first.
    std::optional<RestoredStep> Undo(Document& doc, const EditPlace& now);
    std::optional<RestoredStep> Redo(Document& doc, const EditPlace& now);

    size_t UndoSteps() const { return m_undo.size(); }
    size_t RedoSteps() const { return m_redo.size(); }
    size_t Bytes() const { return m_bytes; }

    // The scalar parts of a document a step can change.
    struct Header {
        bool SubFileUtf8 = false;
        TextEncoding SubFileEncoding = TextEncoding::kLegacy;
        bool operator==(const Header&) const = default;
    };
    // What a step keeps of one subtitle or line, each part in its own track: a change of times stores
    // times only, and a join or split, which shifts the index fields all along, stores numbers only.
    struct Times {
        Centis In = 0;
        Centis Out = 0;
        bool operator==(const Times&) const = default;
    };
    struct Indices {
        int32_t Begin = 0;
        int32_t End = 0;
        bool operator==(const Indices&) const = default;
    };
    // A line of the edited layer without its times; its whole text only when it is not the form the
    // writer makes of the line anyway (which a write gives every line).
    struct LineText {
        int32_t Layer = -1;
        SharedText Dialogue;
        SharedText DoNotCare;
        SharedText Original;  // empty when written in the layer's line form
        bool OwnForm = false;
        bool operator==(const LineText&) const = default;
    };
    template <template <typename> class H>
    struct Tracks {
        H<Times> subsTimes;
        H<SharedText> subsText;
        H<Indices> subsIdx;
        H<Times> loadedTimes;
        H<SharedText> loadedText;
        H<Indices> loadedIdx;
        H<Times> layerTimes;
        H<LineText> layerText;
        H<int32_t> layerIdx;
        H<TOriginal> file;
        H<int32_t> fileIdx;
        H<std::string> after;
    };
    template <typename T>
    using List = std::vector<T>;
    using Shadow = Tracks<List>;
    using Change = Tracks<Splice>;

    struct Step {
        Change change;
        Header from, to;
        EditPlace place;
        int64_t gesture = 0;
        bool wroteFile = false;
        size_t bytes = 0;
    };

private:
    // A line of the edited layer as last found to stand for the shadow's text of it: the same piece
    // of bytes at the same times stands for it again without its line form being made anew.
    struct Seen {
        SharedText Original;
        Times At;
    };

    bool SameFile(const Document& doc) const;
    Step Pending(const Document& doc, bool ownCopies = true);
    bool SameLayerLine(size_t i, const TOriginal& e, int layer);
    bool SameLineForm(size_t i, const TOriginal& e, int layer);
    void SeeLayerLines(const Document& doc);
    void ApplyToShadow(const Change& change, bool forward);
    void Absorb(const Step& pending);
    void Push(Step step);
    std::optional<RestoredStep> Move(Document& doc, const EditPlace& now, bool back);
    void Restore(Document& doc, const Step& step, bool forward);
    void Account();

    HistoryLimits m_limits;
    // The document as last recorded. Its texts are the document's own pieces wherever they hold the
    // same bytes, so that a record compares most of them by place rather than by content.
    Shadow m_shadow;
    std::vector<Seen> m_seen;  // one for each of the shadow's layer lines
    Header m_header;
    std::string m_file;  // the file, format and layer the history belongs to
    int m_format = -1;
    int m_layer = -1;
    std::deque<Step> m_undo;
    std::deque<Step> m_redo;
    size_t m_bytes = 0;
};

}  // namespace tle
