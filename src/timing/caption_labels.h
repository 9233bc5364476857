#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/text_utils.h"

namespace tle {

enum class CaptionAlign { kLeft, kCenter, kRight };

// One of the three captions floating above the waveform.
struct CaptionLabel {
    bool Visible = false;
    int Left = -9999;
    int Width = 0;
    std::string Caption;
    RgbColor Color;  // warns of an over-long text
    CaptionAlign Align = CaptionAlign::kLeft;
    bool operator==(const CaptionLabel&) const = default;
};

struct CaptionLabels {
    CaptionLabel Prev;  // LabelStrPrev
    CaptionLabel Cur;   // LabelStr
    CaptionLabel Next;  // LabelStrNext
};

// Where the wave view and the play cursor are, for placing the captions.
struct CaptionView {
    bool ShowSub = true;
    int CursorSub = -1;
    int PanelWavLeft = 0;
    int PanelWavWidth = 0;
    int ViewBeginPoint = 0;  // summary points
    int ClientWidth = 0;
    int64_t PlayPos = 0;  // ms
};

CaptionLabels LayOutCaptions(const std::vector<TSub>& subs, const CaptionView& view);

// A caption as the window is about to draw it: its span's place and its text's width in pixels.
struct CaptionBox {
    int Left = 0;
    int Width = 0;  // 0: the span shows nothing, and neither does the caption
    int TextWidth = 0;
};

// Where a caption is drawn; with Elided its text does not fit even the window and is shortened
// visibly.
struct CaptionFit {
    int Left = 0;
    int Width = 0;
    bool Elided = false;
    bool operator==(const CaptionFit&) const = default;
};

struct CaptionFits {
    CaptionFit Prev, Cur, Next;
};

// Every caption shows its whole text: one wider than its span grows to the text, the current one
// first, within the window; the previous one then keeps left of it and the next one right of it.
CaptionFits FitCaptions(const CaptionBox& prev, const CaptionBox& cur, const CaptionBox& next,
                        int clientWidth);

}  // namespace tle
