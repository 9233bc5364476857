#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "document/document.h"
#include "document/text_file.h"
#include "platform/user_dialogs.h"

namespace tle {

// What SubtitleLoad needs from the editor, as plain values the caller reads from its settings.
struct LoadRequest {
    std::string BaseName;     // the media path without its extension
    std::string WsFileName;   // the waveform summary, whose size sizes the timeline the caller fills
    int Layer = 0;            // the number in the layer field LabeledEditLayer
    Centis MinDuration = 30;  // MinDuration(TrackBarMinTime position)
    int SavedSubCurr = 0;     // Setup/SubCurr from the settings file
    // Play resolution of a new ASS file: the film's picture size (0 for a film without a picture:
    // the header as drawn).
    int PlayResX = 0;
    int PlayResY = 0;
    std::string CodePage = kDefaultCodePage;  // Setup/CodePage
    // True when the caller reloads the file it has just written itself (join, split, TXT reload,
    // conversion): the copy of the file as the user opened it (.bak) is then kept, not renewed.
    bool Reload = false;
    // False for a caller that only reads (tarvik-cli load): without a subtitle file the new ASS file
    // is read as it would be made, and nothing is written.
    bool CreateNewFile = true;
};

// What the caller applies after SubtitleLoad.
struct LoadResult {
    bool ok = false;                  // false: FilesReady := false (the open failed)
    std::optional<int> LayerField;    // the number the layer field LabeledEditLayer must show now
    bool ClearVideoFileName = false;  // failed with no usable layer: VideoFileName := ""
};

// Reads the subtitle file beside the media (ASS before SSA before SRT; a new ASS file, from
// BaseName.txt when there is one, when none exists) into DOC and restores SubCurr; the caller
// rebuilds the timeline index from the subtitles read (LoadSubtitles). Failures are shown through
// DIALOGS; a failed load leaves DOC without a file (SubFileName empty, no lines), so nothing can
// later be written over the file.
LoadResult SubtitleLoad(const LoadRequest& request, Document& doc, UserDialogs& dialogs);

// True when no subtitle file (ASS, SSA or SRT) lies beside the media, so that a load makes a new one.
bool NeedsNewSubtitleFile(const std::string& baseName);

// The dialogue text with every override block "{\...}" removed; an unclosed "{\" keeps its text.
std::string RemoveOverrideBlocks(std::string_view text);

}  // namespace tle
