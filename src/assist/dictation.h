#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "document/document.h"
#include "timing/timeline.h"
#include "timing/timing_state.h"

namespace tle {

// What the dictation tab "听写" shows for the subtitle it edits.
struct DictationFace {
    int Sub = -1;              // the subtitle the tab shows and saves to; -1: none
    std::string LabelSubCurr;  // "第12条"; empty when no subtitle is available
    std::string EditSub;       // the text, "\N" for a line break
    bool EditSubEnabled = false;
    bool SaveEnabled = false;  // ButtonSaveSub
    bool StepEnabled = false;  // ButtonPreSub and ButtonNextSub
};

// The tab for subtitle SUB: editable; joined (an ASS/SSA subtitle made of several file lines, which
// must be edited apart); or unavailable (no files ready, no such subtitle).
DictationFace DictationFaceFor(const Document& doc, bool filesReady, int sub);

// The four tick boxes that decide what Enter in the text field does.
struct EnterBoxes {
    bool Save = true;    // CheckBoxEnter1
    bool Close = false;  // CheckBoxEnter2
    bool Back = false;   // CheckBoxEnter3
    bool Next = true;    // CheckBoxEnter4
};
// After CheckBoxEnter3 or CheckBoxEnter4 was clicked: Enter never steps both ways.
EnterBoxes CheckBoxEnter3Click(EnterBoxes boxes);
EnterBoxes CheckBoxEnter4Click(EnterBoxes boxes);

// A stretch of the media in milliseconds that playback keeps to.
struct PlayRegion {
    int64_t StartMs = 0;
    int64_t EndMs = 0;
    bool operator==(const PlayRegion&) const = default;
};
// While the dictation tab is shown playback loops over the subtitle it edits, dialogue only
// (ImageFlatClick): its span. Nothing when the tab shows no subtitle.
std::optional<PlayRegion> DictationLoop(const Document& doc, int sub);

enum class CaptionKind { kPrev, kCur, kNext };  // LabelStrPrev, LabelStr, LabelStrNext

// Where a step of the tab went.
struct DictationStep {
    int Sub = -1;
    int64_t JumpToMs = 0;  // VideoGoto: the play position moves to the subtitle's in-point
    std::optional<PlayRegion> Loop;
};

struct EnterResult {
    bool Saved = false;                 // the text was stored and the file written
    bool Close = false;                 // close the tool window
    std::optional<DictationStep> Step;  // the tab moved to another subtitle
};

// A caption double-click opens the dictation tab on that caption's subtitle.
struct CaptionEdit {
    int CursorSub = -1;
    std::optional<int64_t> JumpToMs;  // the neighbours' captions move the play position
    std::optional<PlayRegion> Loop;
    // Loop and dialogue-only play are switched on, forwards at normal speed; when the tool window
    // closes, each that was off before is switched off again (ImageLoopClick, ImageDialogOnlyClick).
    bool LoopOffAfter = false;
    bool DialogOnlyOffAfter = false;
};

// The dictation tab at work: typing and correcting the text of one subtitle after another while
// its sound loops. A saved text is written to the subtitle file at once.
class Dictation {
public:
    Dictation(Document& doc, Timeline& timeline, SubtitleFiles& files)
        : m_doc(doc), m_timeline(timeline), m_files(files) {}

    const DictationFace& Face() const { return m_face; }

    // ImageToolClick: the tab shows the current subtitle (SubCurr).
    const DictationFace& Prepare(bool filesReady);
    // The tab shows subtitle SUB, as a step to it would (the list of every line edits it so).
    const DictationFace& PrepareFor(int sub, bool filesReady);
    // A double-click on a caption beside the waveform, with the play modes as they are now.
    CaptionEdit OpenFromCaption(CaptionKind which, bool filesReady, bool dialogOnly, bool loopPlay);
    // The field gained or lost focus, or a key was typed in it (EditSubEnter, EditSubExit,
    // EditSubKeyPress): the text can be saved.
    void EditSubTouched();
    // ButtonSaveSubClick: TEXT becomes the text of the subtitle the tab shows (line ends become
    // "\N") and the file is written. False when nothing was stored or the write failed.
    bool Save(const std::string& text);
    // ButtonPreSubClick (-1) and ButtonNextSubClick (+1): never beyond the first or the last.
    std::optional<DictationStep> Step(int direction);
    // EditSubKeyPress with Enter: the ticked actions in order: save, close, back, on.
    EnterResult Enter(const std::string& text, const EnterBoxes& boxes);

private:
    void Show(int sub);

    Document& m_doc;
    Timeline& m_timeline;
    SubtitleFiles& m_files;
    DictationFace m_face;
    bool m_filesReady = false;
};

}  // namespace tle
