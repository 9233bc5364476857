// The tolerance chart's events, handed to its presenter with what the editor knows.
#include "app/editor.h"

namespace tle {

double Editor::PlayedShare() const {
    return m_progress.TrackWidth > 0 ? static_cast<double>(m_progress.PlayedWidth) / m_progress.TrackWidth
                                     : 0.0;
}

void Editor::ToleranceChartResized(const ToleranceChartPlace& place) {
    m_chart.Resized(place, m_appState >= 5, PlayedShare());
}

void Editor::PlaceTolerances() {
    m_chart.PlaceTolerances();
}

void Editor::PaintBoxTolerPaint() {
    m_chart.Paint(m_appState >= 5, PlayedShare());
}

// Coming over the chart lights it and measures every timing afresh.
void Editor::PaintBoxTolerMouseEnter() {
    if (!m_chart.MouseEnter(m_appState >= 5)) return;
    m_session.Engine.ToleranceCreat();
    ShowEdits();
}

void Editor::PaintBoxTolerMouseLeave() {
    m_chart.MouseLeave(m_appState >= 5, PlayedShare());
}

void Editor::PaintBoxTolerMouseMove(int x, int y) {
    m_chart.MouseMove(m_appState >= 5, x, y);
}

void Editor::PaintBoxTolerClick() {
    const std::optional<int64_t> target = m_chart.Click(m_appState >= 5);
    if (!target) return;
    VideoGoto(*target);
    PaintBoxTolerPaint();
}

}  // namespace tle
