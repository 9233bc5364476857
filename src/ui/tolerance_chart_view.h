#pragma once

#include <QWidget>

namespace tle {

class Editor;

// PaintBoxToler, the tolerance chart on the toolbar: the editor's chart picture, drawn whole by
// every paint; the pointer over it lights it and names the subtitle under it, a click jumps there.
class ToleranceChartView final : public QWidget {
public:
    ToleranceChartView(Editor& editor, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Editor& m_editor;
};

}  // namespace tle
