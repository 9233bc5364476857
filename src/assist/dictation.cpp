/*
 * Shows, edits and saves the text of one subtitle at a time. DictationFaceFor derives the tab's
 * face from the document, and Dictation keeps one in m_face, whose Sub is where Save writes and
 * where Step starts. Prepare, PrepareFor or OpenFromCaption has to set that face first; the
 * default one refuses both saving and stepping.
 */
#include "assist/dictation.h"

#include <algorithm>

#include "document/subtitle_writer.h"

namespace tle {
namespace {

bool Valid(const Document& doc, int sub) {
    return sub >= 0 && static_cast<size_t>(sub) < doc.Subs.size();
}

// A line break typed or pasted into the one-line field is the subtitle's own line break.
std::string OneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // A carriage return with its line feed is one break: "a\r\nb" becomes "a\Nb", with no
            // empty line between.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\\N";
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

DictationFace DictationFaceFor(const Document& doc, bool filesReady, int sub) {
    DictationFace f;
    // Sub stays -1 here, so Save, Step and DictationLoop all decline; EditSub carries the notice
    // instead of a text.
    if (!filesReady || !Valid(doc, sub)) {
        f.EditSub = "当前字幕不可用";
        return f;
    }
    const TSub& s = doc.Subs[static_cast<size_t>(sub)];
    f.Sub = sub;
    f.LabelSubCurr = "第" + std::to_string(sub + 1) + "条";
    f.StepEnabled = true;
    // Sub and StepEnabled are already set, so the user can step past a joined subtitle although
    // its text cannot be edited.
    if (doc.SubFormat != kSrt && s.IndexBegin != s.IndexEnd) {
        f.EditSub = "联合字幕应当分开编辑";
        return f;
    }
    f.EditSub = s.Dialogue;
    f.EditSubEnabled = true;
    return f;
}

EnterBoxes CheckBoxEnter3Click(EnterBoxes boxes) {
    // Only ticking one box clears the other; unticking changes nothing else, so both may be off.
    if (boxes.Back) boxes.Next = false;
    return boxes;
}

EnterBoxes CheckBoxEnter4Click(EnterBoxes boxes) {
    if (boxes.Next) boxes.Back = false;
    return boxes;
}

std::optional<PlayRegion> DictationLoop(const Document& doc, int sub) {
    if (!Valid(doc, sub)) return std::nullopt;
    const TSub& s = doc.Subs[static_cast<size_t>(sub)];
    // Subtitle times are in hundredths of a second: a TimeIn of 1250 starts the loop at 12500 ms.
    return PlayRegion{int64_t{s.TimeIn} * 10, int64_t{s.TimeOut} * 10};
}

void Dictation::Show(int sub) {
    // The face is rebuilt whole, so SaveEnabled falls back to false with each subtitle shown.
    m_face = DictationFaceFor(m_doc, m_filesReady, sub);
}

const DictationFace& Dictation::Prepare(bool filesReady) {
    m_filesReady = filesReady;
    Show(m_doc.SubCurr);
    return m_face;
}

const DictationFace& Dictation::PrepareFor(int sub, bool filesReady) {
    m_filesReady = filesReady;
    Show(sub);
    return m_face;
}

CaptionEdit Dictation::OpenFromCaption(CaptionKind which, bool filesReady, bool dialogOnly, bool loopPlay) {
    m_filesReady = filesReady;
    CaptionEdit e;
    e.LoopOffAfter = !loopPlay;
    e.DialogOnlyOffAfter = !dialogOnly;
    // This is a reference, so the assignment below moves the timeline's own cursor.
    int& cursor = m_timeline.CursorSub;
    const int last = static_cast<int>(m_doc.Subs.size()) - 1;
    if (which != CaptionKind::kCur && last >= 0) {
        // The cursor stays within the list: the previous caption at 0 stays at 0, and the next one
        // at -1 goes to 0.
        cursor = which == CaptionKind::kPrev ? std::max(cursor - 1, 0) : std::min(cursor + 1, last);
        m_doc.SubCurr = cursor;
        e.JumpToMs = int64_t{m_doc.Subs[static_cast<size_t>(cursor)].TimeIn} * 10;
    }
    e.CursorSub = cursor;
    Show(cursor);
    e.Loop = DictationLoop(m_doc, m_face.Sub);
    return e;
}

void Dictation::EditSubTouched() {
    if (m_face.EditSubEnabled) m_face.SaveEnabled = true;
}

bool Dictation::Save(const std::string& typed) {
    if (!m_face.EditSubEnabled || !Valid(m_doc, m_face.Sub)) return false;
    const std::string text = OneLine(typed);
    const auto i = static_cast<size_t>(m_face.Sub);
    TSub& sub = m_doc.Subs[i];
    sub.Dialogue = text;
    sub.Changed = true;
    if (m_doc.SubFormat != kSrt) {
        // The writer takes the file's text from the layer's line; its override blocks go with it.
        if (i < m_doc.SubsAsLoaded.size()) m_doc.SubsAsLoaded[i].Dialogue = text;
        const auto line = static_cast<size_t>(sub.IndexBegin);
        if (sub.IndexBegin >= 0 && line < m_doc.LayerLines.size()) {
            m_doc.LayerLines[line].Dialogue = text;
            // The file line is rebuilt from the layer line, so its Dialogue must be set first.
            m_doc.LayerLines[line].Original = EditedLayerLine(m_doc.LayerLines[line], m_doc.EditedLayer);
        }
    }
    m_timeline.CursorSub = m_face.Sub;
    m_doc.SubsDirty = true;
    m_face.EditSub = text;
    m_face.SaveEnabled = false;
    // The new text stays in the document even if writing fails; false then tells of the write
    // alone.
    return m_files.Save();
}

std::optional<DictationStep> Dictation::Step(int direction) {
    if (!m_face.StepEnabled || m_doc.Subs.empty()) return std::nullopt;
    const int last = static_cast<int>(m_doc.Subs.size()) - 1;
    // At either end the step stays on the same subtitle but still returns a jump to its in-point.
    const int sub = std::clamp(m_face.Sub + (direction < 0 ? -1 : 1), 0, last);
    m_doc.SubCurr = sub;
    Show(sub);
    return DictationStep{sub, int64_t{m_doc.Subs[static_cast<size_t>(sub)].TimeIn} * 10,
                         DictationLoop(m_doc, sub)};
}

EnterResult Dictation::Enter(const std::string& text, const EnterBoxes& boxes) {
    EnterResult r;
    // Saving has to come before the steps, because Step replaces the face and with it the subtitle
    // Save would write to.
    if (boxes.Save) r.Saved = Save(text);
    r.Close = boxes.Close;
    if (boxes.Back) r.Step = Step(-1);
    if (boxes.Next) r.Step = Step(+1);
    return r;
}

}  // namespace tle
