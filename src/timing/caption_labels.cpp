/*
 * Lays out the captions of the focused subtitle and its two neighbours over the waveform.
 * LayOutCaptions only computes values from the subtitles and the view it is given; Place positions
 * a shown label, and Hidden stands in where there is no subtitle to show.
 */
#include "timing/caption_labels.h"

#include <algorithm>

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
    // Summary points come two per pixel column, hence the halving: TimeIn 1000 with ViewBeginPoint
    // 1800 and the panel at 50 lands at 150.
    int64_t left = static_cast<int64_t>(sub.TimeIn) + view.PanelWavLeft - view.ViewBeginPoint / 2;
    int64_t width = static_cast<int64_t>(sub.TimeOut) - sub.TimeIn;
    if (left < view.PanelWavLeft) {
        width -= view.PanelWavLeft - left;
        left = view.PanelWavLeft;
    }
    width = std::min<int64_t>(width, static_cast<int64_t>(view.PanelWavLeft) + view.PanelWavWidth - left);
    label.Visible = true;
    label.Left = static_cast<int>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
    // A span wholly outside the panel yields a negative width, which becomes 0 while the label
    // stays Visible.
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
    // The text follows the play cursor by thirds: for 300-600 it is left-aligned before 400,
    // centred from 400 to 500 and right-aligned after.
    const int64_t third = (static_cast<int64_t>(cur.TimeOut) - cur.TimeIn) / 3;
    const int64_t a = cur.TimeIn + third;
    const int64_t b = a + third;
    const int64_t t = view.PlayPos / 10;
    labels.Cur.Align = t < a ? CaptionAlign::kLeft : (t <= b ? CaptionAlign::kCenter : CaptionAlign::kRight);
    // A missing neighbour is parked beyond the window's right edge.
    labels.Prev = c >= 1 ? Place(subs[static_cast<size_t>(c) - 1], view) : Hidden(view.ClientWidth + 99);
    labels.Next = c + 1 < static_cast<int>(subs.size()) ? Place(subs[static_cast<size_t>(c) + 1], view)
                                                        : Hidden(view.ClientWidth + 99);
    return labels;
}

}  // namespace tle
