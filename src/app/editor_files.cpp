// The open subtitle file among other programs: a second editor on the same file, another program's
// version found before a write, and edits that cannot be written where the file is.
#include "app/editor.h"
#include "audio/mapped_wave.h"
#include "document/subtitle_writer.h"

namespace tle {
namespace {

constexpr const char* kIndent = "　　";

}  // namespace

// A file that another running editor has open is looked at read-only here, unless the user takes
// it over; the other editor then finds the file changed before its next write.
void Editor::ClaimSubtitleFile() {
    m_mark.Release();
    const std::string file = Doc().SubFileName;
    if (const auto holder = EditorMark::HeldByOther(file)) {
        const std::string text =
            std::string(kIndent) + file + " 正在另一个塔维克时间轴窗口中编辑（" + *holder + "）。\r\r" +
            kIndent +
            "接管：由这个窗口编辑和保存；另一个窗口下次保存时会发现文件已被改动，并询问如何处理。\r" +
            kIndent + "只读打开：可以查看、试听和改动，但不会写入这个文件，离开时可以另存为别的文件。";
        if (m_ports.Dialogs.AskChoice("字幕文件已在编辑中", text, {"接管", "只读打开"}) != 0) {
            Doc().ReadOnly = true;
            return;
        }
    }
    m_mark.Take(file);
}

// Edits that could not be written to the subtitle file go to a file the user names, until one write
// works or the user lets them go.
void Editor::OfferSaveElsewhere() {
    const std::string file = Doc().SubFileName;
    if (file.empty()) return;
    const std::string question = std::string(kIndent) + file + " 的改动没能写入这个文件。\r\r" + kIndent +
                                 "要把改动另存为别的文件吗？选“否”将放弃这些改动。";
    if (!m_ports.Dialogs.AskYesNo("改动未能保存", question)) return;
    CarryTimingBack(Doc());
    std::string suggested = SubtitleWriter::KeptVersionName(file, "mine");
    for (;;) {
        const auto target = m_ports.Dialogs.AskSaveFileName("改动另存为", suggested);
        if (!target || target->empty()) return;
        const auto error =
            WriteSubtitleFile(SubtitleText(Doc()), WriteEncoding(Doc()), Doc().CodePage, *target);
        if (!error) {
            m_ports.Dialogs.ShowMessage(std::string(kIndent) + "改动已另存为 " + *target + "。");
            return;
        }
        m_ports.Dialogs.ShowError(*error);
        suggested = *target;
    }
}

// The WAV was cut short under the sound buffer (extracted again in place, truncated): the sound plays
// on as silence past the cut. The user hears why, once for each time it happens; editing and saving
// go on.
void Editor::TellWhenWavShrank() {
    const uint64_t faults = ShrunkMappingFaults();
    if (faults == m_wavFaultsSeen) return;
    m_wavFaultsSeen = faults;
    m_ports.Dialogs.ShowError(
        std::string(kIndent) + m_files.WavFileName +
        " 在编辑时被别的程序改短了（重新生成或截断），之后的声音无法再读出，只能听到静音。\r\r" + kIndent +
        "编辑和保存照常进行；回到首页再打开影片，即可重新读取声音。");
}

}  // namespace tle
