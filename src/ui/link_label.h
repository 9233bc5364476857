#pragma once

#include <QLabel>

namespace tle {

// A text label that answers the mouse itself: a left click (LabelNewFile, the recent files) and a
// double click (the running captions).
class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& name, const QString& text, QWidget* parent);

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace tle
