// The tolerance chart on the main toolbar: every subtitle a dot by how far its in-point lies from
// the speech onset, lit while the pointer is over it; the dot under the pointer names its subtitle
// and a click jumps there.
#include <algorithm>

#include "app/editor.h"
#include "app/layout.h"
#include "playback/tolerance_chart.h"

namespace tle {

namespace {

constexpr const char* kHintAtRest = " ... ...";

}  // namespace

// A new width moves every dot to its subtitle's share of the new width.
void Editor::ToleranceChartResized(const ToleranceChartPlace& place) {
    m_chartPlace = place;
    m_panel.TolerChartWidth = place.Width;
    if (m_appState >= 5) PlaceTolerances();
    PaintBoxTolerPaint();
}

// Every dot at its subtitle's share of the chart's width: the engine measures the tolerances, the
// chart places them.
void Editor::PlaceTolerances() {
    const std::vector<TSub>& subs = Doc().Subs;
    std::vector<TTolerance>& tolerances = Timeline().Tolerances;
    for (size_t i = 0; i < tolerances.size() && i < subs.size(); ++i) {
        tolerances[i].Sit = TolerSit(subs[i].TimeIn, m_session.Place.Media.MediaSeconds);
        tolerances[i].SitPixel = TolerSitPixel(m_panel.TolerChartWidth, tolerances[i].Sit);
    }
}

void Editor::PaintBoxTolerPaint() {
    const bool editing = m_appState >= 5;
    if (!editing) ShowHint({});
    const int width = std::max(m_chartPlace.Width, 0);
    const int height = std::max(m_chartPlace.Height, 0);
    if (m_chart.Width() != width || m_chart.Height() != height) m_chart.Resize(width, height);
    const double played =
        m_progress.TrackWidth > 0 ? static_cast<double>(m_progress.PlayedWidth) / m_progress.TrackWidth : 0.0;
    const ToleranceScene scene{Timeline().Tolerances, !Doc().Subs.empty(), editing, m_hint.Visible, played};
    tle::PaintBoxTolerPaint(m_chart, scene);
    m_ports.Ticks.RepaintToleranceChart();
}

// Coming over the chart lights it and measures every timing afresh.
void Editor::PaintBoxTolerMouseEnter() {
    if (m_appState < 5) return;
    ToleranceHintView hint = m_hint;
    hint.Visible = true;
    if (hint.Text.empty()) {
        hint.Text = kHintAtRest;
        hint.Left = m_chartPlace.Left + (m_chartPlace.Width - m_chartPlace.HintWidth) / 2;
        hint.Top = 2;
    }
    ShowHint(hint);
    m_session.Engine.ToleranceCreat();
    ShowEdits();
}

void Editor::PaintBoxTolerMouseLeave() {
    if (m_appState < 5) return;
    ToleranceHintView hint = m_hint;
    hint.Visible = false;
    ShowHint(hint);
    PaintBoxTolerPaint();
}

// The dot under the pointer puts its subtitle in focus and shows its text beside the pointer.
void Editor::PaintBoxTolerMouseMove(int x, int y) {
    if (m_appState < 5) return;
    const ToleranceHover hover = tle::PaintBoxTolerMouseMove(Timeline().Tolerances, Doc().Subs, x);
    ToleranceHintView hint = m_hint;
    hint.Visible = hover.Sub >= 0;
    if (hint.Visible) {
        Timeline().CursorSub = hover.Sub;
        const tle::ToleranceHint place = PlaceToleranceHint(x, y, m_chartPlace.Left, m_chartPlace.Height,
                                                            m_chartPlace.HintWidth, m_chartPlace.HintHeight);
        hint = {true, hover.Text, place.Left, place.Top};
    }
    ShowHint(hint);
}

void Editor::PaintBoxTolerClick() {
    const std::optional<int64_t> target = tle::PaintBoxTolerClick(
        m_appState >= 5, m_hint.Visible, Timeline().CursorSub, Doc().Subs, Doc().SubCurr);
    if (!target) return;
    VideoGoto(*target);
    PaintBoxTolerPaint();
}

void Editor::ShowHint(ToleranceHintView hint) {
    if (hint == m_hint) return;
    m_hint = std::move(hint);
    m_ports.Ticks.ShowToleranceHint(m_hint);
}

}  // namespace tle
