#include "audio/mapped_wave.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <vector>

#include "audio/wav_builder.h"
#include "support/test_paths.h"

namespace tle {
namespace {

using test::MakeWav;
using test::TempDir;
using test::WavOptions;
using test::WriteBytes;

std::vector<int16_t> Samples(const PcmSound& sound) {
    const std::span<const int16_t> data = sound.Data();
    return {data.begin(), data.end()};
}

// The sound buffer's samples are the file's, mapped in place where they lie behind other chunks, and
// read into memory otherwise; both ways give the same sound.
TEST(MappedWave, TheSamplesAreTheFilesWhereverTheyLie) {
    TempDir dir;
    std::vector<int16_t> samples;
    for (int i = 0; i < 5000; ++i)
        samples.push_back(static_cast<int16_t>(i * 7 - 17000));
    for (const bool listChunk : {false, true}) {
        WavOptions options{2, 8000, 16, 1, 18, listChunk};
        WriteBytes(dir.File("a.wav"), MakeWav(options, samples));
        TReadWaveFile wave;
        ASSERT_TRUE(wave.Open(dir.File("a.wav")));
        // The offset is taken from the opened reader because it moves with the chunks ahead of the
        // samples; the 5000 samples make a length of 10000 bytes.
        const PcmSound mapped = MapWaveSamples(dir.File("a.wav"), wave.DataOffset(), wave.FSize(), 2, 8000);
        ASSERT_TRUE(mapped.Mapped) << listChunk;
        EXPECT_EQ(Samples(mapped), samples);
        EXPECT_EQ(mapped.Channels, 2);
        EXPECT_EQ(mapped.SampleRate, 8000);
        const PcmSound read = ReadWaveSamples(wave);
        EXPECT_FALSE(read.Mapped);
        EXPECT_EQ(Samples(read), samples);
    }
}

// The good file holds 100 samples, 200 bytes, so 100 bytes from offset 45 stay inside it and are
// refused for the odd offset alone.
TEST(MappedWave, WhatCannotBeMappedGivesNoSound) {
    TempDir dir;
    WriteBytes(dir.File("a.wav"), MakeWav(WavOptions{}, std::vector<int16_t>(100, 5)));
    struct Case {
        const char* what;
        std::string file;
        uint64_t offset;
        uint64_t bytes;
    };
    for (const Case& c :
         {Case{"a missing file", dir.File("none.wav"), 44, 200},
          Case{"a folder", dir.Path().string(), 0, 200}, Case{"an odd offset", dir.File("a.wav"), 45, 100},
          Case{"no samples", dir.File("a.wav"), 44, 0}}) {
        EXPECT_FALSE(MapWaveSamples(c.file, c.offset, c.bytes, 1, 48000).Mapped) << c.what;
    }
}

// The WAV changes under its mapping while the film is edited: cut short (ffmpeg extracting it again in
// place, a truncate) it reads as silence past its new end instead of ending the program; replaced by
// a rename, the mapping keeps the sound it had.
TEST(MappedWave, AWavThatShrinksOrIsReplacedUnderItsMappingIsStillSafeToRead) {
    TempDir dir;
    const std::string file = dir.File("film.wav");
    const std::vector<int16_t> samples(200'000, 1234);
    WavOptions options{1, 8000, 16, 1, 16, false};
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "cut short");
        WriteBytes(file, MakeWav(options, samples));
        TReadWaveFile wave;
        ASSERT_TRUE(wave.Open(file));
        const PcmSound mapped = MapWaveSamples(file, wave.DataOffset(), wave.FSize(), 1, 8000);
        ASSERT_TRUE(mapped.Mapped);
        const uint64_t faultsBefore = ShrunkMappingFaults();
        if (replace) {
            WriteBytes(file + ".new", MakeWav(options, std::vector<int16_t>(100, -1)));
            std::filesystem::rename(file + ".new", file);
        } else {
            ASSERT_EQ(::truncate(file.c_str(), 20'000), 0);
        }
        const std::span<const int16_t> data = mapped.Data();
        const int64_t sum = std::accumulate(data.begin(), data.end(), int64_t{0});
        if (replace) {
            EXPECT_EQ(sum, 1234LL * 200'000);
            EXPECT_EQ(ShrunkMappingFaults(), faultsBefore);
        } else {
            // What is still in the file reads as it was; the rest is silence.
            EXPECT_EQ(data[100], 1234);
            EXPECT_EQ(data.back(), 0);
            EXPECT_LT(sum, 1234LL * 200'000);
            EXPECT_GT(ShrunkMappingFaults(), faultsBefore);
        }
    }
}

}  // namespace
}  // namespace tle
