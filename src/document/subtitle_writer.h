#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/text_file.h"
#include "platform/clock.h"
#include "platform/user_dialogs.h"

namespace tle {

// The header's styles were drawn for the picture the default window shows: 982 x 241.
inline constexpr int kAssDrawnWidth = 982;
inline constexpr int kAssDrawnHeight = 241;

// The header at the top of every ASS file this program creates, up to the events' Format line, for a
// film of PLAYRESX x PLAYRESY: the styles' font sizes, outlines and vertical margins scale with the
// height, their side margins with the width, so the text keeps its share of the picture. A size
// below 1 (a film without a picture) gives the header as drawn.
std::vector<std::string> AssHeader(int playResX, int playResY);

// The edited layer's line form: "Dialogue: " + layer digit + "," + start + "," + end + "," +
// DoNotCare + Dialogue, from LINE's own fields.
std::string EditedLayerLine(const TOriginal& line, int editedLayer);
// True when LINE's Original is exactly EditedLayerLine of it (checked without building the line).
bool IsEditedLayerLine(const TOriginal& line, int editedLayer);

// Carries the timing of Subs into LayerLines and SubsAsLoaded, as every write of an ASS or SSA file
// does first (nothing for SRT).
void CarryTimingBack(Document& doc);

// The whole text SubtitleSave writes for the document as it stands, every line ended by CR LF: SRT
// from Subs; ASS/SSA: every line outside the edited layer, the edited layer's lines (of equal
// in-points in their file order), then the lines after the last dialogue line.
std::string SubtitleText(const Document& doc);

// How a write of the subtitle file is encoded: UTF-8 with the mark when SubFileUtf8 is set; else as
// the file was read where that is not the legacy code page (UTF-8 without the mark, UTF-16 with its
// mark, so that a file stays the file it was); else the legacy code page of the load.
TextEncoding WriteEncoding(const Document& doc);

// TEXT (lines ended by CR LF) as the bytes of the subtitle file TARGET, or nothing and the box text
// in ERROR when the encoding cannot hold it (before anything is written).
std::optional<std::string> EncodeSubtitleFile(std::string text, TextEncoding encoding,
                                              const std::string& codePage, const std::string& target,
                                              std::string& error);

// Writes TEXT to TARGET, holding the file's write lock, by an atomic replace. Returns the full text
// of the error box on failure; TARGET is then untouched.
std::optional<std::string> WriteSubtitleFile(std::string text, TextEncoding encoding,
                                             const std::string& codePage, const std::string& target);
// Writes LINES as the new file TARGET; a file that appeared there in the meantime is left as it is.
std::optional<std::string> CreateSubtitleFile(const std::vector<std::string>& lines, TextEncoding encoding,
                                              const std::string& codePage, const std::string& target);

// SubtitleSave and the autosave tick. Owned by the editor; holds only the autosave's memory of
// failed writes.
class SubtitleWriter {
public:
    SubtitleWriter(Document& doc, UserDialogs& dialogs, const Clock& clock);

    // Called after every write (ToleranceCreat); the editor wires it.
    void SetAfterSave(std::function<void()> hook) { m_afterSave = std::move(hook); }
    // Called when the user chose to load the version another program wrote over the file (this
    // program's version is then kept beside it): the editor reads the file again. Without it the
    // document stays as it is, unsaved.
    void SetLoadOtherVersion(std::function<void()> hook) { m_loadOther = std::move(hook); }
    // Without a user to ask (the command line), another program's version found before a write is
    // left alone without a word: nothing is written, and OtherVersionFound tells the caller, who may
    // read the file again and redo its work on it.
    void SetAskAboutOtherVersion(bool ask) { m_ask = ask; }
    bool OtherVersionFound() const { return m_otherFound; }

    // Writes the document to SubFileName by SubFormat. A failure is shown to the user, SubsDirty
    // stays set and the file is as it was. True when the file was written.
    bool SubtitleSave();
    // Writes the lines as they stand (no timing carried back) as UTF-8 with the byte-order mark, which
    // the file keeps afterwards; a failure is shown and the document keeps its encoding.
    bool RewriteAsUtf8();

    // The autosave tick: writes when SubsDirty is set. A failure is shown once; later ticks retry
    // quietly and tell again only after a further minute of failures.
    void Timer4SaveFileTimer();

    // The names under which the versions are kept when another program changed the file: the other
    // program's (".other") and this program's (".mine"), beside the file, the first free of each.
    static std::string KeptVersionName(const std::string& subFileName, const std::string& kind);

private:
    struct Stored {
        std::optional<std::string> error;
        std::optional<std::string> otherVersion;  // the file holds another program's version: these bytes
    };
    bool Save(bool quiet, bool carryTiming = true);
    Stored Store();
    // The file holds OTHER, written by another program: asks which version to go on with, keeps the
    // other beside the file, and writes or reloads. True when the document was written.
    bool ResolveOtherVersion(std::string other, std::optional<std::string>& error);
    std::optional<std::string> EncodedText(std::string& error) const;

    bool m_ask = true;
    bool m_otherFound = false;  // the last write found another program's version and left it
    bool m_resolving = false;   // the question about another program's version is open
    std::function<void()> m_loadOther;

    Document& m_doc;
    UserDialogs& m_dialogs;
    const Clock& m_clock;
    std::function<void()> m_afterSave;
    std::optional<int64_t> m_lastToldMs;  // set while writes keep failing
};

}  // namespace tle
