/*
 * Checks how SRT text becomes subtitles and how a subtitle's text becomes SRT lines again. The
 * tests begin with a single time line, go on to scans of whole decoded texts, then to the cutting
 * of one dialogue into lines, and end with a document written and scanned again in memory. The
 * cutting rules follow from the scanning rules: a line that the scan would take for something else
 * must not be written on its own.
 */
#include "document/srt_cues.h"

#include <gtest/gtest.h>

#include "document/subtitle_writer.h"

namespace tle {
namespace {

using Lines = std::vector<std::string>;

TextLines Decoded(const std::string& text) {
    return DecodeText(text, "UTF-8");
}

Lines Texts(const std::vector<TSub>& subs) {
    Lines out;
    for (const TSub& s : subs)
        out.push_back(s.Dialogue);
    return out;
}

// Times are in centiseconds: 00:02:04,08 gives 2 * 6000 + 4 * 100 + 8 = 12408. A line with
// something odd at its end still counts as a time line when its arrow starts at index 13. That is
// why the trailing x is ignored after two-digit hours, while with one-digit hours the arrow is at
// index 12 and the same x turns the line into text.
TEST(SrtCues, TimeLinesInTheFormsOtherProgramsWrite) {
    const auto k = SrtLineKind::kTimes;
    const auto text = SrtLineKind::kText;
    const struct {
        const char* line;
        SrtLineKind kind;
        Centis in, out;
    } cases[] = {
        {"00:00:01,000 --> 00:00:02,500", k, 100, 250},
        {"0:00:01,000 --> 0:00:02,000", k, 100, 200},                   // one-digit hours
        {"00:00:01,000-->00:00:02,000", k, 100, 200},                   // no spaces
        {"00:00:01.000 --> 00:00:02.000", k, 100, 200},                 // dots
        {"00:02:04,08 --> 00:02:07,12 X1:40 X2:600", k, 12408, 12712},  // two digits, positions after
        {"00:00:01,5 --> 00:00:02,25", k, 150, 225},                    // one fraction digit is tenths
        {"00:01:39 --> 00:01:41,04", k, 9900, 10104},                   // no fraction at all
        {"00:00:0,000 --> 00:00:01,000", k, 0, 100},                    // one-digit seconds
        {"  00:00:01,995 --> 00:00:02,005", k, 200, 200},               // halves to the even centisecond
        {"99:00:00,000 --> 99:00:01,000", k, 35'640'000, 35'640'100},
        // The arrow at character 13 still makes a time line, its end read at fixed places.
        {"00:00:01,000 --> 00:00:02,0009", k, 100, 200},
        {"00:00:0x,000 --> 00:00:02,000", SrtLineKind::kBrokenTimes, 0, 0},
        {"Chapter 00:00:01,000 --> 00:00:02,000", text, 0, 0},
        {"00:00:01,000 -> 00:00:02,000", text, 0, 0},
        {"100:00:00,000 --> 100:00:01,000", text, 0, 0},
        {"00:00:01,000 --> 00:00:02,000x", k, 100, 200},
        {"0:00:01,000 --> 0:00:02,000x", text, 0, 0},
        {"12:34", text, 0, 0},
    };
    for (const auto& c : cases) {
        const SrtTimeLine t = ReadSrtTimeLine(c.line);
        EXPECT_EQ(t.kind, c.kind) << c.line;
        // The zeros in the other rows are fillers, so times are compared just for lines read as
        // times.
        if (c.kind == k) {
            EXPECT_EQ(t.TimeIn, c.in) << c.line;
            EXPECT_EQ(t.TimeOut, c.out) << c.line;
        }
    }
}

TEST(SrtCues, WhatBelongsToASubtitleAndWhatIsStray) {
    const std::string t1 = "00:00:01,000 --> 00:00:02,000\n";
    const std::string t2 = "00:00:03,000 --> 00:00:04,000\n";
    const struct {
        const char* name;
        std::string text;
        Lines texts;
        size_t stray, firstStray;
    } cases[] = {
        {"text after a blank line inside", "1\n" + t1 + "A\n\nB\n\n2\n" + t2 + "C\n", {"A\\NB", "C"}, 0, 0},
        {"text before the first subtitle", "WEBVTT\n\n1\n" + t1 + "A\n", {"A"}, 1, 1},
        {"a subtitle that cannot be read",
         "1\n" + t1 + "A\n\n2\n00:00:0x - bad\nB\n\n3\n" + t2 + "C\n",
         {"A", "C"},
         3,
         5},
        {"the next number ends the text", "1\n" + t1 + "A\n2\nstray\n", {"A"}, 2, 4},
        {"no blank line before the next", "1\n" + t1 + "A\n2\n" + t2 + "B\n", {"A", "B"}, 0, 0},
        {"no numbers at all", t1 + "A\n\n" + t2 + "B", {"A", "B"}, 0, 0},
        {"a time line at the very end", "1\n" + t1 + "A\n\n2\n" + t2, {"A", ""}, 0, 0},
        {"a subtitle without text", "1\n" + t1 + "\n2\n" + t2 + "B\n", {"", "B"}, 0, 0},
        {"a blank line before the text", "1\n" + t1 + "\nA\n\n2\n" + t2 + "B\n", {"A", "B"}, 0, 0},
        {"the first line whatever it holds", "1\n" + t1 + "2\n" + t2 + "B\n", {"2", "B"}, 0, 0},
        {"invisible marks before the number", "\xE2\x80\x8E\xEF\xBB\xBF 1\n" + t1 + "A\n", {"A"}, 0, 0},
        {"white space only", "\n  \n\t\n", {}, 0, 0},
    };
    for (const auto& c : cases) {
        const SrtScan scan = ScanSrt(Decoded(c.text));
        EXPECT_FALSE(scan.brokenTimeLine) << c.name;
        EXPECT_EQ(Texts(scan.subs), c.texts) << c.name;
        EXPECT_EQ(scan.strayLines, c.stray) << c.name;
        EXPECT_EQ(scan.firstStrayLine, c.firstStray) << c.name;
    }
    // This position counts from 0, unlike firstStrayLine: the broken time line is the sixth line
    // of the text, so its index is 5.
    const SrtScan broken = ScanSrt(Decoded("1\n" + t1 + "A\n\n2\n00:00:0x,000 --> 00:00:04,000\nB\n"));
    EXPECT_EQ(broken.brokenTimeLine, 5u);
}

TEST(SrtCues, TextIsCutIntoLinesThatReadBackAsThemselves) {
    const struct {
        const char* dialogue;
        // The subtitle's own number. The number after it, alone on a line, would end the text, so
        // "2" stays joined to "a" in subtitle 1 but gets its own line in subtitle 5. A time line
        // may stand first, because the scan takes the first text line whatever it holds.
        int number;
        Lines lines;
    } cases[] = {
        {"a\\Nb", 1, {"a", "b"}},
        {"a\\N\\Nb", 1, {"a\\N", "b"}},  // never an empty line inside a subtitle
        {"\\N\\Nb", 1, {"\\N", "b"}},
        {"a\\N  \\Nb", 1, {"a\\N  ", "b"}},
        {"a\\N", 1, {"a"}},  // an empty last line shows nothing
        {"", 1, {""}},
        {"a\\N00:00:01,000 --> 00:00:02,000", 1, {"a\\N00:00:01,000 --> 00:00:02,000"}},
        {"00:00:01,000 --> 00:00:02,000\\Nb", 1, {"00:00:01,000 --> 00:00:02,000", "b"}},
        {"a\\N2", 1, {"a\\N2"}},  // the next subtitle's number would end the text
        {"a\\N2", 5, {"a", "2"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SrtTextLines(c.dialogue, c.number), c.lines) << c.dialogue;
}

// Whatever texts the document holds, the file written opens again with the same texts.
TEST(SrtCues, EveryWrittenFileReadsBackTheSame) {
    const Lines texts = {"a\\N\\N\\Nb",
                         "\\N",
                         "2",
                         "3\\N4",
                         "\\N\\N",
                         " ",
                         "x\\N\\N",
                         "00:00:09,000 --> 00:00:10,000",
                         "y\\N 00:00:09,000 --> 00:00:10,000\\N5",
                         "{\\i1}z{\\i0}\\N-->",
                         "a\\N1"};
    Document doc;
    doc.SubFormat = kSrt;
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto t = static_cast<Centis>(i * 100);
        // Starts are 100 cs apart and lengths 50 cs, so no two subtitles overlap.
        doc.Subs.push_back(TSub{0, 0, t, t + 50, texts[i], false});
    }
    const SrtScan scan = ScanSrt(Decoded(SubtitleText(doc)));
    EXPECT_EQ(scan.strayLines, 0u);
    Lines expected = texts;
    // Breaks at the end show nothing and do not survive the round trip: texts made of breaks alone
    // come back empty, and "x\N\N" comes back as "x". The single space at index 5 does survive.
    expected[1] = "";
    expected[4] = "";
    expected[6] = "x";
    EXPECT_EQ(Texts(scan.subs), expected);
}

}  // namespace
}  // namespace tle
