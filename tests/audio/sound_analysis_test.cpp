// The measuring, gain, summary and magnet steps on hand-made levels and samples.
#include "audio/sound_analysis.h"

#include <gtest/gtest.h>

#include "audio/fake_view.h"

namespace tle {
namespace {

// Peaks (left, right) of N blocks of sound at PEAK followed by the spare capacity.
std::vector<int32_t> SteadyPeaks(size_t N, int32_t peak) {
    std::vector<int32_t> p(2 * CapacityFor(N), 0);
    for (size_t i = 0; i + 1 < N; ++i)
        p[2 * i] = p[2 * i + 1] = peak;
    return p;
}

TEST(VolumeDynamics, EvensASteadyPassageAndBoundsSilence) {
    const size_t N = 6000;  // one minute
    for (int vol = 0; vol <= 4; ++vol) {
        AnalysisSettings s;
        s.TrackBarVol = vol;
        const std::vector<float> loud = VolumeDynamics(SteadyPeaks(N, 8000), N, s);
        ASSERT_EQ(loud.size(), CapacityFor(N));
        EXPECT_NEAR(loud[N / 2], 32770.0 / 8000, 1e-6) << "vol " << vol;
        // The gain fades in over the first groups and out after the sound.
        EXPECT_LT(loud[0], loud[N / 2] / 30);
        EXPECT_LT(loud[N + 200], loud[N / 2] / 10);

        const float floorGain = 32770.0f / float(2048 >> vol);
        const std::vector<float> silent = VolumeDynamics(SteadyPeaks(N, 0), N, s);
        for (size_t i = 0; i < silent.size(); ++i)
            ASSERT_LE(silent[i], floorGain) << "vol " << vol << " block " << i;
        EXPECT_FLOAT_EQ(silent[N / 2], floorGain);
    }
}

TEST(PreventClipping, LowersTheGainInAVAroundTheLoudBlock) {
    // Mono at 10 kHz: blocks of 100 samples. Block 100 holds one sample that the gain of 2 would
    // take to 40000: q = 400, e = 18.
    const WaveShape shape{1, 100};
    std::vector<int16_t> samples(100 * 300, 1000);
    samples[100 * 100 + 50] = 20000;
    const SampleData data{samples.data(), samples.size() * 2};
    std::vector<float> gain(CapacityFor(300), 2.0f);
    test::FakeView view;
    ProgressRatchet progress(view);
    PreventClipping(data, shape, gain, progress);

    std::vector<float> expected(gain.size(), 2.0f);
    int k = 100;
    for (size_t j = 82; j <= 100; ++j)
        expected[j] = float(double(expected[j]) * k-- / 100.0);
    for (size_t j = 100; j <= 136; ++j) {
        expected[j] = float(double(expected[j]) * k / 100.0);
        k = std::min(k + 1, 100);
    }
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
    std::vector<float> gain(CapacityFor(blocks), 2.5f);
    const SampleData data{samples.data(), samples.size() * 2};
    test::FakeView view;
    ProgressRatchet progress(view);
    ApplyGain(data, shape, gain, progress);

    const size_t L = (samples.size() - 8) / 100 / 2 - 10;  // 39
    for (size_t w = 0; w < samples.size(); ++w) {
        if (w / 200 > L) {
            ASSERT_EQ(samples[w], before[w]) << "the last blocks stay as they were, word " << w;
        } else {
            ASSERT_EQ(samples[w], w % 2 ? -32767 : 752) << "word " << w;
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
            const std::vector<int8_t> ws = MakeWaveSummary(std::vector<int32_t>(2 * A, c.level), N, s);
            ASSERT_EQ(ws.size(), 2 * N);
            for (size_t i = 0; i < N; ++i) {
                ASSERT_EQ(ws[2 * i], c.up) << "vol " << c.vol << " level " << c.level << " point " << i;
                ASSERT_EQ(ws[2 * i + 1], c.down) << "vol " << c.vol << " level " << c.level << " point " << i;
            }
        }
    }
}

// Speech-like levels: loud for the first 100 points of every 200, silent for the rest.
std::vector<int32_t> Bursts(size_t N) {
    std::vector<int32_t> level(2 * CapacityFor(N), 0);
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
            const std::vector<uint8_t> ai = FindMagnets(Bursts(N), N, s, progress);
            ASSERT_EQ(ai.size(), 2 * N);
            const std::string where =
                "rhythm " + std::to_string(rhythm) + " reduce " + std::to_string(reduce);
            // Runs of magnets begin at the change and fade out; the silent middle has none.
            auto firstFrom = [&](size_t from, int channel) {
                while (from < N && ai[2 * from + size_t(channel)] == 0)
                    ++from;
                return from;
            };
            for (size_t burst = 400; burst + 200 < N; burst += 200) {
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
    const std::vector<int32_t> steady(2 * CapacityFor(N), 5000);
    for (bool reduce : {true, false}) {
        AnalysisSettings s;
        s.CheckBoxReduce = reduce;
        test::FakeView view;
        ProgressRatchet progress(view);
        const std::vector<uint8_t> ai = FindMagnets(steady, N, s, progress);
        EXPECT_EQ(std::count(ai.begin(), ai.end(), 0), long(ai.size())) << "reduce " << reduce;
    }
}

}  // namespace
}  // namespace tle
