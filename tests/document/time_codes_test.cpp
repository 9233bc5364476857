/*
 * Checks conversion between hundredths of a second and subtitle time text. Case tables pin both
 * written formats and the reader's rounding and refusals; a final loop feeds written SRT text back
 * to the reader.
 */
#include "document/time_codes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tle {
namespace {

// Negatives print as zero and hours wrap at 100: INT32_MAX is 5965 h 13 min 56.47 s, leaving 65.
TEST(TimeCodes, SrtText) {
    const struct {
        Centis t;
        const char* text;
    } cases[] = {
        {0, "00:00:00,000"},     {-1, "00:00:00,000"},        {360000, "01:00:00,000"},
        {12345, "00:02:03,450"}, {36000000, "00:00:00,000"},  {ParkingTime, "08:00:00,000"},
        {99, "00:00:00,990"},    {INT32_MAX, "65:13:56,470"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntToTimeStr(c.t), c.text) << c.t;
}

// Hours wrap at 10 here, so 3600000, ten hours, prints as 0.
TEST(TimeCodes, AssText) {
    const struct {
        Centis t;
        const char* text;
    } cases[] = {
        {ParkingTime, "8:00:00.00"}, {3600000, "0:00:00.00"}, {-5, "0:00:00.00"},
        {6001, "0:01:00.01"},        {0, "0:00:00.00"},       {INT32_MAX, "5:13:56.47"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntToTimeAssStr(c.t), c.text) << c.t;
}

TEST(TimeCodes, ReadsSrtTextWithHalvesToEven) {
    // 15 ms is 1.5 hundredths and 25 ms is 2.5; both round to 2.
    const struct {
        const char* text;
        Centis t;
    } cases[] = {
        {"00:00:01,995", 200},    {"00:00:00,005", 0},   {"00:00:00,015", 2},
        {"00:00:00,025", 2},      {"00:00:00,995", 100}, {"01:02:03,040", ((1 * 60 + 2) * 60 + 3) * 100 + 4},
        {"00:00:01.500", 150},     // the separators are not checked
        {"00：00：01，500", 150},  // positions count characters: a full-width separator is one
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToPercentS(c.text), c.t) << c.text;
}

TEST(TimeCodes, LetterInAFieldIsAConversionError) {
    // Short text and a full-width digit also give nullopt, not zero.
    for (const char* text : {"00:0a:00,000", "x0:00:00,000", "00:00:00,0b0", "00:00", "", "00:00:0１,000"}) {
        EXPECT_EQ(StrToPercentS(text), std::nullopt) << text;
    }
}

TEST(TimeCodes, EveryTimeSurvivesTheSrtRoundTrip) {
    // Ends at 02:46:39,990, well below the 100-hour wrap, which would not round-trip.
    for (Centis t = 0; t < 1'000'000; ++t) {
        ASSERT_EQ(StrToPercentS(IntToTimeStr(t)), t);
    }
}

}  // namespace
}  // namespace tle
