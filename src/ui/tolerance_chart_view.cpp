/*
 * Shows the chart picture held by the editor and passes the pointer's doings back to it. The
 * widget keeps no state of its own: each paint fetches the editor's current picture and copies
 * only the area asked for.
 */
#include "ui/tolerance_chart_view.h"

#include <QMouseEvent>
#include <QPaintEvent>

#include "app/editor.h"
#include "ui/pixel_view.h"

namespace tle {

ToleranceChartView::ToleranceChartView(Editor& editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    setObjectName(QStringLiteral("PaintBoxToler"));
    // PaintPicture fills the whole area itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without this, moves would arrive only while a button is held down.
    setMouseTracking(true);
}

void ToleranceChartView::paintEvent(QPaintEvent* event) {
    PaintPicture(*this, event->rect(), m_editor.ToleranceChart());
}

void ToleranceChartView::enterEvent(QEnterEvent* /*event*/) {
    m_editor.PaintBoxTolerMouseEnter();
}

void ToleranceChartView::leaveEvent(QEvent* /*event*/) {
    m_editor.PaintBoxTolerMouseLeave();
}

void ToleranceChartView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    m_editor.PaintBoxTolerMouseMove(at.x(), at.y());
}

void ToleranceChartView::mouseReleaseEvent(QMouseEvent* event) {
    // Acts on the release of the left button; other buttons do nothing.
    if (event->button() == Qt::LeftButton) m_editor.PaintBoxTolerClick();
}

}  // namespace tle
