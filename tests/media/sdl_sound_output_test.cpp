#include "media/sdl_sound_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace tle {
namespace {

using namespace std::chrono_literals;

// SECONDS of a 440 Hz tone, as the conditioned WAV would give it.
PcmSound Tone(double seconds, int rate = 44100, int channels = 1) {
    PcmSound s{channels, rate, {}};
    const auto frames = static_cast<size_t>(seconds * rate);
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            s.Samples.push_back(static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * f / rate)));
    return s;
}

class SdlSoundOutputTest : public ::testing::Test {
protected:
    // No sound card here: the silent driver runs the device in real time.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    // How far the position moves in WAIT.
    int64_t Advance(SdlSoundOutput& out, std::chrono::milliseconds wait) {
        const int64_t before = out.PositionMs();
        std::this_thread::sleep_for(wait);
        return out.PositionMs() - before;
    }
};

TEST_F(SdlSoundOutputTest, PlaysAToneAndThePositionFollowsTheFrequency) {
    SdlSoundOutput out;
    ASSERT_TRUE(out.Open(Tone(20)));
    EXPECT_STREQ(out.DriverName(), "dummy");
    EXPECT_EQ(out.PositionMs(), 0);
    EXPECT_EQ(Advance(out, 200ms), 0);  // opened, not started

    out.Start();
    const int64_t normal = Advance(out, 600ms);
    EXPECT_GT(normal, 350);
    EXPECT_LT(normal, 900);

    out.SetFrequency(2 * 44100);
    const int64_t twice = Advance(out, 600ms);
    EXPECT_GT(twice, normal * 3 / 2);

    out.SetPositionMs(10000);
    out.SetFrequency(-44100);
    std::this_thread::sleep_for(300ms);
    EXPECT_LT(out.PositionMs(), 10000);
    EXPECT_GT(out.PositionMs(), 9000);

    out.Stop();
    EXPECT_EQ(Advance(out, 200ms), 0);
    out.Close();
    EXPECT_EQ(out.PositionMs(), 0);
    out.Close();  // twice is harmless
}

TEST_F(SdlSoundOutputTest, StopsAtTheEndAndCanBeOpenedAgain) {
    SdlSoundOutput out;
    ASSERT_TRUE(out.Open(Tone(0.3, 48000, 2)));
    out.SetVolume(-10000);
    out.Start();
    std::this_thread::sleep_for(700ms);
    EXPECT_FALSE(out.Playing());
    EXPECT_EQ(out.PositionMs(), 300);
    // A new sound replaces the old one and starts from its beginning.
    ASSERT_TRUE(out.Open(Tone(5)));
    EXPECT_EQ(out.PositionMs(), 0);
    out.SetVolume(-600);
    out.Start();
    EXPECT_GT(Advance(out, 300ms), 100);
}

TEST_F(SdlSoundOutputTest, RefusesAnEmptySoundAndIgnoresCallsWhenClosed) {
    SdlSoundOutput out;
    EXPECT_FALSE(out.Open(PcmSound{}));
    EXPECT_STREQ(out.DriverName(), "");
    out.Start();
    out.SetFrequency(44100);
    out.SetVolume(0);
    out.SetPositionMs(500);
    EXPECT_EQ(out.PositionMs(), 0);
    EXPECT_FALSE(out.Playing());
}

}  // namespace
}  // namespace tle
