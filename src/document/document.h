#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/shared_text.h"
#include "document/text_file.h"

namespace tle {

// Every subtitle time is a count of centiseconds from the start of the media.
using Centis = int32_t;

// Where subtitles without a real timing are parked: 8:00:00.00.
inline constexpr Centis ParkingTime = 2'880'000;
// The smallest distance the reader leaves between one subtitle's out-point and the next in-point.
inline constexpr Centis LoadGap = 3;

// The shortest subtitle the reader keeps and the timing tools create, from the
// TrackBarMinTime position (0..5): 0.3 s to 0.8 s.
constexpr Centis MinDuration(int trackBarMinTimePosition) {
    return trackBarMinTimePosition * 10 + 30;
}

enum SubFormatKind : int { kSrt = 0, kSsa = 1, kAss = 2 };

// One subtitle of the edited layer.
struct TSub {
    int32_t IndexBegin = 0;  // ASS/SSA: first LayerLines entry it was built from; SRT: 1-based number
    int32_t IndexEnd = 0;    // ASS/SSA: last LayerLines entry; SRT: same as IndexBegin
    Centis TimeIn = 0;
    Centis TimeOut = 0;
    // UTF-8; lines separated by "\N"; ASS/SSA override blocks removed. As loaded, a piece of the
    // file's one decoded text wherever the line's own text field is the subtitle's text.
    SharedText Dialogue;
    bool Changed = false;
};

// One line of an ASS or SSA file. FileLines entries hold the text fields (Dialogue, DoNotCare) only
// where they are built by an edit; the reader splits a line into them for the edited layer, in
// LayerLines, which is all that reads them. As read, every text is a piece of the file's one decoded
// text; a line rebuilt by an edit holds its own.
struct TOriginal {
    int32_t index = 0;   // FileLines: position in the file; LayerLines: position in FileLines
    Centis TimeIn = -1;  // -1 for a line that is not a dialogue line
    Centis TimeOut = 0;
    int32_t Layer = -1;    // layer digit of a dialogue line, -1 for every other line
    SharedText Dialogue;   // the text field exactly as in the file
    SharedText DoNotCare;  // the six fields between the end time and the text, commas included
    SharedText Original;   // the whole line as it is written
};

// The one open subtitle document.
struct Document {
    std::vector<TSub> Subs;          // the edited layer, ascending TimeIn
    std::vector<TSub> SubsAsLoaded;  // ASS/SSA: the edited layer as last loaded or saved
    std::vector<TOriginal> FileLines;
    std::vector<TOriginal> LayerLines;
    std::vector<TSub> SubsAtGrab;  // copy of Subs when a drag on the wave panel starts
    // ASS/SSA: the lines after the last line holding "Dialogue" (other sections, trailing comments),
    // trailing empty lines left out; written back after the edited layer.
    std::vector<std::string> LinesAfterDialogue;

    int SubFormat = kAss;
    int EditedLayer = 0;
    std::string SubFileName;
    bool SubFileUtf8 = false;
    bool SubsDirty = false;
    int SubCurr = -1;
    // How the subtitle file's bytes were read. A file read as UTF-8 without the mark is written back
    // the same way, so it keeps its encoding; other files without the mark go to the legacy code page.
    TextEncoding SubFileEncoding = TextEncoding::kLegacy;
    // The legacy code page of the load (Setup/CodePage); writes in the legacy code page use the same.
    std::string CodePage = "GBK";
    // Set by a load of a file the user opened: the next write first keeps the file as it was
    // opened as SubFileName + ".bak".
    bool BackupPending = false;
    // Set by a load that found text it could not place (it is not written back): the next write
    // first keeps the file as it is as SubFileName + ".orig", never replacing an earlier one.
    bool OrigPending = false;
    // The subtitle file as this program last read or wrote it: a write first makes sure that no other
    // program has changed it since.
    FileStamp SubFileStamp;
    // The file's bytes as the user opened it (kept as .bak at the first write) and as read by the load
    // that found text it could not place (kept as .orig).
    std::optional<SharedText> OpenedBytes;
    std::optional<SharedText> OrigBytes;
    // Counts the loads, so that code that undoes its own change after a failed write can tell that
    // the write read the file again instead (the user took another program's version).
    uint64_t LoadCount = 0;
    // Opened to look at only (another editor has the file open): the file is never written.
    bool ReadOnly = false;
};

}  // namespace tle
