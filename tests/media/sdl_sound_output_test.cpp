#include "media/sdl_sound_output.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "audio/mapped_wave.h"
#include "audio/wav_builder.h"
#include "media/media_fixtures.h"
#include "support/test_paths.h"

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
    void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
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

TEST_F(SdlSoundOutputTest, ThePositionMovesSmoothlyNotInBlocks) {
    SdlSoundOutput out;
    ASSERT_TRUE(out.Open(Tone(5)));
    out.Start();
    std::this_thread::sleep_for(100ms);
    // A block of 1024 frames lasts about 21 ms; read every 2 ms the position still moves each time.
    int64_t last = out.PositionMs();
    int moves = 0;
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(2ms);
        const int64_t now = out.PositionMs();
        EXPECT_GE(now, last);
        moves += now > last;
        last = now;
    }
    EXPECT_GT(moves, 25);
}

TEST_F(SdlSoundOutputTest, StopsAtTheEndAndCanBeOpenedAgain) {
    SdlSoundOutput out;
    ASSERT_TRUE(out.Open(Tone(0.3, 48000, 2)));
    out.SetVolume(-10000);
    out.Start();
    // 0.3 s of sound ends by itself, however late the device thread runs under load.
    EXPECT_TRUE(test::WaitFor([&] { return !out.Playing(); }, 20s));
    EXPECT_EQ(out.PositionMs(), 300);
    // A new sound replaces the old one and starts from its beginning.
    ASSERT_TRUE(out.Open(Tone(5)));
    EXPECT_EQ(out.PositionMs(), 0);
    out.SetVolume(-600);
    out.Start();
    EXPECT_GT(Advance(out, 300ms), 100);
}

TEST_F(SdlSoundOutputTest, TheDeviceHearsTheVolumeAndTheFrequency) {
    test::TempDir dir;
    const std::string raw = dir.File("out.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    SdlSoundOutput out;

    // A steady level at -6 dB.
    PcmSound level{1, 48000, std::vector<int16_t>(48000, 10000)};
    ASSERT_TRUE(out.Open(level));
    ASSERT_STREQ(out.DriverName(), "disk");
    out.SetVolume(-600);
    out.Start();
    std::this_thread::sleep_for(200ms);
    out.Close();
    const std::vector<int16_t> quiet = test::PlayedLeft(raw);
    ASSERT_FALSE(quiet.empty());
    for (const int16_t v : quiet)
        ASSERT_EQ(v, 5012);

    // A ramp of one step a frame, read at twice its rate and then backwards, at full volume again
    // as every new sound starts.
    PcmSound ramp{1, 48000, {}};
    for (int f = 1; f <= 30000; ++f)
        ramp.Samples.push_back(static_cast<int16_t>(f));
    ASSERT_TRUE(out.Open(ramp));
    out.SetFrequency(96000);
    out.Start();
    std::this_thread::sleep_for(100ms);
    out.Stop();
    out.SetFrequency(-48000);
    out.Start();
    std::this_thread::sleep_for(100ms);
    out.Close();
    const std::vector<int16_t> played = test::PlayedLeft(raw);
    int forward = 0;
    int backward = 0;
    for (size_t i = 1; i < played.size(); ++i) {
        forward += played[i] - played[i - 1] == 2;
        backward += played[i] - played[i - 1] == -1;
    }
    EXPECT_GT(forward, 1000);
    EXPECT_GT(backward, 1000);
    EXPECT_GT(forward + backward, static_cast<int>(played.size()) - 5);
}

TEST_F(SdlSoundOutputTest, WithoutAWorkingDriverTheSilentOneKeepsTheClock) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlSoundOutput out;
    ASSERT_TRUE(out.Open(Tone(5)));
    EXPECT_STREQ(out.DriverName(), "dummy");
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

// The device plays the WAV mapped from the file; the file is cut short under it (ffmpeg extracting it
// again in place does that first): the device plays on, silence past the cut.
TEST_F(SdlSoundOutputTest, AMappedWavCutShortWhilePlayingPlaysOnAsSilence) {
    test::TempDir dir;
    const std::string wav = dir.File("film.wav");
    const PcmSound tone = Tone(20, 48000, 2);
    test::WavOptions options{2, 48000, 16, 1, 16, false};
    test::WriteBytes(wav, test::MakeWav(options, tone.Samples));
    TReadWaveFile reader;
    ASSERT_TRUE(reader.Open(wav));
    PcmSound mapped = MapWaveSamples(wav, reader.DataOffset(), reader.FSize(), 2, 48000);
    ASSERT_TRUE(mapped.Mapped);
    SdlSoundOutput out;
    ASSERT_TRUE(out.Open(std::move(mapped)));
    out.SetPositionMs(5000);
    out.Start();
    EXPECT_GT(Advance(out, 300ms), 100);
    const uint64_t faults = ShrunkMappingFaults();
    ASSERT_EQ(::truncate(wav.c_str(), 4096), 0);
    EXPECT_GT(Advance(out, 500ms), 250) << "the device plays on";
    EXPECT_GT(ShrunkMappingFaults(), faults) << "the reads past the cut were caught";
    out.Close();
}

}  // namespace
}  // namespace tle
