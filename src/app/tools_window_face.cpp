/*
 * Works out what the tool window's tabs show and which buttons act, from the values passed in and
 * without keeping any state. The disk is consulted in FindToolTargets, whose answer travels in
 * TextToolsInputs to TextToolsTabFace.
 */
#include "app/tools_window_face.h"

#include <unistd.h>

#include "document/document.h"
#include "document/text_tools.h"
#include "timing/batch_tools.h"

namespace tle {
namespace {

// F_OK asks only whether the path exists, so a file that cannot be read still counts as present.
bool Exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

}  // namespace

ToolTargets FindToolTargets(const std::string& baseName) {
    ToolTargets t;
    t.Txt = Exists(TxtFileName(baseName));
    t.Chs = Exists(ChsFileName(baseName));
    t.Eng = Exists(EngFileName(baseName));
    t.Srt = Exists(baseName + ".srt");
    t.Ass = Exists(baseName + ".ass");
    return t;
}

TextToolsFace TextToolsTabFace(const TextToolsInputs& in) {
    TextToolsFace f;
    const bool editing = in.AppState >= 5;
    const bool srt = in.SubFormat == kSrt;
    f.SaveAsCaption = srt ? "转为ASS格式" : "转为SRT格式";
    if (editing) {
        f.SaveAsTxtEnabled = !in.Present.Txt;
        // This tool makes two files, so either one being there is enough to disable it.
        f.Save2LEnabled = !in.Present.Chs && !in.Present.Eng;
        f.ReLoadTxtEnabled = true;
        f.CutVideoEnabled = true;
        f.SaveAsEnabled = srt ? !in.Present.Ass : !in.Present.Srt;
    }
    // A greyed-out button says why: no film open, or its file exists and is never written over.
    const auto why = [editing](bool enabled, const std::string& file) {
        if (enabled) return std::string();
        return editing ? "（" + file + "已存在，不会覆盖）" : std::string("（打开影片后可用）");
    };
    // The reasons are appended to the default hints and depend on the flags set above, so they
    // must come after them.
    f.SaveAsTxtHint += why(f.SaveAsTxtEnabled, ".txt");
    f.Save2LHint += why(f.Save2LEnabled, in.Present.Chs ? ".chs.txt" : ".eng.txt");
    f.SaveAsHint += why(f.SaveAsEnabled, srt ? ".ass" : ".srt");
    f.CutVideoVisible = editing && in.CursorSub >= 0 && in.ShiftHeld;
    f.Label24Visible = !f.CutVideoVisible;
    return f;
}

TabSheet23Face TabSheet23Show(bool shiftHeld) {
    TabSheet23Face f;
    f.CutVideoVisible = shiftHeld;
    f.Label24Visible = !shiftHeld;
    return f;
}

BatchTabsFace BatchTabsFaceFor(bool filesReady, bool magnetOption, const std::string& editConvert) {
    BatchTabsFace f;
    f.MagnetControlsVisible = magnetOption;
    f.ShiftControlsVisible = !magnetOption;
    f.AlignButtonsEnabled = filesReady;
    f.ConvertEnabled = UsableConvertFactor(editConvert, filesReady).has_value();
    return f;
}

std::optional<long long> InputStepSeconds(const std::string& text) {
    // The limit of seven digits keeps stoll within range, at most 9999999. "0042" gives 42, while
    // "-5", "1.5" and " 7" give nothing.
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoll(text);
}

int ToolsWindowTickInterval(int interval, bool open) {
    // Closing takes the remainder, which gives back the normal interval only if that is below 50:
    // 20 becomes 70 on opening and 70 % 50 is 20 again.
    return open ? interval + 50 : interval % 50;
}

}  // namespace tle
