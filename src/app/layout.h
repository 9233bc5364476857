#pragma once

#include <array>

namespace tle {

// A control's place in the main window's client area, in pixels. Width and height may come out
// zero or negative on a client below the minimum size; the window then places the control off view.
struct LayoutRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const LayoutRect&) const = default;
};

struct LayoutSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const LayoutSize&) const = default;
};

// Everything the window layout depends on: the state, the client, the controls' own sizes and the
// three settings (the caption heights follow SubFontSize and SubFontName).
struct LayoutInput {
    int AppState = 0;
    int ClientWidth = 0;
    int ClientHeight = 0;
    int WindowWidth = 0;  // outer width, border included
    int LabelStrHeight = 0;
    int LabelStrPrevHeight = 0;  // LabelStrNext has the same height
    int LabelLoadAudioWidth = 0;
    int PanelWavHeight = 220;
    int ImageWavWidth = 150;  // ImageWavL and ImageWavR
    int PanelMainStateHeight = 72;
    int PanelTipsHeight = 41;
    int PanelPlayPostHeight = 25;
    int VideoSourceWidth = 0;
    int VideoSourceHeight = 0;  // 0: a media without a picture
    int FullScreenWavMargin = 12;
    // The width the main toolbar needs to show every control, the clock and the chart; the window
    // is never narrower while the toolbar shows.
    int ToolbarMinWidth = 0;
};

struct FormLayout {
    LayoutSize MinimumSize;  // 0 × 0 in full screen
    // Home screen (states 0 and 1).
    LayoutRect LabelNewFile;  // Width is left to the label's text
    std::array<LayoutRect, 6> LabelHistory;
    bool HomeLabelsPlaced = false;
    // Loading (state 4).
    bool LabelLoadAudioVisible = false;
    LayoutRect LabelLoadAudio;  // Width and Height are the label's own
    // Video area. When VideoFillsParent, VideoWind and the player fill the window (full screen).
    bool VideoFillsParent = false;
    LayoutRect VideoWind;
    LayoutRect Player;  // inside VideoWind
    bool ScrollImagesPlaced = false;
    LayoutRect ImageScrL, ImageScrR;
    // Wave panel, its buttons and the running captions (their left follows their texts).
    LayoutRect PanelWav;
    bool WaveButtonsPlaced = false;
    LayoutRect ImageWavL, ImageWavR;
    int LabelStrTop = 0;
    int LabelStrPrevTop = 0;
    int LabelStrNextTop = 0;
    // State 5: the bars along the bottom.
    bool ShowBottomBars = false;
    int PanelMainStateTop = 0;
    // Editing states: the wave panel is painted afresh and the time display rebuilt.
    bool RequestFullRepaint = false;
};

// The positions of the main window's controls for the state and size in INPUT.
FormLayout ComputeFormLayout(const LayoutInput& input);

// The smallest client the window allows in a state; 0 × 0 in full screen (7).
LayoutSize MinimumClientSize(int appState);

// F11: a window with a border goes full screen (no border, maximised) and, while editing, asks for
// state 7; a full-screen window gets its border back and, while editing, asks for state 6.
struct FullScreenSwitch {
    bool FullScreen = false;  // after the switch
    int RequestState = -1;    // -1: no state change (home screen)
};
FullScreenSwitch F11FullScreenSwitch(bool borderSizeable, int appState);

// The bars inside the bottom panels.
struct TipsBarLayout {
    int StaticTextTipsLeft = 0;
    int StaticTextTipsWidth = 0;
    int UpDownTipsLeft = 0;
};
TipsBarLayout PanelTipsResize(int panelWidth, int buttonReadmeWidth, int upDownWidth);

struct ToleranceBarLayout {
    int PaintBoxTolerWidth = 0;
    int LabelTolerSrtWidth = 0;
};
ToleranceBarLayout PanelMainStateResize(int panelWidth, int imageTimerBgLeft, int imageTimerBgWidth);
// Where a subtitle's bar sits on the tolerance chart: its in-point's share of the media (0 for a
// media of no length), and that share of the chart in pixels.
double TolerSit(int timeInCentis, int mediaSeconds);
int TolerSitPixel(int paintBoxTolerWidth, double sit);

}  // namespace tle
