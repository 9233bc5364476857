#pragma once

#include <array>
#include <string>

namespace tle {

// One of the editor's timers: a step of the editor's one tick, run at this interval while enabled
// (TickSchedule).
struct TimerState {
    bool Enabled = false;
    int IntervalMs = 0;
    bool operator==(const TimerState&) const = default;
};

struct TimerSet {
    TimerState SetUp{false, 99};  // entering editing: its next step (the player's length is polled)
    TimerState Timer2GetMouseXY{false, 10};
    TimerState Timer4ShowWav{false, 10};
    TimerState Timer4SaveFile{false, 50};
    TimerState Timer4VideoSeek{false, 100};
    TimerState Timer4Remind{false, 250};    // the tips bar and the rest reminder
    TimerState Timer4CutVideo{false, 200};  // a clip being cut: its progress
    bool operator==(const TimerSet&) const = default;
};

// What the main, settings and tool windows show, kept by the editor and applied by the window
// layer whenever it changes. Everything else (the controls' looks, pictures, fonts) the window owns.
struct FormView {
    std::string Caption;
    bool AcceptDrops = true;

    bool VideoWind = false;
    bool LabelStrPrev = false;
    bool LabelStr = false;
    bool LabelStrNext = false;
    std::string LabelStrPrevText, LabelStrText, LabelStrNextText;
    bool PanelWav = false;
    bool ProgressBar1 = false;
    int ProgressPosition = 0;  // 0..100
    bool PanelPlayPost = false;
    bool PanelMainState = true;
    bool PanelTips = true;
    std::string StaticTextTips = "（提示）";  // the tip, or what the media preparation reports
    int UpDownTips = 0;
    bool ImageWavL = false;
    bool ImageWavR = false;
    bool ImageScrL = false;
    bool ImageScrR = false;
    bool LabelLoadAudio = false;
    bool LabelNewFile = true;
    std::array<bool, 6> LabelHistoryShown{};
    std::array<std::string, 6> LabelHistory;

    bool ImageBackgroundHint = true;  // "字幕、视频拖放到窗体"
    bool PaintBoxTolerHint = false;
    std::string LabelBigTime = "0:00:00.0";
    // The toolbar's switches, each the picture of a pair that shows: the play modes (dialogue only,
    // head and tail, loop), pitch follows speed, fine steps and snapping to magnets.
    bool ImageDialogOnly = false;  // else ImageDialog
    bool ImageHeadTail = false;    // else ImageFish
    bool ImageLoop = false;        // else ImageFlat
    bool ImagePitch = true;        // else ImageRhythm
    bool ImageGlasses = false;     // else ImageEye
    bool ImageSN = true;           // else ImageSNgray

    // The settings window's layer field: the layer the next load asks for.
    int LabeledEditLayer = 0;

    // The tool window's dictation tab and buttons.
    std::string LabelSubCurr;
    std::string EditSubText = "当前字幕不可用";
    bool EditSubEnabled = false;
    bool ButtonSaveSub = false;
    bool ButtonPreSub = false;
    bool ButtonNextSub = false;
    bool ButtonSkipR = false;
    bool ButtonSkipB = false;
    bool ButtonAutoAdjBegin = false;
    bool ButtonAutoTime = false;
    std::string ButtonAutoTimeCaption = "自动打轴";  // "停止自动打轴" while it works
    bool ToolsWorking = false;  // the auto-timing works: the rest of the tool window waits
    // Under the button, as in the tips line (which editing hides): the progress, then the outcome.
    std::string LabelAutoTime;
    bool ButtonSaveAsTxt = false;
    std::string ButtonSaveAsCaption = "转为SRT格式";
    std::string ButtonSaveAsTxtHint = "生成.txt在视频文件夹";
    std::string ButtonSave2LHint = "生成.chs.txt和.eng.txt在视频文件夹";
    std::string ButtonSaveAsHint = "格式互换";
    // The rest of the tool window: shown while the editor runs it; each tab's controls.
    bool ToolsWindowShown = false;
    int ToolsTab = 0;  // 0 对齐, 1 帧率, 2 导入导出分割转换, 3 听写, 4 检查
    bool ButtonSave2L = false;
    bool ButtonReLoadTxt = false;
    bool ButtonSaveAs = false;
    bool ButtonCutVideo = false;
    bool ButtonCutVideoShown = false;
    bool Label24Shown = true;
    bool MagnetFace = true;  // RadioButton1: the alignment to magnets shows, not the shift
    bool ButtonConvert = false;
    int TrackBarAutoAdj = 1;
    std::string InputStep = "0";
    std::string EditConvert = "1.00";
    // The tool window's check tab: what the last check found, the fix button and the lines the
    // last fix could not mend.
    std::string LabelCheckSummary;
    bool ButtonFixTiming = false;
    std::string MemoUnfixed;
    // The list of every line, beside the main window (F10, ImageList).
    bool LineListShown = false;

    bool operator==(const FormView&) const = default;
};

}  // namespace tle
