/*
 * Checks how WAV bytes are read, both through a file on disk and as a header judged in memory.
 * MakeWav builds the bytes, and some cases then bend a field or cut off the tail. The reader tests
 * write them to a temporary folder and go through Open, the format, the size and Read. The header
 * tests hand them by way of LayoutOf to CheckWaveHeader, which returns an empty string on
 * acceptance or else the message for the refusal.
 */
#include "audio/wave_file.h"

#include <gtest/gtest.h>

#include "audio/creat_ws.h"
#include "audio/wav_builder.h"
#include "support/test_paths.h"

namespace tle {
namespace {

using test::MakeWav;
using test::TempDir;
using test::WavOptions;
using test::WriteBytes;

WaveLayout LayoutOf(const std::string& bytes) {
    return ParseWaveLayout(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(TReadWaveFile, FindsFormatAndSamplesPastOtherChunks) {
    TempDir dir;
    const std::vector<int16_t> samples = {1, -2, 3, -4, 5, -6};
    // The first file's 18-byte format record and LIST chunk push its samples 36 bytes further back
    // than in the second, yet both must read alike.
    for (WavOptions options :
         {WavOptions{2, 44100, 16, 1, 18, true}, WavOptions{2, 44100, 16, 1, 16, false}}) {
        WriteBytes(dir.File("a.wav"), MakeWav(options, samples));
        TReadWaveFile reader;
        ASSERT_TRUE(reader.Open(dir.File("a.wav")));
        EXPECT_EQ(reader.FFormat().wFormatTag, 1);
        EXPECT_EQ(reader.FFormat().nChannels, 2);
        EXPECT_EQ(reader.FFormat().nSamplesPerSec, 44100u);
        EXPECT_EQ(reader.FFormat().nBlockAlign, 4);
        EXPECT_EQ(reader.FFormat().wBitsPerSample, 16);
        // Six 16-bit samples are 12 bytes, so one Read of 12 uses up the data.
        EXPECT_EQ(reader.FSize(), 12u);
        std::vector<int16_t> got(6);
        ASSERT_TRUE(reader.Read(got.data(), 12));
        EXPECT_EQ(got, samples);
        EXPECT_FALSE(reader.Read(got.data(), 2)) << "never reads past the data";
    }
}

TEST(TReadWaveFile, RefusesWhatIsNoWaveAndCutsLyingSizes) {
    TempDir dir;
    EXPECT_FALSE(TReadWaveFile().Open(dir.File("missing.wav")));
    WriteBytes(dir.File("text.wav"), "this is not a sound file at all");
    EXPECT_FALSE(TReadWaveFile().Open(dir.File("text.wav")));

    // A data size far beyond the end of the file is cut to what the file holds.
    WavOptions lying;
    lying.dataSizeField = 1'000'000;
    WriteBytes(dir.File("lying.wav"), MakeWav(lying, {7, 8, 9}));
    TReadWaveFile reader;
    ASSERT_TRUE(reader.Open(dir.File("lying.wav")));
    EXPECT_EQ(reader.FSize(), 6u);

    // A file cut inside the format record: RIFF/WAVE, but a zero format.
    WriteBytes(dir.File("cut.wav"), MakeWav(WavOptions{}, {1}).substr(0, 28));
    // Of the 28 bytes kept, 20 are headers, which leaves 8 of the 16 format bytes. Open still
    // succeeds, so its result alone does not prove a usable format.
    TReadWaveFile cut;
    ASSERT_TRUE(cut.Open(dir.File("cut.wav")));
    EXPECT_EQ(cut.FFormat().wFormatTag, 0);
    EXPECT_EQ(cut.FSize(), 0u);
}

TEST(CheckWaveHeader, RefusesInTheOrderOfItsTests) {
    const std::vector<int16_t> second(48000, 100);
    // Keeps the full second of samples, so that no case is refused merely for having too little
    // data.
    auto with = [&](auto change) {
        WavOptions options;
        change(options);
        return MakeWav(options, second);
    };
    const std::string good = MakeWav(WavOptions{}, second);
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    // At 48000 Hz 10 ms hold 480 samples, so 479 are one short of a block. At 22050 Hz they would
    // hold 220.5. The last case breaks both depth and rate, and its message shows which is tested
    // first.
    const std::vector<Case> cases = {
        {"not RIFF", "RIFX" + good.substr(4), " 文件不对，请重新转换。"},
        {"shorter than its header", good.substr(0, 30), " 文件不对，请重新转换。"},
        {"no data chunk", good.substr(0, 36), " 文件不对，请重新转换。"},
        {"less than one block of data", MakeWav(WavOptions{}, std::vector<int16_t>(479)),
         " 文件不对，请重新转换。"},
        {"fmt of 20 bytes", with([](WavOptions& s) { s.fmtSize = 20; }), " 的格式不支持，请重新转换。"},
        {"no channel", with([](WavOptions& s) { s.channels = 0; }), " 的格式不支持，请重新转换。"},
        {"float samples", with([](WavOptions& s) { s.formatTag = 3; }),
         " 请转换成非压缩式的windows PCM格式。"},
        {"8-bit", with([](WavOptions& s) { s.bits = 8; }), " 请转换成16位的格式。"},
        {"24-bit", with([](WavOptions& s) { s.bits = 24; }), " 请转换成16位的格式。"},
        {"22050 Hz", with([](WavOptions& s) { s.rate = 22050; }), " 的采样率不能被100整除。"},
        {"8-bit at 22050 Hz: bits first", with([](WavOptions& s) { s.bits = 8, s.rate = 22050; }),
         " 请转换成16位的格式。"},
    };
    for (const Case& c : cases) {
        WaveShape shape;
        EXPECT_EQ(CheckWaveHeader(LayoutOf(c.bytes), shape), c.message) << c.name;
    }
}

TEST(CheckWaveHeader, AcceptsPcmWithItsShape) {
    struct Case {
        WavOptions options;
        int samplesPer10ms;
    };
    for (const Case& c : {Case{{2, 44100, 16, 1, 16, false}, 441}, Case{{1, 24000, 16, 1, 18, true}, 240},
                          Case{{6, 48000, 16, 1, 16, true}, 480}}) {
        WaveShape shape;
        const std::string wav =
            MakeWav(c.options, std::vector<int16_t>(size_t(c.options.rate * c.options.channels)));
        EXPECT_EQ(CheckWaveHeader(LayoutOf(wav), shape), "");
        EXPECT_EQ(shape.Channels, c.options.channels);
        EXPECT_EQ(shape.SamplesPer10ms, c.samplesPer10ms);
        const WaveLayout layout = LayoutOf(wav);
        // The plain header is 12 + 8 + 16 + 8 = 44 bytes. The second case adds 2 for its longer
        // record and 34 for LIST, giving 80.
        EXPECT_EQ(layout.dataOffset, 44u + (c.options.fmtSize - 16) + (c.options.listChunk ? 34u : 0u));
    }
}

}  // namespace
}  // namespace tle
