/*
 * Checks how LoadAnalysis turns a .ws and an .ai file into arrays, and that it and
 * CompanionFilesUsable both refuse a damaged pair. The tests write small files into a temporary
 * folder and compare what is loaded. Bytes of the .ws go to WaveSummary as signed values; those of
 * the .ai are split, even offsets into MagnetsIn and odd ones into MagnetsOut, and the delay
 * shifts MagnetsOut only.
 */
#include "audio/analysis.h"

#include <gtest/gtest.h>

#include "support/test_paths.h"

namespace tle {
namespace {

using test::TempDir;
using test::WriteBytes;

TEST(LoadAnalysis, FillsTheArraysAndDelaysTheOutMagnets) {
    TempDir dir;
    const size_t n = 600;
    std::string ws(2 * n, '\0'), ai(2 * n, '\0');
    ws[0] = 40;
    ws[1] = char(-30);
    ai[2 * 100] = 7;      // in at 100
    ai[2 * 500 + 1] = 9;  // out at 500
    ai[2 * 5 + 1] = 4;    // out at 5
    WriteBytes(dir.File("a.ws"), ws);
    WriteBytes(dir.File("a.ai"), ai + std::string(64, '\x33'));  // a longer .ai: the rest is not used

    for (int delay : {0, 2, 5}) {
        Analysis a;
        ASSERT_TRUE(LoadAnalysis(dir.File("a.ws"), dir.File("a.ai"), delay, a));
        // Padding follows the data: 1000 pairs of (0, -1) here, and 500 zeros in each magnet
        // array.
        ASSERT_EQ(a.WaveSummary.size(), 2 * n + 2000);
        EXPECT_EQ(a.WaveSummary[0], 40);
        EXPECT_EQ(a.WaveSummary[1], -30);
        for (size_t k = 2 * n; k < a.WaveSummary.size(); k += 2) {
            ASSERT_EQ(a.WaveSummary[k], 0);
            ASSERT_EQ(a.WaveSummary[k + 1], -1);
        }
        ASSERT_EQ(a.MagnetsIn.size(), n + 500);
        ASSERT_EQ(a.MagnetsOut.size(), n + 500);
        EXPECT_EQ(a.MagnetsIn[100], 7);
        EXPECT_EQ(std::count(a.MagnetsIn.begin(), a.MagnetsIn.end(), 0), long(n + 499));
        // Ten entries per delay step: with delay 5 the out magnets at 500 and 5 move to 550 and
        // 55, while the in magnet stays at 100.
        const size_t d = size_t(10 * delay);
        EXPECT_EQ(a.MagnetsOut[500 + d], 9) << "delay " << delay;
        EXPECT_EQ(a.MagnetsOut[5 + d], 4) << "delay " << delay;
        EXPECT_EQ(std::count(a.MagnetsOut.begin(), a.MagnetsOut.end(), 0), long(n + 498))
            << "delay " << delay;
    }
}

TEST(LoadAnalysis, DamagedPairCountsAsMissing) {
    struct Case {
        const char* name;
        std::string ws;
        std::string ai;
    };
    const std::string pair(400, '\x01');
    // The odd .ws has 401 bytes and its .ai 402, so the .ai is long enough and the odd size alone
    // must cause the refusal.
    for (const Case& c : {Case{"odd .ws", pair + "x", pair + "xx"}, Case{"odd .ai", pair, pair + "x"},
                          Case{".ai shorter than the .ws needs", pair, pair.substr(2)},
                          Case{"empty .ws", "", pair}, Case{"no .ai", pair, "<none>"}}) {
        TempDir dir;
        WriteBytes(dir.File("a.ws"), c.ws);
        if (c.ai != "<none>") WriteBytes(dir.File("a.ai"), c.ai);
        Analysis a;
        // Marker values that show whether a refused load touches the array.
        a.MagnetsIn = {1, 2, 3};
        EXPECT_FALSE(CompanionFilesUsable(dir.File("a.ws"), dir.File("a.ai"))) << c.name;
        EXPECT_FALSE(LoadAnalysis(dir.File("a.ws"), dir.File("a.ai"), 3, a)) << c.name;
        EXPECT_EQ(a.MagnetsIn, (std::vector<uint8_t>{1, 2, 3})) << c.name << ": left as it was";
    }
    TempDir dir;
    WriteBytes(dir.File("a.ws"), pair);
    WriteBytes(dir.File("a.ai"), pair);
    EXPECT_TRUE(CompanionFilesUsable(dir.File("a.ws"), dir.File("a.ai")));
}

}  // namespace
}  // namespace tle
