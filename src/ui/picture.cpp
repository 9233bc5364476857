/*
 * Draws an SVG or bitmap resource at the label's own size and turns mouse events into signals.
 * Render runs at construction and after each resize and keeps its result in m_image, which is both
 * the source of the shown pixmap and what IsLightAt samples. A click spans two handlers: the press
 * records whether the left button went down, and the release emits clicked only if it did, the
 * same button came up and the pointer is still inside.
 */
#include "ui/picture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace tle {

Picture::Picture(const QString& name, const QString& resource, const QString& hint, QWidget* parent)
    : QLabel(parent), m_resource(resource) {
    setObjectName(name);
    setToolTip(hint);
    setScaledContents(false);
    Render();
}

void Picture::Render() {
    // A QImage of empty size is null and cannot be painted on, so one transparent pixel stands in.
    const QSize size = this->size().isEmpty() ? QSize(1, 1) : this->size();
    m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::transparent);
    if (m_resource.endsWith(QStringLiteral(".svg"))) {
        QSvgRenderer svg(m_resource);
        QPainter painter(&m_image);
        svg.render(&painter);
    } else if (!m_resource.isEmpty()) {
        QPainter painter(&m_image);
        painter.drawImage(m_image.rect(), QImage(m_resource));
    }
    setPixmap(QPixmap::fromImage(m_image));
}

bool Picture::IsLightAt(const QPoint& pos) const {
    if (!m_image.rect().contains(pos)) return false;
    const QColor colour = m_image.pixelColor(pos);
    if (colour.alpha() == 0) return false;  // the window behind shows through: dark
    // All three channels must reach 100: (120, 100, 99) counts as dark.
    return colour.red() >= 100 && colour.green() >= 100 && colour.blue() >= 100;
}

void Picture::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Render();
}

void Picture::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    // The base class's double-click handler calls this method again with the double-click event.
    // The check keeps that from emitting a second mousePressed, while m_pressed is still set, so
    // the second release counts as a click.
    if (event->type() == QEvent::MouseButtonPress) {
        emit mousePressed(event);
        emit pressed(event->position().toPoint());
    }
    QLabel::mousePressEvent(event);
}

void Picture::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event);
    emit moved(event->position().toPoint());
    QLabel::mouseMoveEvent(event);
}

void Picture::enterEvent(QEnterEvent* event) {
    emit entered();
    QLabel::enterEvent(event);
}

void Picture::leaveEvent(QEvent* event) {
    emit left();
    QLabel::leaveEvent(event);
}

void Picture::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the signals go out, so a handler that runs its own event loop finds no press
    // pending.
    m_pressed = false;
    emit mouseReleased(event);
    if (click) emit clicked(event->position().toPoint());
    emit released();
    QLabel::mouseReleaseEvent(event);
}

void Picture::mouseDoubleClickEvent(QMouseEvent* event) {
    emit mousePressed(event);
    emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

}  // namespace tle
