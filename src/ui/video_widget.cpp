/*
 * Paints the player's current frame, or black when there is none. A frame notice from the player's
 * thread becomes a queued FrameDue, which asks for a repaint, and paintEvent then renders and
 * draws.
 */
#include "ui/video_widget.h"

#include <QImage>
#include <QMetaObject>
#include <QPainter>
#include <cmath>

#include "media/mpv_video_player.h"

namespace tle {

VideoWidget::VideoWidget(MpvVideoPlayer& player, QWidget* parent) : QWidget(parent), m_player(player) {
    setObjectName(QStringLiteral("VideoPicture"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // libmpv's thread only posts; a burst of frames costs one repaint at a time.
    m_player.SetFrameNotifier([this] {
        if (!m_posted.exchange(true))
            QMetaObject::invokeMethod(this, &VideoWidget::FrameDue, Qt::QueuedConnection);
    });
}

VideoWidget::~VideoWidget() {
    // The notifier captures this, so it is removed before the widget goes away.
    m_player.SetFrameNotifier({});
}

void VideoWidget::FrameDue() {
    // Cleared before the repaint, so a frame announced from here on posts again.
    m_posted = false;
    update();
}

void VideoWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    // Rendered in device pixels: 300 wide at a ratio of 1.5 gives 450.
    const int w = static_cast<int>(std::lround(width() * ratio));
    const int h = static_cast<int>(std::lround(height() * ratio));
    if (m_player.RenderFrame(w, h)) ++m_rendered;
    const VideoFrame frame = m_player.Frame();
    if (frame.Pixels == nullptr || !m_player.IsOpen()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Wraps the player's pixels without copying; they have to stay valid until drawImage returns.
    QImage image(frame.Pixels, frame.Width, frame.Height, static_cast<qsizetype>(frame.Stride),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(0, 0), image);
}

}  // namespace tle
