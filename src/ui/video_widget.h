#pragma once

#include <QWidget>

#include <atomic>

namespace tle {

class MpvVideoPlayer;

// The picture of the open media, a child of the video area that the window's layout places. libmpv announces
// frames on its own thread; the announcement is turned into a repaint here, and the frame is drawn on the
// window's thread at the widget's size. Clicks go through to the video area beneath.
class VideoWidget final : public QWidget {
    Q_OBJECT
public:
    VideoWidget(MpvVideoPlayer& player, QWidget* parent);
    ~VideoWidget() override;
    VideoWidget(const VideoWidget&) = delete;
    VideoWidget& operator=(const VideoWidget&) = delete;

    // How many pictures libmpv has drawn for this widget.
    int RenderedFrames() const { return m_rendered; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FrameDue();

    MpvVideoPlayer& m_player;
    std::atomic<bool> m_posted{false};
    int m_rendered = 0;
};

}  // namespace tle
