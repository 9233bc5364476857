#pragma once

#include <optional>
#include <string>

namespace tle {

// Which of the files the text tools write exist beside the media.
struct ToolTargets {
    bool Txt = false;  // BaseName.txt
    bool Chs = false;  // BaseName.chs.txt
    bool Eng = false;  // BaseName.eng.txt
    bool Srt = false;  // BaseName.srt
    bool Ass = false;  // BaseName.ass
};
ToolTargets FindToolTargets(const std::string& baseName);

struct TextToolsInputs {
    int AppState = 0;  // 5 and above: editing
    int SubFormat = 0;
    ToolTargets Present;
    int CursorSub = -1;
    bool ShiftHeld = false;
};

// The tab "导入导出分割转换" as the tool window opens: a tool is enabled only while editing and only
// while the file it would make is absent.
struct TextToolsFace {
    bool SaveAsTxtEnabled = false;
    bool Save2LEnabled = false;
    bool ReLoadTxtEnabled = false;
    bool SaveAsEnabled = false;
    bool CutVideoEnabled = false;
    std::string SaveAsCaption;  // "转为SRT格式" or "转为ASS格式"
    // The export buttons' hints; a greyed-out button's hint says why it is.
    std::string SaveAsTxtHint = "生成.txt在视频文件夹";
    std::string Save2LHint = "生成.chs.txt和.eng.txt在视频文件夹";
    std::string SaveAsHint = "格式互换";
    bool CutVideoVisible = false;
    bool Label24Visible = true;
};
TextToolsFace TextToolsTabFace(const TextToolsInputs& in);

// TabSheet23Show: the hidden cut button shows while Shift is held, the note otherwise; every play
// mode is switched off (ImageDialogOnlyClick).
struct TabSheet23Face {
    bool CutVideoVisible = false;
    bool Label24Visible = true;
    bool PlayModesOff = true;
};
TabSheet23Face TabSheet23Show(bool shiftHeld);

// The tabs "对齐" and "帧率": which face of the alignment tab shows and which buttons act.
struct BatchTabsFace {
    bool MagnetControlsVisible = true;  // LabelAutoAdj, TrackBarAutoAdj, ButtonAutoAdjBegin
    bool ShiftControlsVisible = false;  // InputStep, LabelS, ButtonSkipR, ButtonSkipB
    bool AlignButtonsEnabled = false;   // ButtonAutoAdjBegin, ButtonSkipR, ButtonSkipB
    bool ConvertEnabled = false;        // ButtonConvert (EditConvertChange)
};
// MAGNETOPTION: RadioButton1 ("对齐磁石") is chosen, not RadioButton2 ("整体平移").
BatchTabsFace BatchTabsFaceFor(bool filesReady, bool magnetOption, const std::string& editConvert);

// The whole seconds InputStep's text gives (digits only, at most seven); nothing for any other text.
std::optional<long long> InputStepSeconds(const std::string& text);

// The waveform tick's interval while the tool window is open (raised by 50 ms) and after it closed.
int ToolsWindowTickInterval(int interval, bool open);

}  // namespace tle
