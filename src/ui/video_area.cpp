/*
 * Passes a press on the video area to the editor, giving only the button and not the position.
 */
#include "ui/video_area.h"

#include <QMouseEvent>

#include "app/editor.h"
#include "ui/key_translation.h"

namespace tle {

VideoArea::VideoArea(Editor& editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    setObjectName(QStringLiteral("VideoWind"));
}

void VideoArea::mousePressEvent(QMouseEvent* event) {
    m_editor.WMPonClick(PointerButtonOf(event->button()));
}

void VideoArea::mouseDoubleClickEvent(QMouseEvent* event) {
    // QWidget's own handler would call mousePressEvent, making one double click two edits.
    event->ignore();
}

}  // namespace tle
