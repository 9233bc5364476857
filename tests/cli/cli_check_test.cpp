// tarvik-cli check and fix on real files: the JSON they print, what fix writes, and the corpus.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "audio/shot_file.h"
#include "cli/cli_document_support.h"
#include "document/subtitle_reader.h"
#include "support/fake_dialogs.h"

namespace tle {
namespace {

namespace fs = std::filesystem;
using test::RunCli;

// One problem of each kind the command line can see without cuts, at 25 frames a second.
constexpr const char* kSrt =
    "1\n00:00:01,000 --> 00:00:03,000\nFine\n\n"
    "2\n00:00:04,000 --> 00:00:05,000\nThis line has far too many words for one second\n\n"
    "3\n00:00:06,000 --> 00:00:06,500\nOk\n\n"
    "4\n00:00:08,000 --> 00:00:16,000\nLong\n\n"
    "5\n00:00:17,000 --> 00:00:20,000\nGap\n\n"
    "6\n00:00:20,040 --> 00:00:23,000\nFine\n\n";

// Collects the indexes in the order printed and keeps repeats, so a line with three problems
// appears three times. The pattern accepts a minus sign so that a negative index reaches the
// caller's range check instead of being skipped. The regex is a named object because the iterators
// refer to it while they run.
std::vector<int> Indexes(const std::string& json) {
    std::vector<int> out;
    const std::regex index(R"re("index": (-?\d+))re");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), index); it != std::sregex_iterator(); ++it)
        out.push_back(std::stoi((*it)[1]));
    return out;
}

TEST(CliCheck, PrintsEveryProblemWithItsValueAndLimit) {
    test::TempDir dir;
    test::WriteBytes(dir.File("film.srt"), kSrt);
    const auto r = RunCli({"check", dir.File("film.mp4"), "--fps", "25"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Indexes count from zero, so entry 2 of the file is index 1. Its text has 38 characters
    // without the spaces and lasts one second, hence 38. The gap from 20.000 to 20.040 is 40 ms,
    // one frame at 25 a second, and is reported on the line before it.
    EXPECT_EQ(r.out,
              "{\"problems\": [{\"index\": 1, \"kind\": \"reading-speed\", \"value\": 38, \"limit\": 17}, "
              "{\"index\": 2, \"kind\": \"too-short\", \"value\": 0.5, \"limit\": 0.83}, "
              "{\"index\": 3, \"kind\": \"too-long\", \"value\": 8, \"limit\": 7}, "
              "{\"index\": 4, \"kind\": \"gap\", \"value\": 1, \"limit\": 2}]}\n");
    EXPECT_EQ(test::ReadBytes(dir.File("film.srt")), kSrt) << "check writes nothing";

    // Each limit is loosened just far enough. The duration of 0.5 s and the gap of one frame now
    // equal their limits, which shows that a value exactly at the limit is no problem.
    const auto loose = RunCli({"check", dir.File("film.mp4"), "--fps", "25", "--cps", "40", "--min-duration",
                               "0.5", "--max-duration", "9", "--min-gap-frames", "1"});
    ASSERT_EQ(loose.status, 0) << loose.err;
    EXPECT_EQ(loose.out, "{\"problems\": []}\n");

    // A value that is no number, a negative duration, a frame rate of zero and an option without
    // its value are all usage errors.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--cps", "x"},
                                                {"--min-duration", "-1"},
                                                {"--fps", "0"},
                                                {"--min-gap-frames"}}) {
        std::vector<std::string> args = {"check", dir.File("film.mp4")};
        args.insert(args.end(), bad.begin(), bad.end());
        EXPECT_EQ(RunCli(args).status, 2) << bad[0];
    }
}

// The frame rate comes from the film when it has a picture: at 10 frames a second a gap of 40 ms
// is less than one frame.
TEST(CliCheck, CountsGapsInTheFilmsOwnFrames) {
    test::TempDir dir;
    const std::string film = dir.File("film.mp4");
    // Only the frame rate of this one-second film matters; the subtitles may lie after its end.
    ASSERT_EQ(test::RunProgram("ffmpeg", {"-nostdin", "-v", "error", "-f", "lavfi", "-i",
                                          "testsrc=size=64x48:rate=10", "-t", "1", film})
                  .status,
              0);
    test::WriteBytes(dir.File("film.srt"),
                     "1\n00:00:01,000 --> 00:00:03,000\nFine\n\n2\n00:00:03,200 --> 00:00:05,000\nFine\n\n");
    const auto r = RunCli({"check", film});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "{\"problems\": []}\n") << "two frames of 100 ms lie in the 200 ms gap";
    // Asking for three frames makes the count visible: 200 ms are 2 frames at 10 a second, but
    // would be 5 at 25 and then pass.
    const auto strict = RunCli({"check", film, "--min-gap-frames", "3"});
    EXPECT_EQ(strict.out,
              "{\"problems\": [{\"index\": 0, \"kind\": \"gap\", \"value\": 2, \"limit\": 3}]}\n");
}

// The cuts come from the film's companion that tarvik-cli shots keeps.
TEST(CliCheck, PointsNearACutOfTheShotsCompanion) {
    test::TempDir dir;
    test::WriteBytes(dir.File("film.mkv"), "media");
    // The cut is given in milliseconds: 24920 here is the 24.92 in the JSON below.
    test::WriteBytes(dir.File("film.shots"), ShotFileText({40.0, {24920}}, 5));
    test::WriteBytes(dir.File("film.srt"),
                     "1\n00:00:20,000 --> 00:00:24,880\nBefore\n\n"
                     "2\n00:00:25,000 --> 00:00:28,000\nAfter\n\n");
    const auto r = RunCli({"check", dir.File("film.mkv")});
    ASSERT_EQ(r.status, 0) << r.err;
    // With frames of 40 ms, the end at 24.880 lies one frame before the cut and the start at
    // 25.000 two frames after it.
    EXPECT_EQ(r.out,
              "{\"problems\": [{\"index\": 0, \"kind\": \"shot-change\", \"value\": 1, \"limit\": 12, "
              "\"point\": \"out\", \"shot\": 24.92}, {\"index\": 1, \"kind\": \"shot-change\", \"value\": 2, "
              "\"limit\": 12, \"point\": \"in\", \"shot\": 24.92}]}\n");
    const auto fixed = RunCli({"fix", dir.File("film.mkv")});
    ASSERT_EQ(fixed.status, 0) << fixed.err;
    EXPECT_EQ(fixed.out, "{\"moved\": 2, \"unfixed\": []}\n");
    const std::string srt = test::ReadBytes(dir.File("film.srt"));
    // The end goes to two frames before the cut (24.920 - 0.080) and the start onto the cut
    // itself. That also leaves the smallest allowed gap of two frames between the lines, so the
    // check at the end finds nothing.
    EXPECT_NE(srt.find("00:00:20,000 --> 00:00:24,840"), std::string::npos) << srt;
    EXPECT_NE(srt.find("00:00:24,920 --> 00:00:28,000"), std::string::npos) << srt;
    EXPECT_EQ(RunCli({"check", dir.File("film.mkv")}).out, "{\"problems\": []}\n");
}

TEST(CliFix, WritesTheMendedTimingsAndListsWhatItCouldNotFix) {
    test::TempDir dir;
    test::WriteBytes(dir.File("film.srt"), std::string(kSrt) +
                                               "7\n00:00:23,050 --> 00:00:23,300\nSqueezed\n\n"
                                               "8\n00:00:23,350 --> 00:00:26,000\nFine\n\n");
    const auto r = RunCli({"fix", dir.File("film.mp4"), "--fps", "25"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The squeezed line is as short as the editor allows (0.3 s) and has no room on either side.
    EXPECT_EQ(r.out,
              "{\"moved\": 2, \"unfixed\": [{\"index\": 6, \"kind\": \"too-short\", \"value\": 0.3, "
              "\"limit\": 0.83}, {\"index\": 6, \"kind\": \"gap\", \"value\": 1, \"limit\": 2}]}\n");
    const std::string srt = test::ReadBytes(dir.File("film.srt"));
    // 6.000 plus the minimum of 0.83 s; the next line starts at 8.000, so there is room to
    // lengthen this one.
    EXPECT_NE(srt.find("00:00:06,000 --> 00:00:06,830"), std::string::npos) << srt;
    // The next line starts at 20.040, and two frames of 40 ms before that is 19.960. The end gives
    // way, not the start of the next line.
    EXPECT_NE(srt.find("00:00:17,000 --> 00:00:19,960"), std::string::npos) << srt;
    EXPECT_NE(srt.find("This line has far too many words"), std::string::npos) << "texts stay";
    EXPECT_TRUE(fs::exists(dir.File("film.srt.bak"))) << "the file as it was is kept";
    const auto after = RunCli({"check", dir.File("film.mp4"), "--fps", "25"});
    EXPECT_EQ(Indexes(after.out), (std::vector<int>{1, 3, 6, 6, 6})) << after.out;

    const auto nothing = RunCli({"fix", dir.File("none.mp4")});
    EXPECT_EQ(nothing.status, 0) << "a film without subtitles has nothing to fix";
}

// Every corpus file: the check names only lines that exist, and after the fix the only mechanical
// problems left are the ones it listed.
TEST(CliCheck, CorpusFilesCheckAndFix) {
    const fs::path corpus = test::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".srt" && ext != ".ass" && ext != ".ssa") continue;
        const std::string name = entry.path().filename().string();
        test::TempDir dir;
        // Work on a copy in a folder of its own: fix writes the file, and the corpus must stay as
        // it is for later runs.
        test::WriteBytes(dir.File("film" + ext), test::ReadBytes(entry.path()));
        const auto r = RunCli({"check", dir.File("film.mkv")});
        // A corpus file may be refused, but only with status 1; a usage error or a crash still
        // fails the test.
        if (r.status != 0) {
            EXPECT_EQ(r.status, 1) << name << r.err;
            continue;
        }
        ++checked;
        // Load the same file through the library, before fix changes it, to learn how many
        // subtitles the printed indexes may refer to.
        LoadRequest req;
        req.BaseName = dir.File("film");
        req.WsFileName = dir.File("film.ws");
        Document doc;
        test::FakeDialogs dialogs;
        ASSERT_TRUE(SubtitleLoad(req, doc, dialogs).ok) << name;
        for (int i : Indexes(r.out)) {
            EXPECT_GE(i, 0) << name;
            EXPECT_LT(i, static_cast<int>(doc.Subs.size())) << name;
        }
        const auto fixed = RunCli({"fix", dir.File("film.mkv")});
        ASSERT_EQ(fixed.status, 0) << name << fixed.err;
        const auto again = RunCli({"check", dir.File("film.mkv")});
        // Cut off what comes before the list, so that the search below looks only at the entries
        // fix says it left.
        const std::string unfixed = fixed.out.substr(fixed.out.find("\"unfixed\""));
        for (const char* kind : {"gap", "too-short"}) {
            // Matches an entry up to its kind, such as {"index": 6, "kind": "gap", and leaves out
            // value and limit, so only line and kind have to agree. Only these two kinds are
            // compared, because fix leaves fast and long lines without listing them.
            const std::regex entry_re(std::string(R"re(\{"index": (\d+), "kind": ")re") + kind + "\"");
            for (auto it = std::sregex_iterator(again.out.begin(), again.out.end(), entry_re);
                 it != std::sregex_iterator(); ++it) {
                EXPECT_NE(unfixed.find((*it)[0].str()), std::string::npos) << name << ": " << (*it)[0];
            }
        }
    }
    // Guards against a pass in which nearly every file was refused and nothing was compared.
    EXPECT_GT(checked, 20);
}

}  // namespace
}  // namespace tle
