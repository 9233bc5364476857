#pragma once

#include <QLabel>
#include <QSpinBox>

namespace tle {

// A text label that answers the mouse itself: a left click (LabelNewFile, the recent files), a
// double click (the running captions), the pointer coming and going (the tips).
class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& name, const QString& text, QWidget* parent);

signals:
    void clicked();
    void doubleClicked();
    void entered();
    void left();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// The tips' spin box, telling when the pointer comes and goes.
class HoverSpinBox final : public QSpinBox {
    Q_OBJECT
public:
    explicit HoverSpinBox(QWidget* parent) : QSpinBox(parent) {}

signals:
    void entered();
    void left();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

}  // namespace tle
