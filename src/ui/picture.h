#pragma once

#include <QImage>
#include <QLabel>

namespace tle {

// A picture control: one of our resource pictures drawn at the control's size, with a hint, that
// reports clicks and double clicks, and to the controls built of pictures (the progress bar, the
// wave buttons) presses, moves, releases, and the pointer coming and going.
class Picture : public QLabel {
    Q_OBJECT
public:
    Picture(const QString& name, const QString& resource, const QString& hint, QWidget* parent);

    // Draws the picture again at the current size (also done on every resize).
    void Render();
    // Whether the picture is light under POS: no colour component below 100.
    bool IsLightAt(const QPoint& pos) const;

signals:
    void clicked(const QPoint& pos);
    void doubleClicked();
    void pressed(const QPoint& pos);  // any button; the second press of a double click is none
    void moved(const QPoint& pos);
    void released();
    void entered();
    void left();
    // Every press (the second press of a double click too, before doubleClicked), move and release,
    // as the window's background takes them.
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_resource;
    QImage m_image;
    bool m_pressed = false;
};

}  // namespace tle
