#pragma once

#include <QWidget>

namespace tle {

class Editor;

// VideoWind, the video area: the picture's widget lies in it, and a press on it edits at the play
// cursor (WMPonClick).
class VideoArea final : public QWidget {
public:
    VideoArea(Editor& editor, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // The second press of a double click is no click on the picture.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Editor& m_editor;
};

}  // namespace tle
