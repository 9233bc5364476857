#include "app/text_tool_actions.h"

#include <unistd.h>

#include "document/exclusive_write.h"
#include "document/subtitle_writer.h"
#include "document/text_file.h"
#include "document/text_tools.h"

namespace tle {
namespace {

constexpr const char* kIndent = "　　";

bool Exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// The encoding the subtitle file is written in after a reload: the TXT's own, where the writer has it.
void TakeTxtEncoding(Document& doc, TextEncoding txt) {
    if (doc.SubFormat != kSrt || txt == TextEncoding::kUtf16Le || txt == TextEncoding::kUtf16Be) {
        // ASS/SSA files are rewritten as UTF-8 with the mark; so is an SRT from a UTF-16 text, which
        // the legacy code page could not always hold.
        doc.SubFileUtf8 = true;
        doc.SubFileEncoding = TextEncoding::kUtf8Bom;
        return;
    }
    doc.SubFileUtf8 = txt == TextEncoding::kUtf8Bom;
    doc.SubFileEncoding = txt;
}

}  // namespace

TextToolResult TextTools::Refuse(const std::string& target) {
    TextToolResult r;
    r.Status = ToolStatus::kRefused;
    r.Message = TargetExistsMessage(target);
    m_dialogs.ShowError(r.Message);
    return r;
}

TextToolResult TextTools::Fail(const std::string& message) {
    TextToolResult r;
    r.Status = ToolStatus::kFailed;
    r.Message = message;
    m_dialogs.ShowError(message);
    return r;
}

TextToolResult TextTools::CreateFile(const std::vector<std::string>& lines, const std::string& target) {
    const CreateResult created = CreateTextFileExclusively(lines, target);
    if (created.Status == CreateStatus::kExists) return Refuse(target);
    if (created.Status == CreateStatus::kFailed) {
        return Fail(kIndent + target + " 无法写入（" + created.Reason + "）。");
    }
    TextToolResult r;
    r.Status = ToolStatus::kDone;
    r.Written.push_back(target);
    return r;
}

TextToolResult TextTools::ButtonSaveAsTxtClick(const std::string& baseName) {
    return CreateFile(TxtExportLines(m_doc), TxtFileName(baseName));
}

TextToolResult TextTools::ButtonSave2LClick(const std::string& baseName) {
    const std::string chs = ChsFileName(baseName);
    const std::string eng = EngFileName(baseName);
    if (Exists(chs)) return Refuse(chs);
    if (Exists(eng)) return Refuse(eng);
    const BilingualText text = SplitBilingual(m_doc);
    TextToolResult first = CreateFile(text.Chs, chs);
    if (first.Status != ToolStatus::kDone) return first;
    TextToolResult second = CreateFile(text.Eng, eng);
    if (second.Status != ToolStatus::kDone) {
        // The two files go together: the Chinese half made a moment ago is taken back.
        ::unlink(chs.c_str());
        return second;
    }
    first.Written.push_back(eng);
    return first;
}

TextToolResult TextTools::ButtonReLoadTxtClick(const std::string& txtPath, int rhythmPosition, int layer) {
    if (txtPath.empty() || m_doc.SubFileName.empty()) return {};
    if (!Exists(txtPath)) return Fail(kIndent + txtPath + " 不存在，请重新选择。");
    const TextRead txt = ReadTextLines(txtPath, m_doc.CodePage);
    if (!txt.ok) return Fail(kIndent + txtPath + " 无法读取（" + txt.error + "），请检查。");

    // A write that fails leaves the document as it was, unsaved edits included.
    const Document kept = m_doc;
    // ASS/SSA: the layer's lines take the timings edited since the last write before their texts change.
    CarryTimingBack(m_doc);
    TakeTxtEncoding(m_doc, txt.encoding);
    ApplyTxtEntries(m_doc, TxtEntries(txt.lines), rhythmPosition);
    m_doc.SubsDirty = true;
    if (!m_files.Save()) {
        // Unless the write read another program's version of the file instead.
        if (m_doc.LoadCount == kept.LoadCount) m_doc = kept;
        TextToolResult r;
        r.Status = ToolStatus::kFailed;
        return r;
    }
    TextToolResult r;
    r.Written.push_back(m_doc.SubFileName);
    r.Reloaded = true;
    r.Status = m_files.Load(layer) ? ToolStatus::kDone : ToolStatus::kFailed;
    return r;
}

TextToolResult TextTools::ButtonSaveAsClick(const std::string& baseName, int videoWidth, int videoHeight,
                                            int layer) {
    if (m_doc.SubFileName.empty()) return {};
    const std::string target = ConversionFileName(baseName, m_doc.SubFormat);
    if (Exists(target)) return Refuse(target);
    // The file is read again afterwards: edits not yet written must reach it first.
    if (m_doc.SubsDirty && !m_files.Save()) {
        TextToolResult r;
        r.Status = ToolStatus::kFailed;
        return r;
    }
    TextToolResult r = CreateFile(ConvertedLines(m_doc, videoWidth, videoHeight), target);
    if (r.Status != ToolStatus::kDone) return r;
    r.Reloaded = true;
    if (!m_files.Load(layer)) r.Status = ToolStatus::kFailed;
    return r;
}

}  // namespace tle
