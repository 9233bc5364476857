/*
 * Places the captions of the focused subtitle and its two neighbours over the wave panel, in two
 * passes that keep no state. LayOutCaptions turns times into pixel spans cut to the panel;
 * FitCaptions takes boxes with measured text widths and widens them towards their text without
 * letting them overlap the current one.
 */
#include "timing/caption_labels.h"

#include <algorithm>
#include <climits>

namespace tle {
namespace {

CaptionLabel Hidden(int left) {
    CaptionLabel label;
    label.Left = left;
    return label;
}

// Aligns the label with the subtitle's span, cut to the panel.
CaptionLabel Place(const TSub& sub, const CaptionView& view) {
    CaptionLabel label;
    // ViewBeginPoint counts two per point and a point is one pixel, hence the halving. With the
    // panel at 10 and the view beginning at 2100, a span of 1000 to 1200 starts at -40, so it is
    // cut to left 10 and width 150.
    int64_t left = static_cast<int64_t>(sub.TimeIn) + view.PanelWavLeft - view.ViewBeginPoint / 2;
    int64_t width = static_cast<int64_t>(sub.TimeOut) - sub.TimeIn;
    if (left < view.PanelWavLeft) {
        width -= view.PanelWavLeft - left;
        left = view.PanelWavLeft;
    }
    width = std::min<int64_t>(width, static_cast<int64_t>(view.PanelWavLeft) + view.PanelWavWidth - left);
    label.Visible = true;
    label.Left = static_cast<int>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
    // A span wholly outside the panel ends with width 0, though the label still counts as visible.
    label.Width = static_cast<int>(std::clamp<int64_t>(width, 0, INT32_MAX));
    label.Caption = sub.Dialogue;
    label.Color = GetLegthColor(sub.Dialogue);
    return label;
}

}  // namespace

CaptionLabels LayOutCaptions(const std::vector<TSub>& subs, const CaptionView& view) {
    CaptionLabels labels;
    const int c = view.CursorSub;
    if (!view.ShowSub || c < 0 || c >= static_cast<int>(subs.size())) {
        labels.Prev = labels.Cur = labels.Next = Hidden(-9999);
        return labels;
    }
    labels.Cur = Place(subs[static_cast<size_t>(c)], view);
    const TSub& cur = subs[static_cast<size_t>(c)];
    // The text follows the play position by thirds: for 1000 to 1300 it is left before 1100,
    // centred up to and including 1200, then right.
    const int64_t third = (static_cast<int64_t>(cur.TimeOut) - cur.TimeIn) / 3;
    const int64_t a = cur.TimeIn + third;
    const int64_t b = a + third;
    const int64_t t = view.PlayPos / 10;
    labels.Cur.Align = t < a ? CaptionAlign::kLeft : (t <= b ? CaptionAlign::kCenter : CaptionAlign::kRight);
    labels.Prev = c >= 1 ? Place(subs[static_cast<size_t>(c) - 1], view) : Hidden(view.ClientWidth + 99);
    labels.Next = c + 1 < static_cast<int>(subs.size()) ? Place(subs[static_cast<size_t>(c) + 1], view)
                                                        : Hidden(view.ClientWidth + 99);
    return labels;
}

namespace {

// BOX grown to its text within [LOW, HIGH): kept at its place when the text fits there, pushed left
// of HIGH, and never left of LOW.
CaptionFit Grow(const CaptionBox& box, int low, int high) {
    // An empty box stays empty, however long its text.
    if (box.Width <= 0) return {box.Left, std::max(box.Width, 0), false};
    CaptionFit fit;
    const int64_t wanted = std::max(box.Width, box.TextWidth);
    int64_t left = std::max<int64_t>(box.Left, low);
    // A box at 700 with 200 pixels of text and HIGH 800 moves to 600; with LOW 650 it stops there,
    // gets 150 and is elided.
    if (left + wanted > high) left = std::max<int64_t>(high - wanted, low);
    const int64_t width = std::clamp<int64_t>(std::min<int64_t>(wanted, high - left), 0, INT32_MAX);
    fit.Left = static_cast<int>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
    fit.Width = static_cast<int>(width);
    fit.Elided = width < box.TextWidth;
    return fit;
}

}  // namespace

CaptionFits FitCaptions(const CaptionBox& prev, const CaptionBox& cur, const CaptionBox& next,
                        int clientWidth) {
    CaptionFits fits;
    const int high = std::max(clientWidth, 0);
    fits.Cur = Grow(cur, 0, high);
    const bool curShown = fits.Cur.Width > 0;
    // Without a current caption these limits open the full client width to both neighbours.
    const int curLeft = curShown ? fits.Cur.Left : high;
    const int curRight = curShown ? fits.Cur.Left + fits.Cur.Width : 0;
    // A neighbour whose own span lies past the current one keeps its side of it all the same.
    fits.Prev = Grow(prev, 0, std::min(curLeft, high));
    fits.Next = Grow(next, std::max(curRight, 0), high);
    return fits;
}

}  // namespace tle
