/*
 * Checks CreatWs, which analyses a 16-bit WAV, rewrites its samples and stores a .ws and an .ai
 * file. The tests build a wave in memory; AnalysisRun writes it to a folder of its own, calls
 * CreatWs and keeps the dialogs, view and shape for inspection. Some tests check properties such
 * as sizes, loudness or an unchanged header, while others compare hashes of the three files, so
 * that a changed byte shows up. The rest cover refused waves, a failed write and two runs at once.
 */
#include "audio/creat_ws.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <thread>

#include "audio/fake_view.h"
#include "audio/wav_builder.h"
#include "files/media_files.h"
#include "support/fake_dialogs.h"
#include "support/test_paths.h"

namespace tle {
namespace {

using test::Concat;
using test::MakeWav;
using test::ReadBytes;
using test::Silence;
using test::Tone;
using test::WavOptions;
using test::WriteBytes;

// Holds one wave with its results. A second Creat on the same object would find the companion
// files of a successful first one and skip the analysis, so a new object is needed for each
// analysis.
struct AnalysisRun {
    test::TempDir dir;
    AnalysisFiles files{dir.File("film.wav"), dir.File("film.ws"), dir.File("film.ai")};
    test::FakeDialogs dialogs;
    test::FakeView view;
    WaveShape shape;

    bool Creat(const std::string& wav, const AnalysisSettings& settings = {}) {
        WriteBytes(files.WavFileName, wav);
        return CreatWs(files, settings, dialogs, view, shape);
    }
    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }
};

uint64_t Fnv1a(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    // The unsigned char keeps bytes from 128 up from being sign-extended before the XOR, and the
    // product wraps modulo 2^64. The expected hashes below hold only for these two numbers.
    for (unsigned char c : bytes)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

TEST(CreatWs, RefusedWaveLeavesEverythingAsItWas) {
    const std::vector<int16_t> sound = Tone(22050, 1, 3, 5000);
    struct Case {
        std::string wav;
        const char* message;
    };
    // 22050 / 100 = 220.5, so a 10 ms block would not hold a whole number of frames.
    WavOptions rate22050;
    rate22050.rate = 22050;
    WavOptions eightBit;
    eightBit.bits = 8;
    for (const Case& c : {Case{"RIFX" + MakeWav(WavOptions{}, sound).substr(4), " 文件不对，请重新转换。"},
                          Case{MakeWav(rate22050, sound), " 的采样率不能被100整除。"},
                          Case{MakeWav(eightBit, sound), " 请转换成16位的格式。"}}) {
        AnalysisRun run;
        EXPECT_FALSE(run.Creat(c.wav));
        ASSERT_EQ(run.dialogs.errors.size(), 1u);
        EXPECT_EQ(run.dialogs.errors[0], "　　" + run.files.WavFileName + c.message);
        EXPECT_EQ(ReadBytes(run.files.WavFileName), c.wav);
        EXPECT_FALSE(run.Exists(run.files.WsFileName));
        EXPECT_FALSE(run.Exists(run.files.AiFileName));
    }
}

TEST(CreatWs, DoesNothingWhenBothCompanionFilesExist) {
    AnalysisRun run;
    const std::string wav = MakeWav(WavOptions{}, Tone(48000, 1, 3, 30000));
    WriteBytes(run.files.WsFileName, "ws");
    WriteBytes(run.files.AiFileName, "ai");
    EXPECT_TRUE(run.Creat(wav));
    EXPECT_EQ(ReadBytes(run.files.WavFileName), wav);
    EXPECT_EQ(ReadBytes(run.files.WsFileName), "ws");
    EXPECT_EQ(ReadBytes(run.files.AiFileName), "ai");
    // The shape is filled in although the analysis is skipped: 48000 / 100 = 480.
    EXPECT_EQ(run.shape.SamplesPer10ms, 480);
}

TEST(CreatWs, ConditionsTheWaveInPlaceAndWritesBothFiles) {
    AnalysisRun run;
    WavOptions options{2, 44100, 16, 1, 16, true};
    // 1 s of silence, 6 s of a quiet steady tone, 3 s of silence: blocks of 441 frames.
    const std::vector<int16_t> sound =
        Concat(Concat(Silence(44100, 2, 1), Tone(44100, 2, 6, 3000)), Silence(44100, 2, 3));
    const std::string before = MakeWav(options, sound);
    ASSERT_TRUE(run.Creat(before));
    EXPECT_TRUE(run.dialogs.errors.empty());
    EXPECT_EQ(run.shape.Channels, 2);
    EXPECT_EQ(run.shape.SamplesPer10ms, 441);

    // 10 s at 100 blocks a second; both companion files hold two bytes per block.
    const size_t N = 1000;
    const std::string ws = ReadBytes(run.files.WsFileName);
    ASSERT_EQ(ws.size(), 2 * N);
    EXPECT_EQ(ReadBytes(run.files.AiFileName).size(), 2 * N);
    // Blocks 50 and 51 lie in the opening second of silence. The explicit length 4 is needed
    // because the literal would otherwise end at its first zero byte.
    EXPECT_EQ(ws.substr(2 * 50, 4), std::string("\0\xff\0\xff", 4)) << "silence is drawn as (0, -1)";

    const std::string after = ReadBytes(run.files.WavFileName);
    ASSERT_EQ(after.size(), before.size());
    const size_t data = 78;  // 44-byte header, 34-byte LIST chunk
    EXPECT_EQ(after.substr(0, data), before.substr(0, data)) << "header and LIST chunk unchanged";
    const auto* samples = reinterpret_cast<const int16_t*>(after.data() + data);
    int loudest = 0;
    // A block is 441 frames * 2 channels = 882 samples, so this covers the second from 4 s to 5 s,
    // well inside the tone that runs from 1 s to 7 s.
    for (size_t w = 400 * 882; w < 500 * 882; ++w)
        loudest = std::max(loudest, std::abs(int(samples[w])));
    EXPECT_NEAR(loudest, 32770, 400) << "a steady passage is raised to full scale";
    // Rules out -32768, the one 16-bit value whose negation does not fit in 16 bits.
    for (size_t w = 0; w < sound.size(); ++w)
        ASSERT_GE(samples[w], -32767);

    EXPECT_EQ(run.view.caption, HomeCaption);
    EXPECT_EQ(run.view.progress.back(), 100);
    EXPECT_NE(std::find(run.view.tips.begin(), run.view.tips.end(), "预防爆音……"), run.view.tips.end());
}

TEST(CreatWs, SameSoundGivesTheSameFilesWhateverTheHeader) {
    const std::vector<int16_t> mono =
        Concat(Concat(Silence(16000, 1, 1), Tone(16000, 1, 2, 9000, 300)), Silence(16000, 1, 2));
    std::vector<int16_t> stereo;
    // Both channels get the same sample, so the stereo analysis must match the mono one byte for
    // byte.
    for (int16_t s : mono)
        stereo.insert(stereo.end(), {s, s});

    AnalysisRun plain;
    ASSERT_TRUE(plain.Creat(MakeWav(WavOptions{1, 16000}, mono)));
    const std::string ws = ReadBytes(plain.files.WsFileName);
    const std::string ai = ReadBytes(plain.files.AiFileName);
    const std::string samples = ReadBytes(plain.files.WavFileName).substr(44);

    struct Case {
        const char* name;
        WavOptions options;
        const std::vector<int16_t>& sound;
    };
    for (const Case& c : {Case{"18-byte fmt", {1, 16000, 16, 1, 18, false}, mono},
                          Case{"LIST chunk", {1, 16000, 16, 1, 16, true}, mono},
                          Case{"two equal channels", {2, 16000, 16, 1, 18, true}, stereo}}) {
        AnalysisRun run;
        ASSERT_TRUE(run.Creat(MakeWav(c.options, c.sound))) << c.name;
        EXPECT_EQ(ReadBytes(run.files.WsFileName), ws) << c.name;
        EXPECT_EQ(ReadBytes(run.files.AiFileName), ai) << c.name;
        // The stereo wave holds twice as many samples, so the mono ones alone are compared.
        // Measuring back from the end makes the length of the header irrelevant.
        if (c.options.channels == 1) {
            const std::string wav = ReadBytes(run.files.WavFileName);
            EXPECT_EQ(wav.substr(wav.size() - samples.size()), samples) << c.name;
        }
    }
}

// Spoken-like bursts with a clipped one, 8 s of 16 kHz stereo. The expected bytes were checked
// against a separate step-by-step reading of the analysis; any change to them is a change of format.
std::vector<int16_t> Fixture() {
    std::vector<int16_t> s;
    for (int part = 0; part < 8; ++part) {
        // Part p lasts 1 + 0.02p seconds. Part 5, the clipped one, has 0.65 s of tone and 0.45 s
        // of silence, 1.10 s in all.
        const double seconds = 0.4 + 0.05 * part;
        s = Concat(s, Tone(16000, 2, seconds, part == 5 ? 32767 : 1500.0 * (part + 1), 180.0 + 40 * part));
        s = Concat(s, Silence(16000, 2, 1.0 - seconds + 0.02 * part));
    }
    return s;
}

TEST(CreatWs, BytesStayExactlyAsAnalysed) {
    struct Case {
        AnalysisSettings settings;
        uint64_t ws, ai, wav;
    };
    const std::string wav = MakeWav(WavOptions{2, 16000}, Fixture());
    const Case cases[] = {
        {{2, 2, true, true, 3}, 10006160558405424772ull, 4701259600578127914ull, 11107946836493226008ull},
        {{0, 0, false, false, 3}, 12930876701651718914ull, 6165398342176968824ull, 6392625025395105804ull},
        {{4, 4, true, false, 3}, 13707998386936120757ull, 16768795513156375298ull, 4802217762873459496ull},
        {{1, 3, false, true, 3}, 6862311619553004603ull, 4064315984835425972ull, 8728941650031858808ull},
    };
    for (const Case& c : cases) {
        AnalysisRun run;
        ASSERT_TRUE(run.Creat(wav, c.settings));
        const std::string where = "vol " + std::to_string(c.settings.TrackBarVol) + " rhythm " +
                                  std::to_string(c.settings.TraBarRhythm);
        EXPECT_EQ(Fnv1a(ReadBytes(run.files.WsFileName)), c.ws) << where;
        EXPECT_EQ(Fnv1a(ReadBytes(run.files.AiFileName)), c.ai) << where;
        EXPECT_EQ(Fnv1a(ReadBytes(run.files.WavFileName)), c.wav) << where;
    }
}

// 24 s of 96 kHz stereo (9 MB): the WAV is rewritten in pieces of 2184 blocks, and loud samples
// on frames the measuring skips dip the gain from block 2079 on, across the first piece's end.
// Hiss, a burst every 3 s and single loud samples, all from integer formulas; the expected bytes
// come from a reading of the analysis that holds the whole file in memory at once.
std::string RewriteFixture() {
    // A block is 960 frames. The 37 extra frames leave a tail shorter than a block at the end of
    // the wave.
    const int rate = 96000, channels = 2, perBlock = rate / 100;
    const int64_t frames = 2400LL * perBlock + 37;
    auto loud = [](int64_t block, int64_t frame, int c) -> std::optional<int16_t> {
        // With pieces of 2184 blocks the first one ends with block 2183, so these peaks lie on
        // both sides of the seam.
        for (int64_t b : {2150, 2183, 2185, 2190, 2260}) {
            if (block == b && frame == 3 && c == 0) return int16_t(32767);
        }
        if (block == 2186 && frame == 5 && c == 1) return int16_t(-32768);
        if (block == 30 && frame == 1 && c == 0) return int16_t(32000);
        return std::nullopt;
    };
    std::vector<int16_t> s;
    s.reserve(size_t(frames * channels));
    for (int64_t f = 0; f < frames; ++f) {
        const int64_t block = f / perBlock;
        // Bursts fill blocks 50 to 129, 350 to 429 and so on up to 2150 to 2229; the peak in block
        // 2260 therefore stands in hiss.
        const bool burst = block >= 50 && (block - 50) % 300 < 80;
        for (int c = 0; c < channels; ++c) {
            if (const auto v = loud(block, f % perBlock, c)) {
                s.push_back(*v);
            } else if (burst) {
                // A triangle 64 frames long: 32 * 560 - 8960 = 8960 at its start and -8960 at
                // frame 32. The second channel gets half of it.
                const int tri = std::abs(int(f % 64) - 32) * 560 - 8960;
                s.push_back(int16_t(c == 0 ? tri : tri >> 1));
            } else {
                // Unsigned arithmetic wraps by definition, so the noise does not depend on the
                // platform. The top 7 bits give 0 to 127, which becomes -64 to 63.
                const uint32_t x = uint32_t(f) * 2654435761u + uint32_t(c) * 40503u;
                s.push_back(int16_t(int(x >> 25) - 64));
            }
        }
    }
    return MakeWav(WavOptions{channels, rate}, s);
}

TEST(CreatWs, RewriteInPiecesGivesTheBytesOfAWholeFileRewrite) {
    const std::string wav = RewriteFixture();
    // Tells a changed fixture from a changed analysis before the hashes below are compared.
    ASSERT_EQ(Fnv1a(wav), 2958244857273907387ull) << "the fixture itself";
    struct Case {
        AnalysisSettings settings;
        uint64_t ws, ai, wav;
    };
    const Case cases[] = {
        {{4, 4, false, false, 3}, 16647798854184055924ull, 13252603426710521475ull, 7133968829371165346ull},
        {{2, 2, true, true, 3}, 2326639756749940679ull, 5195074093831604038ull, 17282335438422021600ull},
    };
    for (const Case& c : cases) {
        AnalysisRun run;
        ASSERT_TRUE(run.Creat(wav, c.settings));
        const std::string where = "vol " + std::to_string(c.settings.TrackBarVol);
        EXPECT_EQ(Fnv1a(ReadBytes(run.files.WsFileName)), c.ws) << where;
        EXPECT_EQ(Fnv1a(ReadBytes(run.files.AiFileName)), c.ai) << where;
        EXPECT_EQ(Fnv1a(ReadBytes(run.files.WavFileName)), c.wav) << where;
    }
}

TEST(CreatWs, FailedWriteLeavesTheWaveAndNoCompanionFile) {
    AnalysisRun run;
    // A regular file where the summary's folder should be makes the write fail.
    WriteBytes(run.dir.File("file"), "not a folder");
    run.files.WsFileName = run.dir.File("file/film.ws");
    const std::string wav = MakeWav(WavOptions{}, Tone(48000, 1, 3, 3000));
    EXPECT_FALSE(run.Creat(wav));
    ASSERT_EQ(run.dialogs.errors.size(), 1u);
    EXPECT_EQ(run.dialogs.errors[0],
              "　　" + run.files.WavFileName + " 无法写入，请检查文件夹是否可写、磁盘空间是否足够。");
    // The original wave must survive: a conditioned wave without companion files would be
    // analysed, and so conditioned, a second time on the next run.
    EXPECT_EQ(ReadBytes(run.files.WavFileName), wav);
    EXPECT_FALSE(run.Exists(run.files.WsFileName));
    EXPECT_FALSE(run.Exists(run.files.AiFileName));
    EXPECT_FALSE(run.Exists(run.files.WavFileName + ".part"));
}

// Two analyses of one film at once (two editors, or the editor and the command line): each stages
// its own companion files, so both end whole and nothing is left beside them.
TEST(CreatWs, TwoAnalysesOfOneFilmAtOnceLeaveWholeFiles) {
    // How the threads interleave varies from run to run; six rounds, each in a new folder, give a
    // clash more chances to show.
    for (int round = 0; round < 6; ++round) {
        AnalysisRun run;
        WriteBytes(run.files.WavFileName, MakeWav(WavOptions{}, Tone(48000, 1, 8, 3000)));
        // Each thread writes its own element, and both are read after the joins, so no lock is
        // needed.
        bool ok[2] = {false, false};
        const auto analyse = [&](int k) {
            // Dialogs, view and shape belong to one thread; the two runs share the file names and
            // the files behind them.
            test::FakeDialogs dialogs;
            test::FakeView view;
            WaveShape shape;
            ok[k] = CreatWs(run.files, {}, dialogs, view, shape);
        };
        std::thread a(analyse, 0);
        std::thread b(analyse, 1);
        a.join();
        b.join();
        EXPECT_TRUE(ok[0] && ok[1]) << round;
        // 8 s * 100 blocks * 2 bytes = 1600.
        EXPECT_EQ(ReadBytes(run.files.WsFileName).size(), 1600u) << round;
        EXPECT_EQ(ReadBytes(run.files.AiFileName).size(), 1600u) << round;
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(run.dir.Path()))
            names.insert(entry.path().filename().string());
        // Comparing the exact set of names catches a leftover staging file whatever it is called.
        EXPECT_EQ(names, (std::set<std::string>{"film.ai", "film.wav", "film.ws"})) << round;
    }
}

}  // namespace
}  // namespace tle
