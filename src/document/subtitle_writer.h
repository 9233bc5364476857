#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "platform/clock.h"
#include "platform/user_dialogs.h"

namespace tle {

// The header at the top of every ASS file this program creates, up to the events' Format line.
std::vector<std::string> AssHeader(int playResX, int playResY);

// The edited layer's line form: "Dialogue: " + layer digit + "," + start + "," + end + "," +
// DoNotCare + Dialogue, from LINE's own fields.
std::string EditedLayerLine(const TOriginal& line, int editedLayer);
// True when LINE's Original is exactly EditedLayerLine of it (checked without building the line).
bool IsEditedLayerLine(const TOriginal& line, int editedLayer);

// The lines SubtitleSave writes for the document as it stands (SRT from Subs; ASS/SSA: every line
// outside the edited layer, the edited layer's lines, then the lines after the last dialogue line).
// For ASS/SSA it first carries the timing of Subs into LayerLines and SubsAsLoaded.
std::vector<std::string> BuildSubtitleLines(Document& doc);

// The code page of a write without the UTF-8 mark: UTF-8 again for a file read as UTF-8 without the
// mark, else the legacy code page of the load.
std::string WriteCodePage(const Document& doc);

// Writes LINES to TARGET through the work file (UTF-8 with the mark or the legacy code page) by an
// atomic replace. Returns the full text of the error box on failure; TARGET is then untouched.
std::optional<std::string> WriteSubtitleFile(const std::vector<std::string>& lines, bool utf8Bom,
                                             const std::string& codePage, const std::string& workFile,
                                             const std::string& target);

// SubtitleSave and the autosave tick. Owned by the editor; holds only the autosave's memory of
// failed writes.
class SubtitleWriter {
public:
    SubtitleWriter(Document& doc, UserDialogs& dialogs, const Clock& clock);

    // Called after every write (ToleranceCreat); the editor wires it.
    void SetAfterSave(std::function<void()> hook) { m_afterSave = std::move(hook); }

    // Writes the document to SubFileName by SubFormat. A failure is shown to the user, SubsDirty
    // stays set and the file is as it was. True when the file was written.
    bool SubtitleSave();

    // The autosave tick: writes when SubsDirty is set. A failure is shown once; later ticks retry
    // quietly and tell again only after a further minute of failures.
    void Timer4SaveFileTimer();

private:
    bool Save(bool quiet);

    Document& m_doc;
    UserDialogs& m_dialogs;
    const Clock& m_clock;
    std::function<void()> m_afterSave;
    std::optional<int64_t> m_lastToldMs;  // set while writes keep failing
};

}  // namespace tle
