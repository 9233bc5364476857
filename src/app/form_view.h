#pragma once

#include <array>
#include <string>

namespace tle {

// One of the timers of editing: the window layer runs a real timer with these values. The tips
// timer belongs to the tips bar.
struct TimerState {
    bool Enabled = false;
    int IntervalMs = 0;
};

struct TimerSet {
    TimerState Timer2GetMouseXY{false, 10};
    TimerState Timer4ShowWav{false, 10};
    TimerState Timer4SaveFile{false, 50};
    TimerState Timer4VideoSeek{false, 100};
};

// What the main and tool windows show, kept by the editor and applied by the window layer.
// Visibility of the controls the state changes touch; everything else the window owns.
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
    bool PanelPlayPost = false;
    bool PanelMainState = true;
    bool PanelTips = true;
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
    bool ButtonSaveAsTxt = false;
};

}  // namespace tle
