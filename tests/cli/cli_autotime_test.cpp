// tarvik-cli autotime on a film that has only its script beside it: the subtitle file is made from
// the .txt, the analysis is run, and every line lands on its speech.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "audio/wave_file.h"
#include "cli/cli_document_support.h"

namespace tle {
namespace {

using test::ProcessOutput;
using test::ReadBytes;
using test::RunCli;
using test::RunProgram;
using test::TempDir;
using test::WriteBytes;

struct Line {
    std::string text, voice;
    double pause;  // silence before it, in seconds
    double start = 0, end = 0;
};

double SecondsOf(const std::string& wav) {
    TReadWaveFile reader;
    if (!reader.Open(wav) || reader.FFormat().nAvgBytesPerSec == 0) return 0;
    return double(reader.FSize()) / reader.FFormat().nAvgBytesPerSec;
}

// The lines spoken by other voices than the auto-timing's, cut to their sound and laid after their
// pauses, then muxed with a test picture into FILM. False when a tool failed.
bool MakeFilm(const TempDir& dir, std::vector<Line>& lines, const std::string& film) {
    std::vector<std::string> join = {"-q"};
    double t = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string raw = dir.File("raw" + std::to_string(i) + ".wav");
        const std::string cut = dir.File("cut" + std::to_string(i) + ".wav");
        const std::string part = dir.File("part" + std::to_string(i) + ".wav");
        if (RunProgram("espeak-ng", {"-v", lines[i].voice, "-s", "190", "-p", "65", "-w", raw, lines[i].text})
                .status != 0)
            return false;
        // Leading and trailing silence off, so that the truth is where the voice is.
        if (RunProgram("sox", {"-q", raw, "-r", "48000", "-c", "1", cut, "silence", "1", "0.01", "0.5%",
                               "reverse", "silence", "1", "0.01", "0.5%", "reverse"})
                .status != 0)
            return false;
        if (RunProgram("sox", {"-q", cut, part, "pad", std::to_string(lines[i].pause), "0"}).status != 0)
            return false;
        lines[i].start = t + lines[i].pause;
        lines[i].end = lines[i].start + SecondsOf(cut);
        t = lines[i].end;
        join.push_back(part);
    }
    join.push_back(dir.File("speech.wav"));
    join.insert(join.end(), {"pad", "0", "1.5"});
    if (RunProgram("sox", join).status != 0) return false;
    return RunProgram("ffmpeg",
                      {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=96x64:rate=10",
                       "-i", dir.File("speech.wav"), "-shortest", "-c:v", "mpeg4", "-c:a", "aac", film})
               .status == 0;
}

// In- and out-points of the dialogue lines of an ASS file, in seconds.
std::vector<std::pair<double, double>> TimesOf(const std::string& ass) {
    std::vector<std::pair<double, double>> times;
    const std::regex line(R"(Dialogue: \d,(\d):(\d\d):(\d\d)\.(\d\d),(\d):(\d\d):(\d\d)\.(\d\d),)");
    for (auto it = std::sregex_iterator(ass.begin(), ass.end(), line); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        const auto at = [&](int k) {
            return std::stoi(m[k]) * 3600 + std::stoi(m[k + 1]) * 60 + std::stoi(m[k + 2]) +
                   std::stoi(m[k + 3]) / 100.0;
        };
        times.push_back({at(1), at(5)});
    }
    return times;
}

TEST(CliAutoTime, TimesAFilmThatHasOnlyItsScript) {
    TempDir dir;
    const std::string film = dir.File("my film.mkv");
    std::vector<Line> lines = {{"Where did you put the keys?", "en-us+f3", 1.2},
                               {"他说明天早上八点出发，不要迟到。", "cmn+m3", 1.0},
                               {"I left them on the kitchen table, next to the bread.", "en-us+f3", 0.7}};
    ASSERT_TRUE(MakeFilm(dir, lines, film)) << "espeak-ng, sox and ffmpeg make the film";
    WriteBytes(dir.File("my film.txt"), lines[0].text + "\n" + lines[1].text + "\n" + lines[2].text + "\n");

    const ProcessOutput r = RunCli({"autotime", film});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::regex_match(r.out, std::regex(R"(\{"timed": 3, "unsure": \[(\d+(, \d+)*)?\]\}\n)")))
        << r.out;
    EXPECT_NE(r.err.find("no analysis yet"), std::string::npos)
        << "it says why it runs the analysis: " << r.err;
    EXPECT_NE(r.err.find(dir.File("my film.wav") + ", " + dir.File("my film.ws") + " and " +
                         dir.File("my film.ai")),
              std::string::npos)
        << "it names the files it lacks: " << r.err;
    for (const char* ext : {".wav", ".ws", ".ai", ".ass", ".ass.bak"})
        EXPECT_TRUE(std::filesystem::exists(dir.File(std::string("my film") + ext))) << ext;

    const std::string ass = ReadBytes(dir.File("my film.ass"));
    const auto times = TimesOf(ass);
    ASSERT_EQ(times.size(), 3u) << ass;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(times[i].first, lines[i].start, 0.1) << "line " << i;
        // The out-point delay (0.3 s by default) keeps the line up after the voice stops.
        EXPECT_NEAR(times[i].second,
                    std::min(lines[i].end + 0.3, i + 1 < 3 ? lines[i + 1].start - 0.05 : 1e9), 0.15)
            << "line " << i;
    }
    EXPECT_NE(ReadBytes(dir.File("my film.ass.bak")).find("8:00:00.00"), std::string::npos)
        << "the file as the .txt made it is kept";

    // Nothing is parked any more: a second run times nothing and leaves the file alone.
    const ProcessOutput again = RunCli({"autotime", film});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "{\"timed\": 0, \"unsure\": []}\n");
    EXPECT_EQ(again.err.find("no analysis yet"), std::string::npos) << again.err;
    EXPECT_EQ(ReadBytes(dir.File("my film.ass")), ass);
}

TEST(CliAutoTime, RefusesBadArgumentsAndAMissingFilm) {
    TempDir dir;
    EXPECT_EQ(RunCli({"autotime"}).status, 2);
    EXPECT_EQ(RunCli({"autotime", dir.File("a.mkv"), "--language", "en; rm"}).status, 2);
    const ProcessOutput missing = RunCli({"autotime", dir.File("nothing here.mkv")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir.File("nothing here.ass")));
}

}  // namespace
}  // namespace tle
