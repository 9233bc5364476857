/*
 * Checks the operations that change or measure all subtitles at once: aligning to magnets,
 * shifting, scaling and computing tolerances, plus the reading of the magnets and of the convert
 * factor. The tests of the engine load spans into a TimingRig, call it and compare Spans() with
 * the expected times, while the rig's counters show how often the document was saved. Spans are in
 * and out points in hundredths of a second.
 */
#include "timing/batch_tools.h"

#include <gtest/gtest.h>

#include "support/test_paths.h"
#include "timing_rig.h"

namespace tle::test {
namespace {

using Span = std::pair<Centis, Centis>;
using SpanList = std::vector<Span>;

// The first row moves both ends by 14, so the length of 200 stays. In the third, the 5 point shift
// gives 1005-1305 and 1255-1265; the first then ends at 1250, 5 before the next, and the second
// grows to the minimum of 50. In the fourth, 1005-1025 grows to 1055, which pushes the next
// in-point from 1035 to 1060 while its out-point stays at 1205.
TEST(Align, InPointsToMagnetRunsThenApartAndLongEnough) {
    const struct {
        SpanList spans;
        std::vector<int> magnets;  // strength 5 at these points
        SpanList want;
    } cases[] = {
        {{{1000, 1200}}, {1010, 1011, 1012}, {{1014, 1214}}},
        {{{1000, 1200}}, {1021}, {{1005, 1205}}},  // nothing within 20 points: 5 later
        {{{1000, 1300}, {1250, 1260}}, {}, {{1005, 1250}, {1255, 1305}}},
        {{{1000, 1020}, {1030, 1200}}, {}, {{1005, 1055}, {1060, 1205}}},
    };
    for (const auto& c : cases) {
        TimingRig rig;
        rig.settings.MinTimePosition = 2;
        rig.settings.AutoAdjPosition = 1;
        rig.SetSubs(c.spans);
        std::vector<uint8_t> in(rig.magnets.In.size(), 0);
        for (int p : c.magnets)
            in[static_cast<size_t>(p)] = 5;
        EXPECT_TRUE(rig.engine.AlignToMagnets(in));
        EXPECT_EQ(rig.Spans(), c.want);
        EXPECT_TRUE(rig.MapIsFresh());
        EXPECT_EQ(rig.files.saves, 1);
        EXPECT_EQ(rig.timeline.Tolerances.size(), c.want.size());
        EXPECT_EQ(rig.views.tolerances, 1);
    }
    // With no subtitles the call still succeeds, but nothing is written.
    TimingRig empty;
    EXPECT_TRUE(empty.engine.AlignToMagnets(std::vector<uint8_t>(10, 0)));
    EXPECT_EQ(empty.files.saves, 0);
}

TEST(ShiftAndScale, MoveEveryTime) {
    TimingRig rig;
    rig.SetSubs({{120, 300}, {1000, 1200}});
    // The argument is in seconds: 300 points are asked for, but the first in-point allows 120, and
    // every time moves by that.
    EXPECT_TRUE(rig.engine.ShiftEarlier(3));  // stops with the first subtitle at 0
    EXPECT_EQ(rig.Spans(), (SpanList{{0, 180}, {880, 1080}}));
    EXPECT_TRUE(rig.engine.ShiftEarlier(3));  // nothing left to take: no write
    EXPECT_TRUE(rig.engine.ShiftLater(0));
    EXPECT_EQ(rig.files.saves, 1);
    EXPECT_TRUE(rig.engine.ShiftLater(2));
    EXPECT_EQ(rig.Spans(), (SpanList{{200, 380}, {1080, 1280}}));
    EXPECT_TRUE(rig.MapIsFresh());

    rig.SetSubs({{1000, 1200}, {333, 999}});
    EXPECT_TRUE(rig.engine.Scale(1.25));
    // Products are truncated: 333 x 1.25 = 416.25 gives 416, and 999 x 1.25 = 1248.75 gives 1248.
    EXPECT_EQ(rig.Spans(), (SpanList{{1250, 1500}, {416, 1248}}));
    EXPECT_TRUE(rig.engine.Scale(3.0));  // at most twice
    EXPECT_EQ(rig.Spans()[0], (Span{2500, 3000}));
    EXPECT_TRUE(rig.MapIsFresh());

    rig.files.saveOk = false;
    EXPECT_FALSE(rig.engine.ShiftLater(1));
    EXPECT_TRUE(rig.doc.SubsDirty);  // the change is still to be written
}

// The limits 0.5 and 1.5 are themselves refused, and so is 1, which would change nothing. The
// whole text has to be a plain decimal number, so a comma, a leading space or a hexadecimal form
// fails. A good number is still refused while the ready flag is false.
TEST(ShiftAndScale, ConvertFactorText) {
    const struct {
        const char* text;
        bool ready;
        bool usable;
    } cases[] = {
        {"1.25", true, true},   {"0.75", true, true},  {"1.5", true, false},  {"0.5", true, false},
        {"1", true, false},     {"1.00", true, false}, {"abc", true, false},  {"", true, false},
        {"1.25", false, false}, {"1,25", true, false}, {" 1.2", true, false}, {"0x1p0", true, false},
        {"1.2e0", true, true},  {".9", true, true},    {"-1.2", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UsableConvertFactor(c.text, c.ready).has_value(), c.usable) << c.text;
    }
}

// The sign tells the side: negative for a magnet before the in-point. Far distances are reported
// shortened, 51 as 38 and 99 as 50, and a magnet 102 away is out of reach. Strength 2 already
// counts.
TEST(Tolerances, DistancesToTheNearestStrongInMagnet) {
    const struct {
        std::vector<std::pair<int, int>> magnets;
        int toler;
    } cases[] = {
        {{}, 0},
        {{{1000, 5}}, 0},
        {{{973, 5}}, -26},  // 27 before
        {{{1027, 5}}, 26},
        {{{1001, 9}}, 0},             // only every third distance is looked at
        {{{997, 2}, {1003, 9}}, -3},  // at equal distance the earlier
        {{{1006, 1}}, 0},             // strength 1 is too weak
        {{{1051, 3}}, 38},
        {{{901, 3}}, -50},
        {{{1102, 3}}, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> in(3000, 0);
        for (auto [p, v] : c.magnets)
            in[static_cast<size_t>(p)] = static_cast<uint8_t>(v);
        const auto t = ComputeTolerances({TSub{0, 0, 1000, 1100, "", false}}, in, 100, 232);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].Toler, c.toler);
    }
    // Near the media's start the look-ups are held at point 0.
    std::vector<uint8_t> in(3000, 0);
    in[0] = 4;
    EXPECT_EQ(ComputeTolerances({TSub{0, 0, 10, 100, "", false}}, in, 100, 232)[0].Toler,
              -12);  // -2 is read at 0
}

TEST(Tolerances, ChartPlaces) {
    const std::vector<TSub> subs = {
        {0, 0, 5050, 6000, "", false}, {0, 0, 100, 200, "", false}, {0, 0, 300, 400, "", false}};
    // Sit is the in-point in whole seconds over the third argument: 5050 points are 50 s, so 50 /
    // 8. The column is that share of 20: 1 / 8 gives 2.5 and 3 / 8 gives 7.5.
    auto t = ComputeTolerances(subs, {}, 8, 52);  // 20 columns
    EXPECT_DOUBLE_EQ(t[0].Sit, 50.0 / 8);
    EXPECT_EQ(t[1].SitPixel, 2);  // 2.5: halves to even
    EXPECT_EQ(t[2].SitPixel, 8);  // 7.5
    // A length of 0 must give place 0 rather than a division by zero.
    t = ComputeTolerances(subs, {}, 0, 52);
    EXPECT_EQ(t[0].Sit, 0.0);
    EXPECT_EQ(t[0].SitPixel, 0);
}

// Both files hold two bytes per point, and the in-magnet is the first of each pair in the second
// file, so point 4 is byte 8, value 9. The result has 500 zero entries after the 5 points.
TEST(Align, ReadsTheInMagnetsOfTheAiFile) {
    TempDir dir;
    WriteBytes(dir.File("m.ws"), std::string(11, '\x01'));  // 5 points, the odd byte ignored
    WriteBytes(dir.File("m.ai"), std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a", 10));
    std::string error;
    const auto in = ReadInMagnets(dir.File("m.ws"), dir.File("m.ai"), error);
    ASSERT_TRUE(in.has_value()) << error;
    ASSERT_EQ(in->size(), 505u);
    EXPECT_EQ((*in)[0], 1);
    EXPECT_EQ((*in)[4], 9);
    EXPECT_EQ((*in)[5], 0);
    // Two bytes cover one point of the five, which is too short and refused.
    WriteBytes(dir.File("m.ai"), "\x01\x02");
    EXPECT_FALSE(ReadInMagnets(dir.File("m.ws"), dir.File("m.ai"), error).has_value());
    EXPECT_FALSE(ReadInMagnets(dir.File("none.ws"), dir.File("m.ai"), error).has_value());
    EXPECT_NE(error.find("none.ws"), std::string::npos);
}

}  // namespace
}  // namespace tle::test
