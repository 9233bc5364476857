#include "playback/playback_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "media/media_fixtures.h"
#include "media/mpv_video_player.h"
#include "media/sdl_sound_output.h"
#include "platform/steady_clock.h"
#include "support/null_media.h"
#include "support/test_paths.h"

namespace tle {
namespace {

using namespace std::chrono_literals;

// The editor's playback over real parts: a 48 kHz mono ramp (1, 2, 3, ... one step a frame, 625 ms)
// so that every frame the device plays tells where in the sound it came from.
struct RealPlayback {
    RealPlayback(SoundOutput& sound, VideoPlayer& player, Centis mediaLength)
        : control(playback, place, doc, timeline, media, settings, {sound, player, clock}) {
        place.Media.MediaLength = mediaLength;
        timeline.WavSelect.resize(static_cast<size_t>(mediaLength) + 1000);
        media.FrameTime = 41;
        media.SampleRate = 48000;
        media.SoundLengthMs = 625;
    }
    // Playback ticks every 20 ms for DURATION, as the pointer timer gives them.
    void Run(std::chrono::milliseconds duration) {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) {
            control.PlaybackStep(true);
            std::this_thread::sleep_for(20ms);
        }
    }
    // Ticks until DONE holds, however few of them a loaded machine gives in a while; false when
    // LIMIT passed first.
    bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            control.PlaybackStep(true);
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    SteadyClock clock;
    Document doc;
    Timeline timeline;
    TimingPlace place;
    Playback playback;
    MediaFacts& media = place.Media;
    Settings settings;
    PlaybackControl control;
};

PcmSound Ramp() {
    PcmSound s{1, 48000, {}};
    for (int f = 1; f <= 30000; ++f)
        s.Samples.push_back(static_cast<int16_t>(f));
    return s;
}

// Stretches of the played stream that run forward frame by frame.
struct Stretch {
    int16_t first;
    size_t length;
};
std::vector<Stretch> ForwardRuns(const std::vector<int16_t>& played) {
    std::vector<Stretch> runs;
    for (size_t i = 0; i < played.size(); ++i) {
        if (i == 0 || played[i] != played[i - 1] + 1) runs.push_back({played[i], 0});
        ++runs.back().length;
    }
    return runs;
}

class PlaybackOnTheDevice : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    }
    void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    test::TempDir dir;
    const std::string raw = dir.File("played.raw");
};

TEST_F(PlaybackOnTheDevice, AtNormalSpeedTheDevicePlaysTheWavAsItIsAndTheCursorFollows) {
    SdlSoundOutput sound;
    test::NullVideoPlayer picture;
    ASSERT_TRUE(sound.Open(Ramp()));
    ASSERT_STREQ(sound.DriverName(), "disk");
    RealPlayback p(sound, picture, 62);
    p.Run(400ms);
    // The cursor against what the device had taken at that moment, read together: a test thread
    // held up under load must not count as a cursor left behind.
    p.control.PlaybackStep(true);
    const int64_t cursor = p.place.PlayPos;
    const auto heardMs = static_cast<int64_t>(test::PlayedLeft(raw).size() / 48);
    sound.Close();
    const std::vector<int16_t> played = test::PlayedLeft(raw);
    // One unbroken stretch of the WAV's own samples from its first frame.
    const std::vector<Stretch> runs = ForwardRuns(played);
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].first, 1);
    EXPECT_GT(runs[0].length, 48U * 300);
    // The cursor is where the sound was heard, within a device block or two.
    EXPECT_NEAR(static_cast<double>(cursor), static_cast<double>(heardMs), 60);
}

TEST_F(PlaybackOnTheDevice, BackwardsTheDevicePlaysShortForwardSnippetsRestartingAtTheMovingCursor) {
    SdlSoundOutput sound;
    test::NullVideoPlayer picture;
    ASSERT_TRUE(sound.Open(Ramp()));
    RealPlayback p(sound, picture, 62);
    p.place.PlayPos = 600;
    p.playback.PlayRate = -1;
    sound.SetPositionMs(600);
    EXPECT_TRUE(p.RunUntil([&] { return p.place.PlayPos < 300; }, 20s));
    sound.Close();
    const std::vector<Stretch> runs = ForwardRuns(test::PlayedLeft(raw));
    ASSERT_GE(runs.size(), 4U);
    for (size_t i = 1; i < runs.size(); ++i) {
        // Each snippet starts on a 5 ms boundary (240 frames) earlier than the one before.
        EXPECT_EQ((runs[i].first - 1) % 240, 0) << i;
        const int stepBackMs = (runs[i - 1].first - runs[i].first) / 48;
        EXPECT_GT(stepBackMs, 10) << i;
        EXPECT_LT(stepBackMs, 200) << i;
        // A snippet lasts about two frames of film before the cursor is too far away.
        EXPECT_LT(runs[i - 1].length, 48U * 200) << i;
    }
}

bool IsBlue(const VideoFrame& f) {
    const uint8_t* px =
        f.Pixels + f.Stride * static_cast<size_t>(f.Height / 2) + 4 * static_cast<size_t>(f.Width / 2);
    return px[0] > 200 && px[2] < 60;
}

// One second of red, then one of blue, 25 frames a second (a frame time of 38 ms), all key frames.
bool MakeRedThenBlue25(const std::string& path) {
    return test::Ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=64x48:r=25:d=1", "-f", "lavfi", "-i",
                         "color=c=blue:s=64x48:r=25:d=1", "-filter_complex",
                         "[0:v][1:v]concat=n=2:v=1:a=0[v]", "-map", "[v]", "-c:v", "mpeg4", "-q:v", "1", "-g",
                         "1", "file:" + path});
}

TEST(PlaybackPicture, AJumpShowsTheFrameOfThatMomentAndStoppedThePictureStaysOnIt) {
    test::TempDir dir;
    const std::string film = dir.File("colours.mkv");
    ASSERT_TRUE(MakeRedThenBlue25(film));
    MpvVideoPlayer player;
    ASSERT_TRUE(player.Open(film));
    ASSERT_TRUE(test::WaitFor([&] { return player.FrameRate() > 0; }));
    test::NullSoundOutput sound;
    RealPlayback p(sound, player, 200);
    p.media.FrameTime = 38;
    p.media.SoundLengthMs = 2000;
    p.playback.PlayRate = 0;
    struct Case {
        int64_t to;
        bool blue;
    };
    // 0.99 s lies in the last red frame; past the end the jump lands on the last blue one. Each
    // colour differs from the one before, so the picture of the last jump never passes for this one.
    for (const Case c :
         {Case{1500, true}, Case{990, false}, Case{1000, true}, Case{40, false}, Case{5000, true}}) {
        p.control.VideoGoto(c.to);
        const double frame = std::min(std::floor(static_cast<double>(p.place.PlayPos) / 40.0) * 0.04, 1.96);
        // However long the decoder takes under load, the picture of that moment comes.
        ASSERT_TRUE(test::WaitFor(
            [&] {
                player.RenderFrame(64, 48);
                return player.Frame().Pixels != nullptr && IsBlue(player.Frame()) == c.blue &&
                       std::abs(player.PositionSeconds() - frame) < 0.001;
            },
            20s))
            << c.to << " at " << player.PositionSeconds();
        // Stopped, the following ticks keep the picture on that frame.
        for (int tick = 0; tick < 10; ++tick) {
            p.control.PlaybackStep(true);
            player.RenderFrame(64, 48);
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_NEAR(player.PositionSeconds(), frame, 0.001) << c.to;
        EXPECT_EQ(IsBlue(player.Frame()), c.blue) << c.to;
    }
}

}  // namespace
}  // namespace tle
