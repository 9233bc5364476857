/*
 * Starts real programs through the runner: a name is looked up, the path found is started with a
 * list of arguments, and the exit status is awaited for a limited number of milliseconds.
 * Temporary directories serve as the program's own directory and as PATH to make the lookup order
 * visible.
 */
#include "media/posix_process_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/test_paths.h"

namespace tle {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

TEST(PosixProcessRunner, FindsProgramsBesideItselfFirstThenOnPath) {
    TempDir own, onPath;
    for (const TempDir* d : {&own, &onPath}) {
        WriteBytes(d->File("tool"), "#!/bin/sh\n");
        ::chmod(d->File("tool").c_str(), 0755);
    }
    WriteBytes(onPath.File("plain"), "not executable");
    // The relative entry comes first and must not end the search: tool is still found in the
    // directory after it.
    const std::string path = "relative:" + onPath.Path().string() + ":/usr/bin:/bin";

    EXPECT_EQ(PosixProcessRunner(own.Path().string(), path).FindProgram("tool"), own.File("tool"));
    EXPECT_EQ(PosixProcessRunner("", path).FindProgram("tool"), onPath.File("tool"));
    EXPECT_EQ(PosixProcessRunner("", path).FindProgram("plain"), "") << "not executable";
    EXPECT_EQ(PosixProcessRunner("", path).FindProgram("../tool"), "");
    EXPECT_EQ(PosixProcessRunner("", "/nonexistent").FindProgram("sh"), "");
    EXPECT_NE(PosixProcessRunner("", "/usr/bin:/bin").FindProgram("sh"), "");
}

TEST(PosixProcessRunner, PassesEveryArgumentUntouched) {
    TempDir dir;
    const std::string awkward = dir.File("a \"b\" $HOME 'c'; touch x `id` *.wav");
    WriteBytes(awkward, "payload");
    PosixProcessRunner runner;
    // The copy succeeds only if the whole name arrives as one argument.
    auto cp = runner.Start(runner.FindProgram("cp"), {awkward, dir.File("copy")});
    ASSERT_TRUE(cp);
    EXPECT_EQ(cp->WaitFor(10000), 0);
    EXPECT_EQ(ReadBytes(dir.File("copy")), "payload");
    EXPECT_FALSE(std::filesystem::exists(dir.File("x"))) << "no shell ran";
}

TEST(PosixProcessRunner, ReportsExitStatusTimeoutAndKill) {
    PosixProcessRunner runner;
    EXPECT_EQ(runner.Start(runner.FindProgram("true"), {})->WaitFor(10000), 0);
    EXPECT_EQ(runner.Start(runner.FindProgram("false"), {})->WaitFor(10000), 1);
    auto sleeper = runner.Start(runner.FindProgram("sleep"), {"30"});
    ASSERT_TRUE(sleeper);
    // Running out of time gives no status and leaves the process alive for Kill to end.
    EXPECT_EQ(sleeper->WaitFor(50), std::nullopt);
    sleeper->Kill();
    // Death by a signal is reported as 128 plus its number, 137 for SIGKILL, and must be known at
    // once, as a limit of 0 allows no waiting.
    EXPECT_EQ(sleeper->WaitFor(0), 128 + 9);
    EXPECT_EQ(runner.Start("/nonexistent/program", {}), nullptr);
}

}  // namespace
}  // namespace tle
