/*
 * Links the tolerance chart to the document and the timeline: it scales in-points to the chart's
 * width, paints the picture and keeps the hint that follows the mouse. Resized stores the place
 * the other methods measure against, so it has to come first. Mouse moves leave the hovered
 * subtitle in the timeline and the hint's visibility here, and a click is judged from both.
 */
#include "app/tolerance_presenter.h"

#include <algorithm>

#include "app/layout.h"
#include "playback/tolerance_chart.h"

namespace tle {

namespace {

constexpr const char* kHintAtRest = " ... ...";

}  // namespace

void TolerancePresenter::Resized(const ToleranceChartPlace& place, bool editing, double played) {
    m_chartPlace = place;
    // Set before PlaceTolerances, which reads the width from the panel.
    m_panel.TolerChartWidth = place.Width;
    if (editing) PlaceTolerances();
    Paint(editing, played);
}

void TolerancePresenter::PlaceTolerances() {
    const std::vector<TSub>& subs = m_doc.Subs;
    std::vector<TTolerance>& tolerances = m_timeline.Tolerances;
    for (size_t i = 0; i < tolerances.size() && i < subs.size(); ++i) {
        tolerances[i].Sit = TolerSit(subs[i].TimeIn, m_place.Media.MediaSeconds);
        tolerances[i].SitPixel = TolerSitPixel(m_panel.TolerChartWidth, tolerances[i].Sit);
    }
}

void TolerancePresenter::Paint(bool editing, double played) {
    // Outside editing the hint is emptied as well as hidden, so the next MouseEnter starts again
    // from the resting text.
    if (!editing) ShowHint({});
    const int width = std::max(m_chartPlace.Width, 0);
    const int height = std::max(m_chartPlace.Height, 0);
    if (m_picture.Width() != width || m_picture.Height() != height) m_picture.Resize(width, height);
    const ToleranceScene scene{m_timeline.Tolerances, !m_doc.Subs.empty(), editing, m_hint.Visible, played};
    PaintBoxTolerPaint(m_picture, scene);
    m_ticks.RepaintToleranceChart();
}

bool TolerancePresenter::MouseEnter(bool editing) {
    if (!editing) return false;
    ToleranceHintView hint = m_hint;
    hint.Visible = true;
    if (hint.Text.empty()) {
        hint.Text = kHintAtRest;
        // Centred on the chart: Left 10, Width 300 and a hint 60 wide give 10 + 240 / 2 = 130.
        hint.Left = m_chartPlace.Left + (m_chartPlace.Width - m_chartPlace.HintWidth) / 2;
        hint.Top = 2;
    }
    ShowHint(hint);
    return true;
}

void TolerancePresenter::MouseLeave(bool editing, double played) {
    if (!editing) return;
    ToleranceHintView hint = m_hint;
    hint.Visible = false;
    ShowHint(hint);
    // Painted after the hint is hidden, as its visibility is part of the scene.
    Paint(editing, played);
}

void TolerancePresenter::MouseMove(bool editing, int x, int y) {
    if (!editing) return;
    const ToleranceHover hover = PaintBoxTolerMouseMove(m_timeline.Tolerances, m_doc.Subs, x);
    ToleranceHintView hint = m_hint;
    // With no subtitle under the mouse the hint hides, and CursorSub stays as it was.
    hint.Visible = hover.Sub >= 0;
    if (hint.Visible) {
        m_timeline.CursorSub = hover.Sub;
        const ToleranceHint place = PlaceToleranceHint(x, y, m_chartPlace.Left, m_chartPlace.Height,
                                                       m_chartPlace.HintWidth, m_chartPlace.HintHeight);
        hint = {true, hover.Text, place.Left, place.Top};
    }
    ShowHint(hint);
}

std::optional<int64_t> TolerancePresenter::Click(bool editing) const {
    return PaintBoxTolerClick(editing, m_hint.Visible, m_timeline.CursorSub, m_doc.Subs, m_doc.SubCurr);
}

void TolerancePresenter::ShowHint(ToleranceHintView hint) {
    // An unchanged hint is not sent on, so repeated mouse events cause no needless update.
    if (hint == m_hint) return;
    m_hint = std::move(hint);
    m_ticks.ShowToleranceHint(m_hint);
}

}  // namespace tle
