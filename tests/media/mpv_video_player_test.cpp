#include "media/mpv_video_player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

#include "media/media_fixtures.h"
#include "support/test_paths.h"

namespace tle {
namespace {

using namespace std::chrono_literals;

struct Rgb {
    int R, G, B;
};

Rgb CentrePixel(const VideoFrame& f) {
    const uint8_t* p =
        f.Pixels + f.Stride * static_cast<size_t>(f.Height / 2) + 4 * static_cast<size_t>(f.Width / 2);
    return {p[2], p[1], p[0]};
}

bool Near(Rgb a, Rgb b) {
    return std::abs(a.R - b.R) < 40 && std::abs(a.G - b.G) < 40 && std::abs(a.B - b.B) < 40;
}

// Seeks and waits, however long the decoder takes under load, until the picture of that moment
// has been rendered at W x H: the colour, which differs from the one before, tells that it has.
Rgb PictureAt(MpvVideoPlayer& player, double seconds, Rgb want, int w = 64, int h = 48) {
    player.Seek(seconds);
    Rgb got{};
    test::WaitFor(
        [&] {
            player.RenderFrame(w, h);
            if (player.Frame().Pixels == nullptr) return false;
            got = CentrePixel(player.Frame());
            return Near(got, want);
        },
        20s);
    return got;
}

TEST(MpvVideoPlayer, OpensAFilmAndReportsWhatItIs) {
    test::TempDir dir;
    const std::string film = dir.File("-a film: $x.mkv");
    ASSERT_TRUE(test::MakeFilm(film, 3));
    MpvVideoPlayer player;
    ASSERT_TRUE(player.Open(film));
    ASSERT_TRUE(test::WaitFor([&] { return player.DurationSeconds() > 0 && player.SourceWidth() > 0; }));
    EXPECT_NEAR(player.DurationSeconds(), 3.0, 0.15);
    EXPECT_EQ(player.SourceWidth(), 64);
    EXPECT_EQ(player.SourceHeight(), 48);
    EXPECT_DOUBLE_EQ(player.FrameRate(), 10.0);
    // Loaded paused on the first frame, and it stays there.
    std::this_thread::sleep_for(300ms);
    player.RenderFrame(64, 48);
    EXPECT_LT(player.PositionSeconds(), 0.1);
    player.Close();
    EXPECT_EQ(player.DurationSeconds(), 0);
    player.Close();  // twice is harmless
}

TEST(MpvVideoPlayer, SeeksToTheFrameThatCoversTheTimeAndRendersIt) {
    test::TempDir dir;
    const std::string film = dir.File("colours.mkv");
    ASSERT_TRUE(test::MakeRedThenBlue(film));
    MpvVideoPlayer player;
    std::atomic<int> notified{0};
    player.SetFrameNotifier([&notified] { ++notified; });
    ASSERT_TRUE(player.Open(film));
    ASSERT_TRUE(test::WaitFor([&] { return player.FrameRate() > 0; }));
    const Rgb red{255, 0, 0};
    const Rgb blue{0, 0, 255};
    struct Case {
        double seconds;
        Rgb colour;
        double position;
    };
    // 0.99 s lies in the last red frame: a plain seek would show the first blue one. Each colour
    // differs from the one before, so a picture left from the last seek never passes.
    const Case cases[] = {
        {1.5, blue, 1.5}, {0.99, red, 0.9}, {1.0, blue, 1.0}, {0.0, red, 0.0}, {1.96, blue, 1.9}};
    for (const Case& c : cases) {
        const Rgb got = PictureAt(player, c.seconds, c.colour);
        EXPECT_TRUE(Near(got, c.colour)) << c.seconds << " s: " << got.R << "," << got.G << "," << got.B;
        EXPECT_NEAR(player.PositionSeconds(), c.position, 0.001) << c.seconds;
    }
    EXPECT_GT(notified.load(), 0);
    // A new size renders the same picture again, scaled.
    ASSERT_TRUE(player.RenderFrame(320, 240));
    EXPECT_EQ(player.Frame().Width, 320);
    EXPECT_EQ(player.Frame().Stride % 64, 0U);
    EXPECT_TRUE(Near(CentrePixel(player.Frame()), blue));
}

TEST(MpvVideoPlayer, PlaysAndPauses) {
    test::TempDir dir;
    const std::string film = dir.File("film.mkv");
    ASSERT_TRUE(test::MakeFilm(film, 30));
    MpvVideoPlayer player;
    ASSERT_TRUE(player.Open(film));
    player.SetMuted(true);
    player.Play();
    EXPECT_TRUE(test::WaitFor(
        [&] {
            player.RenderFrame(64, 48);  // the picture must be taken for playing to go on
            return player.PositionSeconds() > 0.3;
        },
        20s));
    // Paused, the picture holds still for longer than a frame lasts once the request has arrived,
    // however late that is; a player that went on playing would move on within one.
    player.Pause();
    EXPECT_TRUE(test::WaitFor(
        [&] {
            const double before = player.PositionSeconds();
            for (int i = 0; i < 25; ++i) {
                player.RenderFrame(64, 48);
                std::this_thread::sleep_for(10ms);
            }
            return player.PositionSeconds() == before;
        },
        20s));
    EXPECT_LT(player.PositionSeconds(), 25);
}

TEST(MpvVideoPlayer, ASoundFileOpensWithoutAPicture) {
    test::TempDir dir;
    const std::string tone = dir.File("tone.wav");
    ASSERT_TRUE(test::Ffmpeg({"-f", "lavfi", "-i", "sine=duration=2.5", "file:" + tone}));
    MpvVideoPlayer player;
    ASSERT_TRUE(player.Open(tone));
    ASSERT_TRUE(test::WaitFor([&] { return player.DurationSeconds() > 0; }));
    EXPECT_NEAR(player.DurationSeconds(), 2.5, 0.1);
    EXPECT_EQ(player.SourceWidth(), 0);
    EXPECT_EQ(player.FrameRate(), 0);
}

TEST(MpvVideoPlayer, RefusesWhatIsNoMedia) {
    test::TempDir dir;
    test::WriteBytes(dir.File("notes.mkv"), std::string(100000, 'x'));
    MpvVideoPlayer player;
    EXPECT_FALSE(player.Open(dir.File("notes.mkv")));
    EXPECT_FALSE(player.Open(dir.File("missing.mkv")));
    EXPECT_FALSE(player.Open(""));
    EXPECT_FALSE(player.IsOpen());
    EXPECT_FALSE(player.RenderFrame(64, 48));
    player.Seek(1.0);  // harmless with nothing open
    EXPECT_EQ(player.PositionSeconds(), 0);
}

}  // namespace
}  // namespace tle
