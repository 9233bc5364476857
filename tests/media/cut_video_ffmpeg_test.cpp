// The cut of a subtitle's span with the real ffmpeg: the clip appears beside the film under its
// name, about as long as the subtitle, and a second cut of the same subtitle is refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/cut_video.h"
#include "cli/cli_document_support.h"
#include "media/posix_process_runner.h"
#include "media_fixtures.h"
#include "support/fake_dialogs.h"

namespace tle {
namespace {

TEST(CutVideoWithFfmpeg, TheSubtitlesSpanBecomesAClipBesideTheFilm) {
    test::TempDir dir;
    ASSERT_TRUE(test::MakeFilm(dir.File("film.mkv"), 4.0));
    PosixProcessRunner runner;
    test::FakeDialogs dialogs;
    auto job = ButtonCutVideoClick(runner, dialogs, dir.File("film.mkv"), dir.File("film"), 2, 100, 250, 4);
    ASSERT_TRUE(job);
    CutProgress p;
    for (int i = 0; i < 600 && !(p = job->Poll(100)).Finished; ++i) {
        EXPECT_TRUE(p.Running);
        EXPECT_GE(p.Percent, 1);
    }
    ASSERT_TRUE(p.Ok) << ::testing::PrintToString(dialogs.errors);
    EXPECT_FALSE(std::filesystem::exists(dir.File("film-3.part.mkv")));
    const auto probe = test::RunProgram("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of",
                                                    "csv=p=0", dir.File("film-3.mkv")});
    ASSERT_EQ(probe.status, 0) << probe.err;
    const double seconds = std::stod(probe.out);
    EXPECT_GT(seconds, 1.2);
    EXPECT_LT(seconds, 1.8);

    const std::string clip = test::ReadBytes(dir.File("film-3.mkv"));
    EXPECT_FALSE(ButtonCutVideoClick(runner, dialogs, dir.File("film.mkv"), dir.File("film"), 2, 0, 300, 4));
    EXPECT_EQ(test::ReadBytes(dir.File("film-3.mkv")), clip);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], "　　" + dir.File("film-3.mkv") + " 已经存在，没有覆盖它。");
}

}  // namespace
}  // namespace tle
