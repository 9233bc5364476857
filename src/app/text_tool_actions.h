#pragma once

#include <string>
#include <vector>

#include "document/document.h"
#include "platform/user_dialogs.h"
#include "timing/timing_state.h"

namespace tle {

enum class ToolStatus {
    kDone,     // the files were written
    kNothing,  // nothing to act on (no TXT chosen, no file open); nothing changed
    kRefused,  // a target exists: nothing was written over it
    kFailed,   // a file could not be read or written; the document is as it was
};

// What a button of the text tools did. Every refusal and failure was also shown through the dialogs.
struct TextToolResult {
    ToolStatus Status = ToolStatus::kNothing;
    std::vector<std::string> Written;  // the files made or rewritten
    bool Reloaded = false;             // the subtitle file was read again: every view shows a new document
    std::string Message;               // the text the user was shown, when one was
};

// The buttons of the tab "导入导出分割转换": export the texts, reload revised texts, split bilingual
// texts and convert between SRT and ASS, each on the open document and the files beside the media.
// Exports and conversions never write over an existing file, even one that appears while they work.
class TextTools {
public:
    TextTools(Document& doc, SubtitleFiles& files, UserDialogs& dialogs)
        : m_doc(doc), m_files(files), m_dialogs(dialogs) {}

    // BaseName.txt: one paragraph per text.
    TextToolResult ButtonSaveAsTxtClick(const std::string& baseName);
    // BaseName.chs.txt and BaseName.eng.txt, only while neither exists.
    TextToolResult ButtonSave2LClick(const std::string& baseName);
    // Puts the texts of TXTPATH over the document, writes the subtitle file and reads it again with
    // the layer field's number LAYER. An empty path (the dialog was cancelled) does nothing.
    TextToolResult ButtonReLoadTxtClick(const std::string& txtPath, int rhythmPosition, int layer);
    // The document in the other format beside it; the subtitle file is then read again. An ASS file
    // made from an SRT gets the play resolution of the video panel, VIDEOWIDTH x VIDEOHEIGHT.
    TextToolResult ButtonSaveAsClick(const std::string& baseName, int videoWidth, int videoHeight, int layer);

private:
    TextToolResult CreateFile(const std::vector<std::string>& lines, const std::string& target);
    TextToolResult Refuse(const std::string& target);
    TextToolResult Fail(const std::string& message);

    Document& m_doc;
    SubtitleFiles& m_files;
    UserDialogs& m_dialogs;
};

}  // namespace tle
