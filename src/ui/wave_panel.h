#pragma once

#include <QWidget>

namespace tle {

class Editor;

// PaintWav, the wave panel: the editor's waveform picture, and the mouse over it in the panel's
// pixels. The display tick repaints only the columns it changed (ShowColumns).
class WavePanel final : public QWidget {
public:
    WavePanel(Editor& editor, QWidget* parent);

    // Columns FROMX..TOX are painted again.
    void ShowColumns(int fromX, int toX);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Editor& m_editor;
};

}  // namespace tle
