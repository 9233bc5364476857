#include "ui/video_widget.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <cmath>
#include <functional>

#include "media/media_fixtures.h"
#include "media/mpv_video_player.h"
#include "ui/ui_fixture.h"

namespace tle::test {
namespace {

// Runs the event loop until DONE or LIMITMS have passed.
bool RunUntil(const std::function<bool()>& done, int limitMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

// The picture the area shows once the frame of SECONDS has been announced and painted, told by
// its colour WANT (each differs from the one before), however long the decoder takes under load;
// the test never asks for a repaint itself until it takes the picture.
QImage AreaAt(QWidget& area, const VideoWidget& video, MpvVideoPlayer& player, double seconds, QColor want) {
    const int before = video.RenderedFrames();
    player.Seek(seconds);
    QImage shot;
    const bool painted = RunUntil(
        [&] {
            if (video.RenderedFrames() == before) return false;
            shot = area.grab().toImage();
            return Near(shot.pixelColor(shot.width() / 2, shot.height() / 2), want);
        },
        20000);
    EXPECT_TRUE(painted) << "the picture of " << seconds << " s was never painted";
    return shot;
}

TEST(VideoWidget, ShowsEachNewPictureInTheVideoAreaKeepingItsShape) {
    App();
    TempDir dir;
    const std::string film = dir.File("colours.mkv");
    ASSERT_TRUE(MakeRedThenBlue(film));
    MpvVideoPlayer player;
    QWidget area;
    area.resize(320, 120);  // wider than the picture's 4:3
    auto* video = new VideoWidget(player, &area);
    video->resize(area.size());
    area.show();
    ASSERT_TRUE(player.Open(film));
    ASSERT_TRUE(RunUntil([&] { return video->RenderedFrames() > 0; })) << "no frame was announced";

    for (const auto& [seconds, colour] :
         {std::pair{1.5, QColor(Qt::blue)}, std::pair{0.5, QColor(Qt::red)}}) {
        const QImage shot = AreaAt(area, *video, player, seconds, colour);
        const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
        EXPECT_TRUE(Near(centre, colour)) << seconds << " s: " << centre.name().toStdString();
        // 4:3 in 320 x 120: the picture is 160 wide, with black bars at both sides.
        EXPECT_EQ(shot.pixelColor(20, 60), QColor(Qt::black)) << seconds;
        EXPECT_EQ(shot.pixelColor(300, 60), QColor(Qt::black)) << seconds;
        EXPECT_TRUE(Near(shot.pixelColor(100, 60), colour)) << seconds;
    }
    // Clicks reach the video area itself.
    EXPECT_EQ(area.childAt(160, 60), nullptr);

    // A resize draws the same picture again at the new size.
    const int before = video->RenderedFrames();
    video->resize(160, 120);
    ASSERT_TRUE(RunUntil([&] { return video->RenderedFrames() > before; }));
    const QImage resized = area.grab().toImage();
    EXPECT_TRUE(Near(resized.pixelColor(10, 60), Qt::red));

    // Once the widget is gone, frames libmpv still announces reach nobody.
    delete video;
    player.Seek(1.5);
    RunUntil([] { return false; }, 300);
    player.Close();
}

}  // namespace
}  // namespace tle::test
