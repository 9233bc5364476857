#include "audio/cut_video.h"

#include <gtest/gtest.h>

#include "support/fake_dialogs.h"
#include "support/test_paths.h"

namespace tle {
namespace {

TEST(CutVideoCommandFor, NamesTheSpanOfTheSubtitleInFocus) {
    // Subtitle 12 (index 11) from 0:01:02.50 to 0:01:05.00.
    const auto cmd = CutVideoCommandFor("/a/film.mkv", "/a/film", 11, 6250, 6500);
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->output, "/a/film-12.mkv");
    const std::vector<std::string> expected = {
        "-nostdin", "-ss",     "00:01:02.50", "-i", "file:/a/film.mkv", "-acodec",
        "copy",     "-vcodec", "copy",        "-t", "00:00:02.50",      "file:/a/film-12.mkv"};
    EXPECT_EQ(cmd->args, expected);
    EXPECT_EQ(CutVideoCommandFor("/a/film.webmx1", "/a/film", 0, 0, 100)->output, "/a/film-1.webm")
        << "five at most";
    EXPECT_FALSE(CutVideoCommandFor("/a/film.mkv", "/a/film", -1, 0, 100));
}

class NoRunner final : public ProcessRunner {
public:
    std::string FindProgram(const std::string&) const override { return ""; }
    std::unique_ptr<RunningProcess> Start(const std::string&, const std::vector<std::string>&) override {
        ++starts;
        return nullptr;
    }
    int starts = 0;
};

TEST(ButtonCutVideoClick, NeverOverwritesAndNeedsFfmpeg) {
    test::TempDir dir;
    test::WriteBytes(dir.File("film-3.mkv"), "an earlier cut");
    NoRunner runner;
    test::FakeDialogs dialogs;
    EXPECT_FALSE(ButtonCutVideoClick(runner, dialogs, dir.File("film.mkv"), dir.File("film"), 2, 0, 100));
    EXPECT_EQ(test::ReadBytes(dir.File("film-3.mkv")), "an earlier cut");
    EXPECT_FALSE(ButtonCutVideoClick(runner, dialogs, dir.File("film.mkv"), dir.File("film"), 3, 0, 100));
    EXPECT_FALSE(ButtonCutVideoClick(runner, dialogs, dir.File("film.mkv"), dir.File("film"), -1, 0, 100));
    EXPECT_EQ(runner.starts, 0);
    ASSERT_EQ(dialogs.errors.size(), 2u);
    EXPECT_EQ(dialogs.errors[0], "　　" + dir.File("film-3.mkv") + " 已经存在，没有覆盖它。");
    EXPECT_NE(dialogs.errors[1].find("＂ffmpeg＂"), std::string::npos);
}

}  // namespace
}  // namespace tle
