// Two programs saving one subtitle file at the same moment (two editors, or the editor and a script
// running tarvik-cli): every time, the file is one whole version and each exit status is true.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "app/editor_fakes.h"
#include "cli/cli_document_support.h"
#include "document/time_codes.h"

namespace tle {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::RunCli;
using test::TempDir;
using test::WriteBytes;

// Starts tarvik-cli with ARGS, its output thrown away.
pid_t StartCli(const std::vector<std::string>& args, const std::string& configDir) {
    const std::string program = (test::BinDir() / "tarvik-cli").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::setenv("TARVIK_CONFIG_DIR", configDir.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

int ExitStatus(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A few hundred subtitles, so that a save takes long enough to meet the other one.
std::string Srt() {
    std::string s;
    for (int i = 0; i < 400; ++i) {
        s += std::to_string(i + 1) + "\r\n" + IntToTimeStr(i * 200) + " --> " + IntToTimeStr(i * 200 + 150) +
             "\r\nline " + std::to_string(i) + " 字幕\r\n\r\n";
    }
    return s;
}

TEST(CliConcurrency, TwoSavesOfOneFileLeaveOneWholeVersionAndTellTheTruth) {
    TempDir dir;
    TempDir config;
    const std::string film = dir.File("film.mkv");
    const std::string srt = dir.File("film.srt");
    const std::string original = Srt();
    WriteBytes(dir.File("film.ws"), std::string(400'000, '\0'));
    // The versions: each save alone, and one after the other (the later then reads the earlier's).
    const auto shiftedBy = [&](const std::string& from, int seconds) {
        WriteBytes(srt, from);
        EXPECT_EQ(RunCli({"shift", film, std::to_string(seconds)}, config.Path().string()).status, 0);
        fs::remove(srt + ".bak");
        return ReadBytes(srt);
    };
    const std::string one = shiftedBy(original, 1);
    const std::string two = shiftedBy(original, 2);
    const std::string both = shiftedBy(one, 2);
    ASSERT_EQ(shiftedBy(two, 1), both);
    ASSERT_TRUE(one != two && two != both);

    for (int trial = 0; trial < 50; ++trial) {
        WriteBytes(srt, original);
        const pid_t a = StartCli({"shift", film, "1"}, config.Path().string());
        const pid_t b = StartCli({"shift", film, "2"}, config.Path().string());
        // Each save waits for the other: both succeed, and say so.
        ASSERT_EQ(ExitStatus(a), 0) << "trial " << trial;
        ASSERT_EQ(ExitStatus(b), 0) << "trial " << trial;
        const std::string now = ReadBytes(srt);
        const std::string bak = ReadBytes(srt + ".bak");
        // Neither shift is lost: the later finds the earlier's file and shifts that one.
        ASSERT_EQ(now, both) << "trial " << trial << ": " << now.size() << " bytes";
        // The later save kept, as its backup, the whole file it read: the one the earlier wrote.
        ASSERT_TRUE((bak == one || bak == two) && bak != now) << "trial " << trial;
        ASSERT_EQ(Listing(dir.Path()), (std::set<std::string>{"film.srt", "film.srt.bak", "film.ws"}))
            << "trial " << trial;
        fs::remove(srt + ".bak");
    }
}

// tarvik-cli shifts the file while the editor has it open: the editor's next write finds the shifted
// version, and whichever the user keeps, the other stays beside the film.
TEST(CliConcurrency, AShiftWhileTheEditorHoldsTheFileIsNeitherLostNorLosesTheEdits) {
    for (const int choice : {0, 1}) {
        SCOPED_TRACE(choice == 0 ? "the shifted version loaded" : "the editor's version kept");
        test::EditorFixture f;
        f.Open();
        f.editor->FormLayoutFor(test::Client(1280, 800));
        ASSERT_EQ(f.editor->AppState(), 5);
        const auto edit = [&] {
            f.editor->Timer4ShowWavTimer();
            f.editor->Session().Engine.Move(1, f.editor->Session().Settings.KeyStep());
            f.editor->Timer4SaveFileTimer();
        };
        edit();
        TempDir config;
        ASSERT_EQ(RunCli({"shift", f.Film(), "2"}, config.Path().string()).status, 0);
        const std::string shifted = ReadBytes(f.dir.File("film.ass"));
        ASSERT_NE(shifted.find("Dialogue: 0,0:00:07.20,0:00:10.20"), std::string::npos) << shifted;
        f.dialogs.choice = choice;
        edit();
        ASSERT_EQ(f.dialogs.choices.size(), 1u);
        const std::string now = ReadBytes(f.dir.File("film.ass"));
        if (choice == 0) {
            EXPECT_EQ(now, shifted);
            EXPECT_NE(ReadBytes(f.dir.File("film.mine.ass")).find("Dialogue: 0,0:00:05.40,0:00:08.40"),
                      std::string::npos);
            EXPECT_EQ(f.editor->Doc().Subs[0].TimeIn, 720);
        } else {
            EXPECT_EQ(ReadBytes(f.dir.File("film.other.ass")), shifted);
            EXPECT_NE(now.find("Dialogue: 0,0:00:05.40,0:00:08.40"), std::string::npos);
        }
        // The shift kept, as its backup, the file as it found it: the editor's first write.
        EXPECT_NE(ReadBytes(f.dir.File("film.ass.bak")).find("Dialogue: 0,0:00:05.20,0:00:08.20"),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace tle
