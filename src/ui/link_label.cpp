/*
 * Turns mouse and hover events of a label and a spin box into signals, then mostly lets the base
 * class handle them as usual.
 */
#include "ui/link_label.h"

#include <QMouseEvent>

namespace tle {

LinkLabel::LinkLabel(const QString& name, const QString& text, QWidget* parent) : QLabel(text, parent) {
    setObjectName(name);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked();
    QLabel::mouseReleaseEvent(event);
}

// The release after the second press still reaches mouseReleaseEvent, so a left double-click emits
// clicked, doubleClicked and clicked again.
void LinkLabel::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
    emit doubleClicked();
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    emit entered();
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    emit left();
    QLabel::leaveEvent(event);
}

void HoverSpinBox::enterEvent(QEnterEvent* event) {
    emit entered();
    QSpinBox::enterEvent(event);
}

void HoverSpinBox::leaveEvent(QEvent* event) {
    emit left();
    QSpinBox::leaveEvent(event);
}

}  // namespace tle
