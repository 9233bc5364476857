// The measuring, gain, summary and magnet steps on hand-made levels and samples.
#include "audio/sound_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "audio/fake_view.h"

namespace tle {
namespace {

// Peaks (left, right) of N blocks of sound at PEAK followed by the spare capacity.
BlockList<int32_t> SteadyPeaks(size_t N, int32_t peak) {
    BlockList<int32_t> p(2 * CapacityFor(N), 0);
    // Stops before block N - 1, which stays 0 just as MeasureBlocks leaves it.
    for (size_t i = 0; i + 1 < N; ++i)
        p[2 * i] = p[2 * i + 1] = peak;
    return p;
}

// The gain lifts a peak to 32770: a steady 8000 gives about 4.1 at any volume setting. Silence
// would ask for an endless gain, so the peak counts as at least 2048 >> vol, which bounds the gain
// to about 16 at volume 0 and 256 at volume 4.
TEST(VolumeDynamics, EvensASteadyPassageAndBoundsSilence) {
    const size_t N = 6000;  // one minute
    for (int vol = 0; vol <= 4; ++vol) {
        AnalysisSettings s;
        s.TrackBarVol = vol;
        const BlockList<float> loud = VolumeDynamics(SteadyPeaks(N, 8000), N, s);
        ASSERT_EQ(loud.size(), CapacityFor(N));
        // Looked up in the middle of the minute, far from the fades at both ends.
        EXPECT_NEAR(loud[N / 2], 32770.0 / 8000, 1e-6) << "vol " << vol;
        // The gain fades in over the first groups and out after the sound.
        EXPECT_LT(loud[0], loud[N / 2] / 30);
        EXPECT_LT(loud[N + 200], loud[N / 2] / 10);

        const float floorGain = 32770.0f / float(2048 >> vol);
        const BlockList<float> silent = VolumeDynamics(SteadyPeaks(N, 0), N, s);
        for (size_t i = 0; i < silent.size(); ++i)
            ASSERT_LE(silent[i], floorGain) << "vol " << vol << " block " << i;
        EXPECT_FLOAT_EQ(silent[N / 2], floorGain);
    }
}

// The clip test and the gain over a whole sound in memory, block by block as the analysis runs them
// over the chunks it reads.
void PreventClipping(const std::vector<int16_t>& samples, WaveShape shape, BlockList<float>& gain) {
    const ConditionSpan span = ConditionSpanOf(samples.size() * 2, shape);
    // L is itself the last block to be treated, hence the inclusive end; blocks after it are left
    // alone.
    for (int64_t l = 0; l <= span.L; ++l)
        PreventClippingInBlock(samples.data() + l * span.perBlock, l, span, gain);
}

void ApplyGain(std::vector<int16_t>& samples, WaveShape shape, const BlockList<float>& gain) {
    const ConditionSpan span = ConditionSpanOf(samples.size() * 2, shape);
    for (int64_t l = 0; l <= span.L; ++l)
        ApplyGainToBlock(samples.data() + l * span.perBlock, l, span, gain[size_t(l)]);
}

TEST(PreventClipping, LowersTheGainInAVAroundTheLoudBlock) {
    // Mono at 10 kHz: blocks of 100 samples. Block 100 holds one sample that the gain of 2 would
    // take to 40000: q = 400, e = 18.
    const WaveShape shape{1, 100};
    std::vector<int16_t> samples(100 * 300, 1000);
    samples[100 * 100 + 50] = 20000;
    BlockList<float> gain(CapacityFor(300), 2.0f);
    PreventClipping(samples, shape, gain);

    BlockList<float> expected(gain.size(), 2.0f);
    int k = 100;
    // The factor falls from 100 % at block 82 to 82 % at block 100 and leaves k at 81. Block 82
    // thus keeps its gain, and 83 is the first to drop.
    for (size_t j = 82; j <= 100; ++j)
        expected[j] = float(double(expected[j]) * k-- / 100.0);
    // Block 100 is lowered a second time, by 81 %, to 2 * 0.82 * 0.81 = 1.3284, which takes the
    // sample of 20000 to 26568. The factor is 99 % at block 118 and 100 % from 119 on, so the rest
    // of the way to 136 changes nothing.
    for (size_t j = 100; j <= 136; ++j) {
        expected[j] = float(double(expected[j]) * k / 100.0);
        k = std::min(k + 1, 100);
    }
    // Compared exactly, so the expected values are rounded to float after each multiplication, in
    // the same order.
    EXPECT_EQ(gain, expected);
    EXPECT_EQ(*std::min_element(gain.begin(), gain.end()), gain[100]);
    EXPECT_FLOAT_EQ(gain[81], 2.0f);
    EXPECT_LT(gain[118], 2.0f);
    EXPECT_FLOAT_EQ(gain[119], 2.0f);
}

TEST(ApplyGain, ScalesBlocksUpToLAndLimitsTheSamples) {
    const WaveShape shape{2, 100};  // 200 words a block
    const size_t blocks = 50;
    std::vector<int16_t> samples(200 * blocks);
    for (size_t w = 0; w < samples.size(); ++w)
        samples[w] = int16_t(w % 2 ? -20000 : 301);
    const std::vector<int16_t> before = samples;
    BlockList<float> gain(CapacityFor(blocks), 2.5f);
    ApplyGain(samples, shape, gain);

    // The 10000 words give 9992 / 100 = 99, halved to 49, less 10: blocks 0 to 39 are scaled and
    // 40 to 49 keep their samples.
    const size_t L = (samples.size() - 8) / 100 / 2 - 10;  // 39
    for (size_t w = 0; w < samples.size(); ++w) {
        if (w / 200 > L) {
            ASSERT_EQ(samples[w], before[w]) << "the last blocks stay as they were, word " << w;
        } else {
            // 301 * 2.5 = 752.5 is cut to 752, not rounded, and -50000 stops at -32767, so the
            // limits are symmetric and -32768 does not occur.
            ASSERT_EQ(samples[w], w % 2 ? -32767 : 752) << "word " << w;
        }
    }
}

// The plain loops and every vector width this processor has.
std::vector<VectorWidth> WidthsHere() {
    std::vector<VectorWidth> widths = {VectorWidth::None};
    // The widths are ordered, so a processor with the widest vectors is tested with the narrower
    // ones as well.
    if (WidestVectors() >= VectorWidth::Avx2) widths.push_back(VectorWidth::Avx2);
    if (WidestVectors() >= VectorWidth::Avx512) widths.push_back(VectorWidth::Avx512);
    return widths;
}

TEST(ApplyGain, EverySampleAsClampedAndTruncatedWhateverTheBlockLength) {
    // The whole range of samples, in blocks whose lengths leave every remainder of a vector step.
    std::vector<int16_t> all;
    for (int v = -32768; v <= 32767; ++v)
        all.push_back(int16_t(v));
    for (const VectorWidth width : WidthsHere()) {
        // From muting, through gains close to 1 where truncation shows, to 1e30, whose products
        // fit no integer and must be limited before they are converted.
        for (const float gain : {0.0f, 0.37f, 1.0f, 1.0001f, 2.5f, 32770.0f / 3.0f, 1e30f}) {
            // 7, 8, 9 and 15, 16, 17 lie around whole steps of 8 and 16 samples; 240 divides
            // evenly by both and 961 leaves one sample over.
            for (const int64_t perBlock : {1, 7, 8, 9, 15, 16, 17, 240, 961}) {
                const ConditionSpan span{0, perBlock, int64_t(all.size())};
                // The odd stride starts the blocks at different places in the range, from -32768
                // upwards.
                for (size_t first = 0; first + size_t(perBlock) <= all.size(); first += 4099) {
                    std::vector<int16_t> block(all.begin() + int64_t(first),
                                               all.begin() + int64_t(first) + perBlock);
                    // Works in place on a copy, so that all still holds the input for the expected
                    // value.
                    ApplyGainToBlock(block.data(), 0, span, gain, width);
                    for (int64_t w = 0; w < perBlock; ++w) {
                        // Limit first, then cut toward zero. At gain 1 the sample -32768 therefore
                        // becomes -32767 and the others stay as they are.
                        const double v = std::clamp(all[first + size_t(w)] * double(gain), -32767.0, 32767.0);
                        ASSERT_EQ(block[size_t(w)], int16_t(int(v)))
                            << "width " << int(width) << " gain " << gain << " sample "
                            << all[first + size_t(w)] << " block of " << perBlock;
                    }
                }
            }
        }
    }
}

TEST(MeasureBlocks, EveryEighthFrameGivesThePeaksForAnyShapeAndVectorWidth) {
    struct Case {
        WaveShape shape;
        const char* what;
    };
    // Rates whose blocks fill whole vector steps (24 kHz) and leave a remainder (44.1 kHz, 800 Hz),
    // one channel, two and more.
    for (const Case& c :
         {Case{{1, 240}, "mono 24 kHz"}, Case{{1, 441}, "mono 44.1 kHz"}, Case{{1, 8}, "mono 800 Hz"},
          Case{{2, 480}, "stereo 48 kHz"}, Case{{2, 441}, "stereo 44.1 kHz"}, Case{{2, 1}, "stereo 100 Hz"},
          Case{{3, 160}, "three channels 16 kHz"}}) {
        const size_t N = 60;
        const size_t words = N * size_t(c.shape.SamplesPer10ms) * size_t(c.shape.Channels);
        std::vector<int16_t> samples(words);
        // A fixed seed gives the same noise in each run, so a failure can be repeated.
        uint32_t x = 777;
        for (size_t w = 0; w < words; ++w) {
            x = x * 1103515245u + 12345u;
            samples[w] = int16_t(x >> 16);
        }
        // A block of nothing but negative samples peaks at 0; one block holds the extremes.
        for (size_t w = 0; w < size_t(c.shape.SamplesPer10ms) * size_t(c.shape.Channels); ++w) {
            // The peaks start from 0 and these samples lie below it, so a result of 0 shows that
            // the sign is respected and no absolute value is taken.
            samples[3 * size_t(c.shape.SamplesPer10ms) * size_t(c.shape.Channels) + w] =
                int16_t(-1 - int(w % 300));
            samples[5 * size_t(c.shape.SamplesPer10ms) * size_t(c.shape.Channels) + w] =
                w % 2 ? -32768 : 32767;
        }
        BlockList<int32_t> expected(2 * CapacityFor(N), 0);
        const size_t ch = size_t(c.shape.Channels);
        for (size_t i = 0; i + 1 < N; ++i) {
            const size_t base = i * size_t(c.shape.SamplesPer10ms) * ch;
            // A block of 441 frames is looked at in frames 0, 8 and so on to 440, one of 8 frames
            // or fewer in its first frame alone.
            for (size_t f = 0; f < size_t(c.shape.SamplesPer10ms); f += 8) {
                expected[2 * i] = std::max<int32_t>(expected[2 * i], samples[base + f * ch]);
                // With one channel the same sample serves both peaks; with three the third channel
                // is ignored.
                expected[2 * i + 1] =
                    std::max<int32_t>(expected[2 * i + 1], samples[base + f * ch + (ch > 1)]);
            }
        }
        for (const VectorWidth width : WidthsHere()) {
            BlockList<int32_t> peak(2 * CapacityFor(N), 0);
            test::FakeView view;
            ProgressRatchet progress(view);
            // In two calls, as the file is read in chunks.
            MeasureBlocks(samples.data(), 0, 25, c.shape, N, peak, progress, width);
            // The pointer starts at the chunk's own first sample while 25 gives its place in the
            // sound. The 35 blocks include the last one, which must still come out as 0.
            MeasureBlocks(samples.data() + 25 * size_t(c.shape.SamplesPer10ms) * ch, 25, N - 25, c.shape, N,
                          peak, progress, width);
            EXPECT_EQ(peak, expected) << c.what << " width " << int(width);
        }
    }
}

TEST(BlockList, GrowsPastTheSizeOfALargeListAndKeepsItsEntries) {
    // Small lists come from the ordinary heap, large ones are mapped on their own; a list that grows
    // moves from one to the other and back when it shrinks to fit.
    BlockList<int32_t> list;
    // Three times the size at which a list counts as large, so the growth has to cross from one
    // kind of memory to the other with its entries intact.
    for (int32_t i = 0; i < int32_t(kLargeList / sizeof(int32_t)) * 3; ++i)
        list.push_back(i * 7);
    for (size_t i = 0; i < list.size(); ++i)
        ASSERT_EQ(list[i], int32_t(i) * 7) << i;
    list.resize(100);
    list.shrink_to_fit();
    EXPECT_EQ(list[99], 99 * 7);
    BlockList<int8_t> large(kLargeList * 5 / 2, int8_t(-3));
    EXPECT_EQ(std::count(large.begin(), large.end(), int8_t(-3)), long(large.size()));
}

// The summary as plain lists: smoothing over the whole capacity, then following.
BlockList<int8_t> SummaryByLists(const BlockList<int32_t>& level, size_t N, const AnalysisSettings& s) {
    const int64_t A = int64_t(level.size() / 2);
    // Two volume steps make one bit: a level of 4000 is shifted by 8 to 15 at volume 0, and by 6
    // to 62 at volume 4.
    const int shift = 8 - s.TrackBarVol / 2;
    // The weight, in sixteenths, of the previous point in the following pass. A higher rhythm
    // lowers it, so the curve follows the sound faster.
    const int k = (s.ChkBoxWavSmooth ? 15 : 8) - s.TraBarRhythm;
    BlockList<int8_t> out(2 * N);
    for (int c = 0; c < 2; ++c) {
        std::vector<int> e(static_cast<size_t>(A));
        for (int64_t i = 0; i < A; ++i) {
            const int h = std::min(level[size_t(2 * i + c)] >> shift, 110);
            // The lower half of the curve is negative, and silence is -1 there instead of 0. The
            // cap of 110 keeps both halves within int8_t.
            e[size_t(i)] = c == 0 ? h : (h == 0 ? -1 : -h);
        }
        for (int64_t i = s.ChkBoxWavSmooth ? 8 : 4; i <= A - (s.ChkBoxWavSmooth ? 9 : 5); ++i) {
            const size_t j = size_t(i);
            // Runs in place from left to right, so the earlier entries it reads are already
            // smoothed once i is past the first few points. Reading from an untouched copy would
            // give other numbers.
            e[j] = s.ChkBoxWavSmooth ? (e[j - 6] + e[j - 4] + e[j - 2] + e[j]) / 4
                                     : (e[j - 4] + e[j - 2] + 2 * e[j]) / 4;
        }
        for (int64_t i = 1; i <= A - 10; ++i) {
            const int x = e[size_t(i - 1)] * k + e[size_t(i)] * (16 - k);
            // Negative values round down, as an arithmetic shift does: -17 becomes -2, where plain
            // division would give -1.
            e[size_t(i)] = x >= 0 ? x / 16 : -((-x + 15) / 16);
        }
        // The passes ran over the whole capacity, but the summary keeps just the N points of the
        // sound.
        for (size_t i = 0; i < N; ++i)
            out[2 * i + size_t(c)] = int8_t(e[i]);
    }
    return out;
}

TEST(MakeWaveSummary, OnePassGivesTheListsResultForEverySetting) {
    // One and nine points are shorter than the stretches the smoothing treats differently at the
    // ends; 2500 is long enough for the steady middle.
    for (const size_t N : {size_t(1), size_t(9), size_t(2500)}) {
        BlockList<int32_t> level(2 * CapacityFor(N));
        uint32_t x = 12345;
        for (int32_t& l : level) {
            x = x * 1103515245u + 12345u;
            l = int32_t((x >> 8) % 40000);  // from silence past saturation
        }
        for (int vol = 0; vol <= 4; ++vol) {
            for (int rhythm = 0; rhythm <= 4; ++rhythm) {
                for (bool smooth : {true, false}) {
                    const AnalysisSettings s{vol, rhythm, smooth, false, 3};
                    ASSERT_EQ(MakeWaveSummary(level, N, s), SummaryByLists(level, N, s))
                        << "N " << N << " vol " << vol << " rhythm " << rhythm << " smooth " << smooth;
                }
            }
        }
    }
}

TEST(MakeWaveSummary, SaturatesScalesWithVolumeAndMarksSilence) {
    const size_t N = 400;
    const size_t A = CapacityFor(N);
    struct Case {
        int vol;
        int32_t level;
        int up;
        int down;
    };
    for (const Case& c : {Case{0, 0, 0, -1}, Case{2, 0, 0, -1}, Case{0, 4000, 15, -15},
                          Case{4, 4000, 62, -62}, Case{2, 1'000'000, 110, -110}}) {
        for (bool smooth : {true, false}) {
            AnalysisSettings s;
            s.TrackBarVol = c.vol;
            s.ChkBoxWavSmooth = smooth;
            // The level fills the spare capacity too, so smoothing has nothing to even out and
            // each point equals the shifted and capped level.
            const BlockList<int8_t> ws = MakeWaveSummary(BlockList<int32_t>(2 * A, c.level), N, s);
            ASSERT_EQ(ws.size(), 2 * N);
            for (size_t i = 0; i < N; ++i) {
                ASSERT_EQ(ws[2 * i], c.up) << "vol " << c.vol << " level " << c.level << " point " << i;
                ASSERT_EQ(ws[2 * i + 1], c.down) << "vol " << c.vol << " level " << c.level << " point " << i;
            }
        }
    }
}

// Speech-like levels: loud for the first 100 points of every 200, silent for the rest.
BlockList<int32_t> Bursts(size_t N) {
    BlockList<int32_t> level(2 * CapacityFor(N), 0);
    for (size_t i = 0; i < N; ++i) {
        if (i % 200 < 100) level[2 * i] = level[2 * i + 1] = 30000;
    }
    return level;
}

TEST(FindMagnets, MarksWhereEachBurstStartsAndEnds) {
    const size_t N = 3000;
    for (int rhythm = 0; rhythm <= 4; ++rhythm) {
        for (bool reduce : {true, false}) {
            AnalysisSettings s;
            s.TraBarRhythm = rhythm;
            s.CheckBoxReduce = reduce;
            test::FakeView view;
            ProgressRatchet progress(view);
            const BlockList<uint8_t> ai = FindMagnets(Bursts(N), N, s, progress);
            ASSERT_EQ(ai.size(), 2 * N);
            const std::string where =
                "rhythm " + std::to_string(rhythm) + " reduce " + std::to_string(reduce);
            // Runs of magnets begin at the change and fade out; the silent middle has none.
            auto firstFrom = [&](size_t from, int channel) {
                // Gives N when no magnet follows, which the checks below treat as a start too late
                // or as a silence without magnets.
                while (from < N && ai[2 * from + size_t(channel)] == 0)
                    ++from;
                return from;
            };
            // Begins at the third burst, clear of the start of the sound, and leaves out the last
            // one, which has no burst after it.
            for (size_t burst = 400; burst + 200 < N; burst += 200) {
                // The difference is unsigned: a magnet ahead of the burst wraps round to a huge
                // number and fails as well. The run must therefore begin within points 0 to 5 of
                // the burst, and the out-run below within 0 to 15 of its end.
                EXPECT_LE(firstFrom(burst - 50, 0) - burst, 5u) << where << " start " << burst;
                EXPECT_GE(firstFrom(burst + 150, 0), burst + 200) << where << " start " << burst;
                EXPECT_LE(firstFrom(burst + 10, 1) - (burst + 100), 15u) << where << " end " << burst + 100;
            }
            for (size_t i = 0; i < 2 * N; ++i)
                ASSERT_TRUE(ai[i] == 0 || ai[i] >= 3) << where;
            EXPECT_EQ(view.progress.back(), 100);
        }
    }
}

TEST(FindMagnets, SteadySoundHasNone) {
    const size_t N = 3000;
    // The level goes on through the spare capacity, since a drop to 0 after the last point would
    // be a change in the sound.
    const BlockList<int32_t> steady(2 * CapacityFor(N), 5000);
    for (bool reduce : {true, false}) {
        AnalysisSettings s;
        s.CheckBoxReduce = reduce;
        test::FakeView view;
        ProgressRatchet progress(view);
        const BlockList<uint8_t> ai = FindMagnets(steady, N, s, progress);
        EXPECT_EQ(std::count(ai.begin(), ai.end(), 0), long(ai.size())) << "reduce " << reduce;
    }
}

}  // namespace
}  // namespace tle
