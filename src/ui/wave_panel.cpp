/*
 * Draws the editor's waveform picture and passes pointer events to the editor, keeping no picture
 * or drag state of its own; mouse positions are rounded to whole widget pixels.
 */
#include "ui/wave_panel.h"

#include <QMouseEvent>
#include <QPaintEvent>

#include "app/editor.h"
#include "ui/key_translation.h"
#include "ui/pixel_view.h"

namespace tle {

WavePanel::WavePanel(Editor& editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    setObjectName(QStringLiteral("PaintWav"));
    // Qt skips clearing the background, so paintEvent must cover every exposed pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_Hover);  // enter and leave tell the editor where the pointer is
    setMouseTracking(true);      // hovering moves the focus and sets the cursor
}

void WavePanel::ShowColumns(int fromX, int toX) {
    // toX is included, hence the + 1: columns 10 to 12 make a rectangle 3 wide. update() only
    // queues the repaint.
    update(QRect(fromX, 0, toX - fromX + 1, height()));
}

void WavePanel::paintEvent(QPaintEvent* event) {
    PaintPicture(*this, event->rect(), m_editor.WavePicture());
}

void WavePanel::enterEvent(QEnterEvent* /*event*/) {
    m_editor.PaintWavMouseEnter();
}

void WavePanel::leaveEvent(QEvent* /*event*/) {
    m_editor.PaintWavMouseLeave();
}

void WavePanel::mousePressEvent(QMouseEvent* event) {
    m_editor.PaintWavMouseDown(PointerOf(*event, event->position().toPoint()));
}

void WavePanel::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends a quick second press here instead of to mousePressEvent; it counts as another mouse
    // down.
    m_editor.PaintWavMouseDown(PointerOf(*event, event->position().toPoint()));
}

void WavePanel::mouseMoveEvent(QMouseEvent* event) {
    m_editor.PaintWavMouseMove(PointerOf(*event, event->position().toPoint()));
}

void WavePanel::mouseReleaseEvent(QMouseEvent* event) {
    m_editor.PaintWavMouseUp(PointerOf(*event, event->position().toPoint()));
}

}  // namespace tle
