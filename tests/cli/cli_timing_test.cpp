// tarvik-cli align, shift, scale and tolerances on files in a temporary folder. The hand-made
// magnet files here have no sound behind them: the magnet tools read them --literal.
#include <gtest/gtest.h>

#include "cli_document_support.h"

namespace tle::test {
namespace {

// Runs the timing commands on a small film folder and compares the resulting subtitle file byte
// for byte. A test builds a Media, plants in-point magnets with InMagnet where it needs them,
// starts the command through RunCli, then checks the exit status and rereads the file. Expected
// texts come from the free function Srt, which repeats the layout of this sample with other times,
// so the two must change together. Runs that are refused must leave the subtitle as it was.
const char* const kSrt =
    "1\r\n00:00:10,000 --> 00:00:12,000\r\nfirst\r\n\r\n"
    "2\r\n00:00:20,000 --> 00:00:21,000\r\nsecond\r\n\r\n";

// The film itself is never written, only its companions. A point is a hundredth of a second, so
// the default 5000 points make a film of 50 s. There is no film.ai until InMagnet is first called,
// which the missing-magnet case relies on.
struct Media {
    explicit Media(const std::string& subtitle = kSrt, const std::string& ext = ".srt", int points = 5000) {
        WriteBytes(dir.File("film" + ext), subtitle);
        WriteBytes(dir.File("film.ws"), std::string(static_cast<size_t>(points) * 2, '\0'));
        ai.assign(static_cast<size_t>(points) * 2, '\0');
    }
    // Each point takes two bytes and the strength goes into the first. The buffer is kept between
    // calls and written out whole, so magnets add up; the point must be below the count given to
    // the constructor.
    void InMagnet(int point, char strength) {
        ai[static_cast<size_t>(point) * 2] = strength;
        WriteBytes(dir.File("film.ai"), ai);
    }
    std::string Path() const { return dir.File("film.mp4"); }
    std::string Srt() const { return ReadBytes(dir.File("film.srt")); }

    TempDir dir;
    std::string ai;
};

std::string Srt(const std::string& a, const std::string& b) {
    return "1\r\n" + a + "\r\nfirst\r\n\r\n2\r\n" + b + "\r\nsecond\r\n\r\n";
}

TEST(CliTiming, ShiftLaterAndEarlier) {
    // An early shift is cut for the whole file, not per subtitle: with -30 the first in-point can
    // only go back 10 s, so the second subtitle also moves 10 s and both durations survive. For
    // .015, 1.5 centiseconds round to 2.
    const struct {
        std::string seconds;
        std::string want;
    } cases[] = {
        {"2", Srt("00:00:12,000 --> 00:00:14,000", "00:00:22,000 --> 00:00:23,000")},
        {"+2", Srt("00:00:12,000 --> 00:00:14,000", "00:00:22,000 --> 00:00:23,000")},
        {"-30", Srt("00:00:00,000 --> 00:00:02,000", "00:00:10,000 --> 00:00:11,000")},  // stops at 0
        // Fractions, rounded to the centisecond the timeline holds (halves to the even one).
        {"0.5", Srt("00:00:10,500 --> 00:00:12,500", "00:00:20,500 --> 00:00:21,500")},
        {"-1.25", Srt("00:00:08,750 --> 00:00:10,750", "00:00:18,750 --> 00:00:19,750")},
        {".015", Srt("00:00:10,020 --> 00:00:12,020", "00:00:20,020 --> 00:00:21,020")},
        {"0.0251", Srt("00:00:10,030 --> 00:00:12,030", "00:00:20,030 --> 00:00:21,030")},
        {"+1.", Srt("00:00:11,000 --> 00:00:13,000", "00:00:21,000 --> 00:00:22,000")},
    };
    for (const auto& c : cases) {
        Media m;
        const auto r = RunCli({"shift", m.Path(), c.seconds});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(m.Srt(), c.want) << c.seconds;
    }
    // Only plain decimals pass: exponents, hex and a decimal comma are usage errors, and the file
    // stays untouched.
    for (const std::string bad : {"abc", "", "--5", ".", "-", "1.2.3", "1e3", "0x10", "1,5", "12345678"}) {
        Media m;
        EXPECT_EQ(RunCli({"shift", m.Path(), bad}).status, 2) << bad;
        EXPECT_EQ(m.Srt(), kSrt);
    }
    // 0.005 s is half a centisecond and rounds to the even 0, so it counts as no shift and still
    // succeeds.
    for (const std::string nothing : {"0", "0.005", "-0.004"}) {
        Media m;
        EXPECT_EQ(RunCli({"shift", m.Path(), nothing}).status, 0);
        EXPECT_EQ(m.Srt(), kSrt) << nothing;  // nothing to do: nothing written
    }
}

TEST(CliTiming, ScaleOnlyWithAUsableFactor) {
    Media m;
    auto r = RunCli({"scale", m.Path(), "1.25"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(m.Srt(), Srt("00:00:12,500 --> 00:00:15,000", "00:00:25,000 --> 00:00:26,250"));
    // Unlike a malformed shift, an unusable factor ends with status 1, even when it is not a
    // number.
    for (const std::string bad : {"1.5", "0.5", "1", "1.00", "abc"}) {
        Media untouched;
        r = RunCli({"scale", untouched.Path(), bad});
        EXPECT_EQ(r.status, 1) << bad;
        EXPECT_FALSE(r.err.empty());
        EXPECT_EQ(untouched.Srt(), kSrt);
    }
}

TEST(CliTiming, AlignToTheInMagnets) {
    Media m;
    m.InMagnet(1010, 5);
    m.InMagnet(1011, 9);
    m.InMagnet(2030, 5);  // beyond 0.2 s of the second in-point, within 0.4 s
    auto r = RunCli({"align", m.Path(), "--range", "1", "--literal"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The first in-point lands 4 points after the magnet at 1010, despite the stronger one at
    // 1011. The second finds none in range and moves the default 5 points.
    EXPECT_EQ(m.Srt(), Srt("00:00:10,140 --> 00:00:12,140", "00:00:20,050 --> 00:00:21,050"));
    // Works on the result of the run above: the first subtitle is already aligned and stays, while
    // the wider range now reaches 2030 and gives 2034.
    r = RunCli({"align", m.Path(), "--range", "3", "--min-time", "5", "--literal"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(m.Srt(), Srt("00:00:10,140 --> 00:00:12,140", "00:00:20,340 --> 00:00:21,340"));

    Media noAi;
    r = RunCli({"align", noAi.Path(), "--range", "1", "--literal"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("film.ai"), std::string::npos);
    EXPECT_EQ(noAi.Srt(), kSrt);
    // Following the setting, the magnets are moved onto the speech heard in the WAV: without
    // one the alignment says so and writes nothing.
    const std::string aligned = m.Srt();
    r = RunCli({"align", m.Path(), "--range", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("film.wav"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--literal"), std::string::npos) << r.err;
    EXPECT_EQ(m.Srt(), aligned);
    // Status 2 although the WAV is still absent: the range is rejected before the magnets are
    // needed.
    EXPECT_EQ(RunCli({"align", m.Path(), "--range", "10"}).status, 2);
}

TEST(CliTiming, SettingsComeFromTheUsersFileUnlessAnOptionSaysOtherwise) {
    // No magnet near: the in-point moves 5 points later and the out-point keeps MinDuration.
    const std::string shortSub = "1\r\n00:00:10,000 --> 00:00:10,500\r\nfirst\r\n\r\n";
    TempDir config;
    WriteBytes(config.File("TarvikTLE.ini"), "[setup]\nmintime=5\n");
    const struct {
        std::vector<std::string> extra;
        std::string out;
    } cases[] = {
        {{}, "00:00:10,850"},                                       // 0.8 s from the settings file
        {{"--min-time", "0"}, "00:00:10,550"},                      // the option wins
        {{"--settings", config.File("none.ini")}, "00:00:10,550"},  // another file: its defaults
    };
    for (const auto& c : cases) {
        Media m(shortSub);
        // Strength 0 plants no magnet but creates film.ai, without which align would fail.
        m.InMagnet(0, 0);
        std::vector<std::string> args = {"align", m.Path(), "--literal"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto r = RunCli(args, config.Path().string());
        EXPECT_EQ(r.status, 0) << r.err;
        // The new in-point is 10.05 s, so a minimum of 0.8 s pushes the end to 10.85, while the
        // other cases keep the original 0.5 s.
        EXPECT_EQ(m.Srt(), "1\r\n00:00:10,050 --> " + c.out + "\r\nfirst\r\n\r\n") << c.out;
    }
}

TEST(CliTiming, TolerancesAsJson) {
    Media m;
    m.InMagnet(973, 5);  // 27 points before the first in-point
    auto r = RunCli({"tolerances", m.Path(), "--width", "232", "--literal"});
    EXPECT_EQ(r.status, 0) << r.err;
    // sit is the in-point as a share of the film: 10 s of 50 s is 0.2, and 20 s is 0.4. The pixels
    // are those shares of 200, not of the full 232. The second subtitle has no magnet near and
    // reports 0.
    EXPECT_EQ(r.out,
              "[{\"sit\":0.20000000000000001,\"sitPixel\":40,\"toler\":-26},"
              "{\"sit\":0.40000000000000002,\"sitPixel\":80,\"toler\":0}]\n");
    EXPECT_EQ(m.Srt(), kSrt);
    EXPECT_EQ(RunCli({"tolerances", m.Path()}).status, 2);
    EXPECT_EQ(RunCli({"tolerances", m.Path(), "--width", "x"}).status, 2);
}

// The layer 1 line must come back byte for byte, and the edited line must keep its override tag
// while its times move.
TEST(CliTiming, AssEditsOnlyTheEditedLayer) {
    const std::string ass =
        "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
        "Dialogue: 1,0:00:01.00,0:00:02.00,Sign,,0,0,0,,sign\r\n"
        "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,{\\i1}talk\r\n";
    Media m(ass, ".ass");
    const auto r = RunCli({"shift", m.Path(), "1", "--layer", "0"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        ReadBytes(m.dir.File("film.ass")),
        "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
        "Dialogue: 1,0:00:01.00,0:00:02.00,Sign,,0,0,0,,sign\r\n"
        "Dialogue: 0,0:00:04.00,0:00:05.00,Default,,0,0,0,,{\\i1}talk\r\n");
}

}  // namespace
}  // namespace tle::test
