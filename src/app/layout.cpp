/*
 * Turns window and control measurements into positions for the main window's parts; nothing is
 * read from or drawn to the window here. Outside full screen the layout is built from the bottom
 * up: the bars fix the wave panel, the wave panel fixes the captions, and the captions limit the
 * picture's height. That makes the order of the placing calls matter, because later ones read what
 * earlier ones stored in the result. ComputeFormLayout picks the path by application state, while
 * the small functions at the end serve the full-screen switch, the tips bar and the tolerance
 * chart.
 */
#include "app/layout.h"

#include <algorithm>
#include <cmath>

namespace tle {
namespace {

// Nearest integer, halves to the even neighbour.
int Round(double value) {
    return static_cast<int>(std::nearbyint(value));
}

// What the bottom bars take below the wave panel in the editing states.
int BarsBelowWave(const LayoutInput& in) {
    // State 6 reserves no room for PanelMainState, so the wave panel sits lower there; the states
    // before editing share the larger sum.
    if (in.AppState == 6) return 2 * in.PanelPlayPostHeight;
    return in.PanelMainStateHeight + 3 * in.PanelPlayPostHeight;
}

void PlaceWavePanel(const LayoutInput& in, FormLayout& out) {
    out.PanelWav = {in.ImageWavWidth, in.ClientHeight - in.PanelWavHeight - BarsBelowWave(in),
                    in.ClientWidth - 2 * in.ImageWavWidth, in.PanelWavHeight};
}

void PlaceCaptions(const LayoutInput& in, FormLayout& out) {
    // Needs PanelWav.Top, so the wave panel must be placed first.
    out.LabelStrTop = out.PanelWav.Top - in.LabelStrHeight;
    // The smaller side captions drop by 0.8 of the height difference: heights 40 and 30 put them 8
    // pixels lower.
    out.LabelStrPrevTop = out.LabelStrTop + Round(0.8 * (in.LabelStrHeight - in.LabelStrPrevHeight));
    out.LabelStrNextTop = out.LabelStrPrevTop;
}

void PlaceScrollImages(const LayoutInput& in, int height, int usedWidth, FormLayout& out) {
    const int width = Round(height / 20.0);
    const int left = (in.ClientWidth - usedWidth) / 2;
    out.ScrollImagesPlaced = true;
    out.ImageScrL = {left - width, 0, width, height};
    out.ImageScrR = {left + usedWidth, 0, width, height};
}

// The 16:9 area above the captions that the home screen keeps for the picture.
void PlaceHomeVideoArea(const LayoutInput& in, FormLayout& out) {
    // Reads LabelStrTop, so PlaceCaptions must have run.
    const int height = out.LabelStrTop - 4;
    const int width = height * 16 / 9;
    out.VideoWind = {(in.ClientWidth - width) / 2, 0, width, height};
    out.Player = {0, 0, width, height};
}

void LayOutHome(const LayoutInput& in, FormLayout& out) {
    // The height above the two bars is split into ninths: the new-file label stands at 2u, the
    // history labels at 3u, 4u and on.
    const int u = (in.ClientHeight - in.PanelTipsHeight - in.PanelMainStateHeight) / 9;
    const int left = in.WindowWidth / 10;
    out.HomeLabelsPlaced = true;
    out.LabelNewFile = {left, 2 * u, 0, 0};
    int top = out.LabelNewFile.Top;
    for (auto& label : out.LabelHistory) {
        top += u;
        label = {left, top, in.ClientWidth - 2 * left, 0};
    }
}

void PlacePicture(const LayoutInput& in, int h, FormLayout& out) {
    if (in.VideoSourceWidth <= 0 || in.VideoSourceHeight <= 0) {
        // No picture, so no proportion: keep the home screen's 16:9 area.
        PlaceHomeVideoArea(in, out);
        PlaceScrollImages(in, out.VideoWind.Height, out.VideoWind.Width, out);
        return;
    }
    const double a = static_cast<double>(in.VideoSourceWidth) / in.VideoSourceHeight;
    // For a 1920x1080 source and h = 360, wz is 853. If that fits, d is 60: VideoWind starts at
    // -60 and ends at 360, while the player inside is 480 high. In an 800-wide client it doesn't
    // fit, and the picture stays 640x360.
    const int wz = Round(a * h * 1.3333);
    if (wz <= in.ClientWidth) {
        // Enlarged by a third, its top and bottom sixth hidden behind the window edge and the captions.
        const int d = Round(h / 6.0);
        out.VideoWind = {(in.ClientWidth - wz) / 2, -d, wz, h + d};
        out.Player = {0, 0, wz, h + 2 * d};
        PlaceScrollImages(in, h, wz, out);
        return;
    }
    const int w = Round(a * h);
    out.VideoWind = {(in.ClientWidth - w) / 2, 0, w, h};
    out.Player = {0, 0, w, h};
    PlaceScrollImages(in, h, w, out);
}

void LayOutEditingVideo(const LayoutInput& in, FormLayout& out) {
    PlaceWavePanel(in, out);
    PlaceCaptions(in, out);
    // This height equals LabelStrTop - 4, the same limit the home area uses.
    PlacePicture(in, in.ClientHeight - in.LabelStrHeight - 4 - in.PanelWavHeight - BarsBelowWave(in), out);
    if (in.AppState == 5) {
        out.ShowBottomBars = true;
        out.PanelMainStateTop = in.ClientHeight - in.PanelPlayPostHeight - in.PanelMainStateHeight;
    }
}

void LayOutFullScreen(const LayoutInput& in, FormLayout& out) {
    const int m = std::clamp(in.FullScreenWavMargin, 0, 100);
    const int left = std::max(in.ClientWidth / 16, 72);
    // The margin is a percentage measured from the bottom: with 1080 high, m = 10 and a 100-high
    // panel, the top is 972 - 100 = 872.
    out.PanelWav = {left, std::max((100 - m) * in.ClientHeight / 100 - in.PanelWavHeight, 0),
                    in.ClientWidth - 2 * left, in.PanelWavHeight};
    // The captions stay just above the floating wave panel.
    PlaceCaptions(in, out);
    out.VideoFillsParent = true;
    out.VideoWind = out.Player = {0, 0, in.ClientWidth, in.ClientHeight};
}

}  // namespace

LayoutSize MinimumClientSize(int appState) {
    if (appState == 6) return {548, 636};
    if (appState == 7) return {0, 0};
    return {738, 636};
}

FormLayout ComputeFormLayout(const LayoutInput& in) {
    FormLayout out;
    out.MinimumSize = MinimumClientSize(in.AppState);
    // Full screen and state 6 ignore the toolbar's width.
    if (in.AppState <= 5) out.MinimumSize.Width = std::max(out.MinimumSize.Width, in.ToolbarMinWidth);
    if (in.AppState >= 5) {
        if (in.AppState == 7) {
            LayOutFullScreen(in, out);
        } else {
            LayOutEditingVideo(in, out);
        }
        out.WaveButtonsPlaced = true;
        // These stay at the window's edges even in full screen, where the panel itself is inset
        // further.
        out.ImageWavL = {0, out.PanelWav.Top, in.ImageWavWidth, in.PanelWavHeight};
        out.ImageWavR = {in.ClientWidth - in.ImageWavWidth, out.PanelWav.Top, in.ImageWavWidth,
                         in.PanelWavHeight};
        out.RequestFullRepaint = true;
        return out;
    }
    if (in.AppState <= 1) LayOutHome(in, out);
    PlaceWavePanel(in, out);
    PlaceCaptions(in, out);
    PlaceHomeVideoArea(in, out);
    if (in.AppState == 4) {
        out.LabelLoadAudioVisible = true;
        out.LabelLoadAudio = {(in.ClientWidth - in.LabelLoadAudioWidth) / 2,
                              out.PanelWav.Top + out.PanelWav.Height + 10, in.LabelLoadAudioWidth, 0};
    }
    return out;
}

FullScreenSwitch F11FullScreenSwitch(bool borderSizeable, int appState) {
    FullScreenSwitch result;
    result.FullScreen = borderSizeable;
    // Leaving full screen requests state 6, even if it was entered from state 5.
    if (appState > 4) result.RequestState = borderSizeable ? 7 : 6;
    return result;
}

TipsBarLayout PanelTipsResize(int panelWidth, int buttonReadmeWidth, int upDownWidth) {
    TipsBarLayout out;
    out.StaticTextTipsLeft = buttonReadmeWidth + 16;
    out.UpDownTipsLeft = panelWidth - upDownWidth - 16;
    out.StaticTextTipsWidth = out.UpDownTipsLeft - out.StaticTextTipsLeft - 4;
    return out;
}

ToleranceBarLayout PanelMainStateResize(int panelWidth, int imageTimerBgLeft, int imageTimerBgWidth) {
    ToleranceBarLayout out;
    out.PaintBoxTolerWidth = panelWidth - imageTimerBgLeft - imageTimerBgWidth;
    out.LabelTolerSrtWidth = std::max(out.PaintBoxTolerWidth / 2, 200);
    return out;
}

double TolerSit(int timeInCentis, int mediaSeconds) {
    if (mediaSeconds <= 0) return 0.0;
    // The integer division drops part seconds: 12345 becomes 123, which in a 246-second film gives
    // 0.5.
    return static_cast<double>(timeInCentis / 100) / mediaSeconds;
}

int TolerSitPixel(int paintBoxTolerWidth, double sit) {
    // Holding back 32 pixels keeps a position of 1.0 short of the right edge: a width of 832 gives
    // 800.
    return Round((paintBoxTolerWidth - 32) * sit);
}

}  // namespace tle
