/*
 * Checks the cutting of one subtitle's span out of a film, without running ffmpeg.
 * CutVideoCommandFor builds the names and arguments, and ButtonCutVideoClick either refuses or
 * starts a job. The job's Poll reports progress and, once the process has ended, puts the staging
 * file under the clip's name or shows an error. One fake runner finds no program; the other hands
 * out a process whose exit status the test sets, while the test itself writes the staging file.
 * That runner must outlive its jobs, because the process keeps pointers into it.
 */
#include "audio/cut_video.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fake_dialogs.h"
#include "support/test_paths.h"

namespace tle {
namespace {

// Times are in hundredths of a second: 6250 is 62.50 s, or 00:01:02.50, and the length is 6500 -
// 6250 = 250, or 2.50 s. The number in the file name is the index plus one.
TEST(CutVideoCommandFor, NamesTheSpanOfTheSubtitleInFocus) {
    // Subtitle 12 (index 11) from 0:01:02.50 to 0:01:05.00.
    const auto cmd = CutVideoCommandFor("/a/film.mkv", "/a/film", 11, 6250, 6500, "Ab3dE9");
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->output, "/a/film-12.mkv");
    EXPECT_EQ(cmd->staging, "/a/film-12.Ab3dE9.part.mkv")
        << "ffmpeg writes a part file of the cut's own, named into place at the end";
    // ffmpeg applies options to the file named after them, so -ss before -i seeks in the film and
    // -t limits the clip. The "file:" prefix keeps a colon in a path from being read as a
    // protocol.
    const std::vector<std::string> expected = {"-nostdin",
                                               "-y",
                                               "-ss",
                                               "00:01:02.50",
                                               "-i",
                                               "file:/a/film.mkv",
                                               "-acodec",
                                               "copy",
                                               "-vcodec",
                                               "copy",
                                               "-t",
                                               "00:00:02.50",
                                               "file:/a/film-12.Ab3dE9.part.mkv"};
    EXPECT_EQ(cmd->args, expected);
    // The extension ".webmx1" is cut to five characters, the dot included, which gives ".webm".
    EXPECT_EQ(CutVideoCommandFor("/a/film.webmx1", "/a/film", 0, 0, 100, "t")->output, "/a/film-1.webm")
        << "five at most";
    EXPECT_FALSE(CutVideoCommandFor("/a/film.mkv", "/a/film", -1, 0, 100, "t"));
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
    // Three refusals but two boxes: index 2 meets the existing film-3.mkv, index 3 fails for want
    // of ffmpeg, and -1, no subtitle, is refused silently.
    ASSERT_EQ(dialogs.errors.size(), 2u);
    EXPECT_EQ(dialogs.errors[0], "　　" + dir.File("film-3.mkv") + " 已经存在，没有覆盖它。");
    EXPECT_NE(dialogs.errors[1].find("＂ffmpeg＂"), std::string::npos);
}

// A program that ends when the test says so.
class ScriptedProcess final : public RunningProcess {
public:
    explicit ScriptedProcess(std::optional<int>* status, bool* killed) : m_status(status), m_killed(killed) {}
    // Ignores the timeout and answers at once; an empty status means that the process is still
    // running.
    std::optional<int> WaitFor(int) override { return *m_status; }
    void Kill() override { *m_killed = true; }

private:
    std::optional<int>* m_status;
    bool* m_killed;
};

class ScriptedRunner final : public ProcessRunner {
public:
    std::string FindProgram(const std::string&) const override { return "/usr/bin/ffmpeg"; }
    std::unique_ptr<RunningProcess> Start(const std::string&, const std::vector<std::string>& a) override {
        args = a;
        // Passes the addresses of the runner's own fields, so a test can end the process by
        // setting status after the job has taken ownership, and can read killed once the process
        // object is gone.
        return std::make_unique<ScriptedProcess>(&status, &killed);
    }
    std::vector<std::string> args;
    std::optional<int> status;
    bool killed = false;
};

TEST(CutVideoJob, ProgressThenTheClipUnderItsNameOrABox) {
    const struct {
        const char* name;
        int status;
        bool appears;  // a file of the clip's name appears while ffmpeg works
        bool ok;
        const char* error;  // the start of the box, "" for none
    } cases[] = {
        {"done", 0, false, true, ""},
        {"ffmpeg failed", 1, false, false, "没能剪出来（ffmpeg 退出码 1）"},
        {"the name was taken meanwhile", 0, true, false, "已经存在，没有覆盖它"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        test::WriteBytes(dir.File("film.mkv"), std::string(100000, 'v'));  // 100 s: 1000 bytes a second
        ScriptedRunner runner;
        test::FakeDialogs dialogs;
        auto job =
            ButtonCutVideoClick(runner, dialogs, dir.File("film.mkv"), dir.File("film"), 0, 1000, 3000, 100);
        ASSERT_TRUE(job) << c.name;
        const std::string staging = job->Staging();
        // The span from 1000 to 3000 is 20 s, or 20000 bytes at 1000 bytes a second; 5000 of them
        // are 25 percent.
        test::WriteBytes(staging, std::string(5000, 'p'));  // a quarter of 20 s
        CutProgress p = job->Poll();
        EXPECT_TRUE(p.Running) << c.name;
        EXPECT_EQ(p.Percent, 25) << c.name;
        EXPECT_EQ(p.Tips, "剪视频片断：" + dir.File("film-1.mkv") + "……") << c.name;
        // Written after the start, when the check for an existing clip has already passed, so the
        // finishing Poll has to notice the file itself.
        if (c.appears) test::WriteBytes(dir.File("film-1.mkv"), "another clip");
        runner.status = c.status;
        p = job->Poll();
        EXPECT_TRUE(p.Finished && !p.Running) << c.name;
        EXPECT_EQ(p.Ok, c.ok) << c.name;
        EXPECT_FALSE(std::filesystem::exists(staging)) << c.name;
        const std::string clip = c.ok ? std::string(5000, 'p') : c.appears ? "another clip" : "";
        EXPECT_EQ(std::filesystem::exists(dir.File("film-1.mkv")), c.ok || c.appears) << c.name;
        if (!clip.empty()) {
            EXPECT_EQ(test::ReadBytes(dir.File("film-1.mkv")), clip) << c.name;
        }
        if (*c.error) {
            ASSERT_EQ(dialogs.errors.size(), 1u) << c.name;
            EXPECT_NE(dialogs.errors[0].find(c.error), std::string::npos) << dialogs.errors[0];
        } else {
            EXPECT_TRUE(dialogs.errors.empty()) << c.name;
            EXPECT_EQ(p.Tips, "视频片断已剪好：" + dir.File("film-1.mkv"));
        }
        EXPECT_FALSE(job->Poll().Finished) << "the end is told once";
        job.reset();
        // The process had already ended, so destroying the job must not kill it.
        EXPECT_FALSE(runner.killed) << c.name;
    }
}

TEST(CutVideoJob, ACutStillRunningIsStoppedAndLeavesNothing) {
    test::TempDir dir;
    ScriptedRunner runner;
    test::FakeDialogs dialogs;
    auto job = ButtonCutVideoClick(runner, dialogs, dir.File("film.mkv"), dir.File("film"), 1, 0, 100);
    ASSERT_TRUE(job);
    ASSERT_TRUE(std::filesystem::exists(job->Staging())) << "the staging name is taken at once";
    EXPECT_EQ(runner.args.back(), "file:" + job->Staging());
    // A second cut of the same subtitle while the first runs stages under a name of its own.
    ScriptedRunner second;
    auto again = ButtonCutVideoClick(second, dialogs, dir.File("film.mkv"), dir.File("film"), 1, 0, 100);
    ASSERT_TRUE(again);
    EXPECT_NE(again->Staging(), job->Staging());
    EXPECT_EQ(std::filesystem::path(again->Staging()).extension(), ".mkv") << "ffmpeg knows the container";
    const std::string staging = job->Staging();
    test::WriteBytes(staging, "half");
    // Destroying a job whose process still runs kills the process and removes the staging file.
    job.reset();
    again.reset();
    EXPECT_TRUE(runner.killed && second.killed);
    EXPECT_FALSE(std::filesystem::exists(staging));
    // The film itself was not created here, so an empty folder means that both staging files are
    // gone and no clip was made.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "nothing left";
}

}  // namespace
}  // namespace tle
