// tarvik-cli shots on films made here.
#include <gtest/gtest.h>

#include "cli/cli_document_support.h"
#include "support/shot_films.h"

namespace tle {
namespace {

using test::RunCli;
using test::RunProgram;
using test::TempDir;

// Has ffmpeg generate films with known cuts, runs tarvik-cli shots on them and compares the
// printed JSON exactly. It also follows the .shots file kept beside the film: written by the first
// run, replaced when damaged, and not created when the film cannot be read. Exit status 1 stands
// for a film that fails, 2 for a wrong command line.
TEST(CliShots, PrintsTheFrameDurationAndTheCutsAndKeepsThem) {
    TempDir dir;
    const std::string film = dir.File("film.mkv");
    // Cuts at frames 25 and 75; a dissolve in between and a flash are none.
    const test::ShotFilm shots{160,
                               90,
                               25,
                               {{"testsrc2", 25},
                                {"smptebars", 30, "", 0, 0, {10}},
                                {"mandelbrot", 30, "", 0, 10},
                                {"testsrc2", 20, "hue=h=90", 500}}};
    ASSERT_EQ(RunProgram("ffmpeg", test::ShotFilmArguments(shots, film)).status, 0);
    const auto first = RunCli({"shots", film});
    ASSERT_EQ(first.status, 0) << first.err;
    // At 25 frames a second a frame lasts 40 ms, so the cut at frame 25 is at 1000 ms. The
    // dissolve overlaps two parts by 10 frames: 25 + 30 + 30 - 10 = 75, and 75 x 40 = 3000.
    EXPECT_EQ(first.out, "{\"frame_ms\": 40, \"shots\": [1000, 3000]}\n");
    EXPECT_EQ(first.err, "");  // no bar when stderr is no terminal
    ASSERT_TRUE(std::filesystem::exists(dir.File("film.shots")));
    test::WriteBytes(dir.File("film.shots"), test::ReadBytes(dir.File("film.shots")) + "garbage");
    EXPECT_EQ(RunCli({"shots", film}).out, first.out);  // damaged: made again
    EXPECT_EQ(test::ReadBytes(dir.File("film.shots")).find("garbage"), std::string::npos);

    const std::string still = dir.File("still.mp4");
    ASSERT_EQ(RunProgram("ffmpeg", {"-nostdin", "-v", "error", "-f", "lavfi", "-i",
                                    "color=c=navy:s=64x48:r=30:d=2", "-c:v", "libx264", still})
                  .status,
              0);
    const auto s = RunCli({"shots", still});
    EXPECT_EQ(s.status, 0) << s.err;
    // One colour throughout has no cut, and an empty list is still a success. The frame lasts 1000
    // / 30 ms, printed unrounded.
    EXPECT_EQ(s.out, "{\"frame_ms\": 33.333333333333336, \"shots\": []}\n");
}

TEST(CliShots, FailuresAndUsage) {
    TempDir dir;
    const auto missing = RunCli({"shots", dir.File("missing.mkv")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err, "");
    test::WriteBytes(dir.File("broken.mkv"), "no film here");
    EXPECT_EQ(RunCli({"shots", dir.File("broken.mkv")}).status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.File("broken.shots")));
    EXPECT_EQ(RunCli({"shots"}).status, 2);
    // Neither file exists, yet the status is 2 and not 1: the arguments are checked before a film
    // is opened.
    EXPECT_EQ(RunCli({"shots", "a.mkv", "b.mkv"}).status, 2);
    EXPECT_EQ(RunCli({"shots", "a.mkv", "--fast"}).status, 2);
}

}  // namespace
}  // namespace tle
