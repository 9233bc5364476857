/*
 * Pulls samples out of a SoundBuffer by hand and compares them with a known ramp, with no audio
 * device involved. The tests load a small made-up PcmSound, set frequency, position or volume,
 * call Start and then ask Mix for a number of stereo frames at a chosen output rate. Sound time
 * advances by the frames mixed, so samples and positions can be given exactly. Many cases use 1000
 * Hz, where one frame lasts one millisecond and frame numbers equal times.
 */
#include "playback/sound_buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tle {
namespace {

// A mono ramp 0, 100, 200, ... so every read position shows in the output.
PcmSound Ramp(int frames, int rate, int channels = 1) {
    PcmSound s{channels, rate, {}};
    // In stereo the right sample is the left plus 1, so swapped or merged sides show. From frame
    // 328 on f * 100 no longer fits 16 bits (32800 > 32767), so tests with longer ramps compare
    // positions, not samples.
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            s.Samples.push_back(static_cast<int16_t>(f * 100 + (c == 0 ? 0 : 1)));
    return s;
}

std::vector<int16_t> Mix(SoundBuffer& b, int frames, int outputRate) {
    // Prefilled with -1, a value the expected outputs don't contain, so a frame that Mix leaves
    // unwritten fails the comparison instead of passing as silence.
    std::vector<int16_t> out(static_cast<size_t>(2 * frames), int16_t{-1});
    b.Mix(out.data(), frames, outputRate);
    return out;
}

// Stereo frames are interleaved left, right, so the even indexes are the left side.
std::vector<int16_t> Left(const std::vector<int16_t>& stereo) {
    std::vector<int16_t> l;
    for (size_t i = 0; i < stereo.size(); i += 2)
        l.push_back(stereo[i]);
    return l;
}

TEST(SoundBuffer, ReadsAtTheRatioOfFrequencyToOutputRate) {
    struct Case {
        double frequency;
        int startFrame;
        std::vector<int16_t> left;
    };
    // The read position moves by frequency / outputRate per output frame. At 250 Hz into 1000 Hz
    // that is 0.25: from frame 2 it reads 2, 2.25, 2.5 and 2.75, giving 200, 225, 250 and 275.
    const Case cases[] = {
        {1000, 0, {0, 100, 200, 300}},     // own rate: frame by frame
        {500, 0, {0, 50, 100, 150}},       // half speed: halfway values interpolated
        {2000, 0, {0, 200, 400, 600}},     // double speed skips frames
        {250, 2, {200, 225, 250, 275}},    // quarter speed from a later frame
        {-1000, 5, {500, 400, 300, 200}},  // backwards
        {-500, 5, {500, 450, 400, 350}},   // slow backwards
    };
    for (const Case& c : cases) {
        SoundBuffer b;
        b.Load(Ramp(10, 1000));
        b.SetFrequency(c.frequency);
        b.SetPositionMs(c.startFrame);  // 1 frame per ms at 1000 Hz
        b.Start();
        EXPECT_EQ(Left(Mix(b, 4, 1000)), c.left) << "frequency " << c.frequency;
        // The fraction must survive between blocks: four steps of -0.5 from frame 5 leave the
        // position at 3. Rounding it per block would make slow playback drift.
        EXPECT_NEAR(b.PositionFrames(), c.startFrame + 4 * c.frequency / 1000, 1e-9);
    }
}

TEST(SoundBuffer, MonoPlaysOnBothSidesAndStereoKeepsItsSides) {
    SoundBuffer mono;
    mono.Load(Ramp(4, 1000));
    mono.Start();
    EXPECT_EQ(Mix(mono, 2, 1000), (std::vector<int16_t>{0, 0, 100, 100}));
    SoundBuffer stereo;
    stereo.Load(Ramp(4, 1000, 2));
    stereo.Start();
    EXPECT_EQ(Mix(stereo, 2, 1000), (std::vector<int16_t>{0, 1, 100, 101}));
}

TEST(SoundBuffer, StopsAtEitherEndAndFillsTheRestWithSilence) {
    SoundBuffer b;
    b.Load(Ramp(3, 1000));
    b.Start();
    EXPECT_EQ(Left(Mix(b, 5, 1000)), (std::vector<int16_t>{0, 100, 200, 0, 0}));
    EXPECT_FALSE(b.Playing());
    // The end position is the frame count, one past the last frame, so 3 and not 2.
    EXPECT_EQ(b.PositionMs(), 3);
    // Starting again at the end plays nothing and stays put.
    b.Start();
    EXPECT_EQ(Left(Mix(b, 2, 1000)), (std::vector<int16_t>{0, 0}));
    EXPECT_EQ(b.PositionMs(), 3);

    b.SetPositionMs(1);
    b.SetFrequency(-1000);
    // Running into the end stopped the buffer, so a new position and direction need another Start.
    // Backwards from frame 1 it reads 100 and 0, then stops at position 0 instead of going below
    // it.
    b.Start();
    EXPECT_EQ(Left(Mix(b, 4, 1000)), (std::vector<int16_t>{100, 0, 0, 0}));
    EXPECT_FALSE(b.Playing());
    EXPECT_EQ(b.PositionFrames(), 0);
}

TEST(SoundBuffer, StoppedOrAtZeroFrequencyItIsSilentAndHoldsThePosition) {
    SoundBuffer b;
    b.Load(Ramp(10, 1000));
    b.SetPositionMs(4);
    EXPECT_EQ(Left(Mix(b, 3, 1000)), (std::vector<int16_t>{0, 0, 0}));
    b.Start();
    b.SetFrequency(0);
    // Silence here means zeros, not the sample under the position repeated, which would be 400.
    // Unlike reaching an end, a zero frequency leaves the buffer playing.
    EXPECT_EQ(Left(Mix(b, 3, 1000)), (std::vector<int16_t>{0, 0, 0}));
    EXPECT_EQ(b.PositionMs(), 4);
    EXPECT_TRUE(b.Playing());
}

TEST(SoundBuffer, VolumeInHundredthsOfADecibel) {
    struct Case {
        int hundredthsDb;
        float gain;
    };
    // Gain is 10^(hundredths / 2000): -600 gives 10^-0.3 = 0.501187, and the sample 10000 becomes
    // 5012 after rounding. Values above 0 are held at full volume, and -10000 and below count as
    // silence.
    const Case cases[] = {{0, 1.0F},      {-600, 0.501187F}, {-2000, 0.1F},
                          {-10000, 0.0F}, {-20000, 0.0F},    {500, 1.0F}};
    for (const Case& c : cases) {
        SoundBuffer b;
        PcmSound loud{1, 1000, {10000, 10000}};
        b.Load(loud);
        // The volume has to follow Load, because loading puts the gain back to 1.
        b.SetVolume(c.hundredthsDb);
        b.Start();
        EXPECT_NEAR(b.Gain(), c.gain, 1e-5) << c.hundredthsDb;
        EXPECT_EQ(Mix(b, 1, 1000)[0], static_cast<int16_t>(std::lround(10000 * c.gain))) << c.hundredthsDb;
        // A new sound starts at full volume.
        b.Load(loud);
        EXPECT_EQ(b.Gain(), 1.0F);
    }
}

TEST(SoundBuffer, PositionsAreWholeFramesInsideTheSound) {
    SoundBuffer b;
    b.Load(Ramp(48000, 48000));  // one second
    struct Case {
        int64_t setMs;
        double frame;
        int64_t readMs;
    };
    // At 48 kHz a millisecond is 48 frames, so 999 ms is frame 47952. Times outside the sound are
    // clamped, and 5000 ms lands on the end, frame 48000.
    const Case cases[] = {{0, 0, 0}, {250, 12000, 250}, {-40, 0, 0}, {999, 47952, 999}, {5000, 48000, 1000}};
    for (const Case& c : cases) {
        b.SetPositionMs(c.setMs);
        EXPECT_EQ(b.PositionFrames(), c.frame) << c.setMs;
        EXPECT_EQ(b.PositionMs(), c.readMs) << c.setMs;
    }
    // 44.1 kHz: a time between frames goes to the frame that holds it.
    b.Load(Ramp(44100, 44100));
    b.SetPositionMs(1);
    // 1 ms is 44.1 frames and is cut to 44. Frame 44 lies at 0.998 ms, which reads back as 0, so a
    // set time need not come back unchanged.
    EXPECT_EQ(b.PositionFrames(), 44);
    EXPECT_EQ(b.PositionMs(), 0);
}

TEST(SoundBuffer, TheHeardPositionMovesSmoothlyThroughTheLastBlock) {
    struct Case {
        double frequency;
        double seconds;
        int64_t heardMs;
    };
    // A block of 100 output frames at 1000 Hz from 500 ms; the read position is already past it.
    const Case cases[] = {
        {1000, 0, 500},    {1000, 0.04, 540},  {1000, 0.5, 600},  // never beyond what was mixed
        {2000, 0.04, 580}, {-1000, 0.03, 470}, {-1000, 0.5, 400}, {1000, -1, 500},
    };
    // HeardPositionMs takes the seconds since the last Mix and moves from the block's start at the
    // set frequency: 0.04 s at 2000 Hz is 80 ms, so 580. The result stays within the block, and a
    // negative time gives its start.
    for (const Case& c : cases) {
        SoundBuffer b;
        b.Load(Ramp(1000, 1000));
        b.SetFrequency(c.frequency);
        b.SetPositionMs(500);
        b.Start();
        EXPECT_EQ(b.HeardPositionMs(0.01), 500) << "nothing mixed since the start";
        std::vector<int16_t> block(200);
        b.Mix(block.data(), 100, 1000);
        EXPECT_EQ(b.HeardPositionMs(c.seconds), c.heardMs) << c.frequency << " Hz, " << c.seconds << " s";
        b.Stop();
        EXPECT_EQ(b.HeardPositionMs(c.seconds), b.PositionMs()) << "stopped, the position stands";
    }
    // Starting it again while it plays (every playback tick does) changes nothing heard.
    SoundBuffer b;
    b.Load(Ramp(1000, 1000));
    b.Start();
    std::vector<int16_t> block(200);
    b.Mix(block.data(), 100, 1000);
    b.Start();
    // If the second Start forgot the mixed block, this would give the read position, 100, and the
    // heard time would jump forward.
    EXPECT_EQ(b.HeardPositionMs(0.04), 40);
    // A jump is heard at once.
    b.SetPositionMs(800);
    // The jump must drop the old block, or the position would still be worked out from it.
    EXPECT_EQ(b.HeardPositionMs(0.05), 800);
}

TEST(SoundBuffer, AnEmptyOrMalformedSoundNeverPlays) {
    // In turn: nothing at all, no channels, no sample rate, and a valid format without samples.
    // Zero channels or a zero rate must not end up as a divisor.
    const PcmSound sounds[] = {{}, {0, 48000, {1, 2}}, {2, 0, {1, 2}}, {2, 48000, {}}};
    for (const PcmSound& s : sounds) {
        SoundBuffer b;
        b.Load(s);
        b.Start();
        b.SetPositionMs(100);
        EXPECT_FALSE(b.Playing());
        EXPECT_EQ(Mix(b, 2, 48000), (std::vector<int16_t>{0, 0, 0, 0}));
        EXPECT_EQ(b.PositionMs(), 0);
    }
}

}  // namespace
}  // namespace tle
