// tarvik-cli's command line as the shell's tools have it: help and version on standard output,
// options in either form and anywhere, -- ending them, errors that name the program.
#include <pty.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "app/command_line_help.h"
#include "cli_document_support.h"
#include "files/media_files.h"

namespace tle::test {
namespace {

// Runs tarvik-cli as a child process and judges it by exit status, standard output, standard error
// and the subtitle file it leaves behind. Most tests build a Film, a folder holding a placeholder
// film and this one-cue subtitle, and pass its path to the command. Two tests hold the built-in
// help against the program, in both directions. The last one runs the program on a
// pseudo-terminal, because the progress bar appears only there.
const char* const kSrt = "1\r\n00:00:10,000 --> 00:00:12,000\r\nfirst\r\n\r\n";

// The film is just the five bytes "media", enough for commands that work on the subtitle beside
// it. dir is declared last but is already constructed when the constructor's body writes into it.
struct Film {
    Film() {
        WriteBytes(dir.File("film.mkv"), "media");
        WriteBytes(dir.File("film.srt"), kSrt);
    }
    std::string Path() const { return dir.File("film.mkv"); }
    std::string Srt() const { return ReadBytes(dir.File("film.srt")); }
    TempDir dir;
};

// "{MEDIA}" in a case's arguments stands for the film's path.
std::vector<std::string> WithMedia(const std::vector<std::string>& args, const std::string& media) {
    std::vector<std::string> out;
    for (const std::string& a : args)
        out.push_back(a == "{MEDIA}" ? media : a);
    return out;
}

TEST(CliOptions, FormsOfTheCommandLine) {
    // kSrt's cue moved by half a second: 10,000 becomes 10,500 here and 09,500 below, with the
    // CRLF line ends kept, since the files are compared byte for byte.
    const std::string later = "1\r\n00:00:10,500 --> 00:00:12,500\r\nfirst\r\n\r\n";
    const std::string earlier = "1\r\n00:00:09,500 --> 00:00:11,500\r\nfirst\r\n\r\n";
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string outStarts;  // what standard output begins with
        std::string errStarts;  // what standard error begins with ("" : nothing on it)
        int shifts = 0;         // the film's subtitles moved half a second later (1) or earlier (-1)
    } cases[] = {
        {"--help", {"--help"}, 0, "usage: tarvik-cli [-q] COMMAND", ""},
        {"-h", {"-h"}, 0, "usage: tarvik-cli [-q] COMMAND", ""},
        {"help of a command", {"shift", "--help"}, 0, "usage: tarvik-cli shift MEDIA SECONDS", ""},
        {"-h after a command's arguments", {"shift", "{MEDIA}", "-h"}, 0, "usage: tarvik-cli shift", ""},
        {"help COMMAND", {"help", "snap"}, 0, "usage: tarvik-cli snap MEDIA", ""},
        {"--version", {"--version"}, 0, "tarvik-cli 3.2\n", ""},
        {"-V", {"-V"}, 0, "tarvik-cli 3.2\n", ""},
        {"-V after a command", {"load", "-V"}, 0, "tarvik-cli 3.2\n", ""},
        {"--opt value", {"shift", "{MEDIA}", "0.5", "--layer", "0"}, 0, "", "", 1},
        {"--opt=value", {"shift", "--layer=0", "{MEDIA}", "0.5"}, 0, "", "", 1},
        {"options first", {"shift", "--min-time", "2", "{MEDIA}", "0.5"}, 0, "", "", 1},
        {"-q before the command", {"-q", "shift", "{MEDIA}", "0.5"}, 0, "", "", 1},
        {"--quiet after it", {"shift", "{MEDIA}", "--quiet", "0.5"}, 0, "", "", 1},
        {"-- ends the options", {"shift", "--", "{MEDIA}", "0.5"}, 0, "", "", 1},
        {"a negative number", {"shift", "{MEDIA}", "-0.5"}, 0, "", "", -1},
        {"a negative number after --", {"shift", "{MEDIA}", "--", "-0.5"}, 0, "", "", -1},
        {"an option after -- is an argument",
         {"load", "--", "{MEDIA}", "--layer"},
         2,
         "",
         "tarvik-cli: expected exactly one MEDIA path\n"},
        {"unknown long option",
         {"shift", "{MEDIA}", "1", "--bogus"},
         2,
         "",
         "tarvik-cli: unknown option --bogus\n"},
        {"unknown option with a value",
         {"load", "{MEDIA}", "--bogus=1"},
         2,
         "",
         "tarvik-cli: unknown option --bogus\n"},
        {"unknown short option", {"load", "{MEDIA}", "-x"}, 2, "", "tarvik-cli: unknown option -x\n"},
        {"unknown option before the command",
         {"--bogus", "load"},
         2,
         "",
         "tarvik-cli: unknown option --bogus\n"},
        {"a value missing",
         {"load", "{MEDIA}", "--layer"},
         2,
         "",
         "tarvik-cli: option --layer needs a value\n"},
        {"a second value missing",
         {"convert", "{MEDIA}", "--play-res", "1920"},
         2,
         "",
         "tarvik-cli: option --play-res needs 2 values\n"},
        {"a flag given a value",
         {"tolerances", "{MEDIA}", "--width=1", "--literal=1"},
         2,
         "",
         "tarvik-cli: option --literal takes no value\n"},
        {"no command", {}, 2, "", "tarvik-cli: no command given\n"},
        {"unknown command", {"frobnicate", "{MEDIA}"}, 2, "", "tarvik-cli: unknown command frobnicate\n"},
        {"a bad value", {"load", "{MEDIA}", "--layer=x"}, 2, "", "tarvik-cli: --layer takes 0 to 99\n"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh film: a successful shift rewrites film.srt, so with a shared one
        // the second shift of 0.5 would end at 11,000 instead of 10,500.
        Film film;
        const ProcessOutput r = RunCli(WithMedia(c.args, film.Path()));
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        EXPECT_EQ(r.out.substr(0, c.outStarts.size()), c.outStarts) << c.name;
        // An empty prefix matches whatever was printed, so the comparison above proves nothing for
        // it; an empty outStarts therefore means no output at all. errStarts is treated the same
        // way below.
        if (c.outStarts.empty()) {
            EXPECT_EQ(r.out, "") << c.name;
        }
        if (c.errStarts.empty()) {
            EXPECT_EQ(r.err, "") << c.name;
        } else {
            EXPECT_EQ(r.err.substr(0, c.errStarts.size()), c.errStarts) << c.name;
        }
        // Cases that leave shifts at 0 must find the subtitle unchanged, which covers help,
        // version and every refused command line: a usage error may not touch the file.
        EXPECT_EQ(film.Srt(), c.shifts > 0 ? later : c.shifts < 0 ? earlier : kSrt) << c.name;
    }
}

// The help lists the commands there are, and each command answers --help with its own part.
TEST(CliOptions, EveryCommandOfTheHelpAnswersItsHelp) {
    for (const HelpSection& section : CliHelp().sections) {
        if (section.kind != HelpSection::Commands) continue;
        for (const HelpItem& item : section.items) {
            // The term carries the arguments too: "shift MEDIA SECONDS" gives "shift". A term
            // without a space is taken whole, because find then returns npos.
            const std::string command = item.term.substr(0, item.term.find(' '));
            const ProcessOutput r = RunCli({command, "--help"});
            EXPECT_EQ(r.status, 0) << command;
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the output begins with the usage line.
            EXPECT_EQ(r.out.rfind("usage: tarvik-cli " + item.term + " [OPTION...]\n", 0), 0u) << r.out;
        }
    }
}

// And every command tarvik-cli runs is in the help (so in the manual page and the completion).
TEST(CliOptions, EveryCommandTheProgramRunsIsInTheHelp) {
    std::set<std::string> helped;
    for (const HelpSection& section : CliHelp().sections)
        if (section.kind == HelpSection::Commands)
            for (const HelpItem& item : section.items)
                helped.insert(item.term.substr(0, item.term.find(' ')));
    const std::string source = ReadBytes(SourceDir() / "src" / "cli" / "main.cpp");
    // Finds the command table's entries in the source text, such as {"shift", CmdShift}, and
    // captures the name. An entry laid out differently, say with a line break after the comma,
    // would not be counted. The re delimiter is needed because the pattern itself contains a
    // parenthesis followed by a quote, which would end a plain raw string.
    const std::regex entry(R"re(\{"([a-z][a-z-]*)", Cmd[A-Za-z]+\})re");
    int commands = 0;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), entry); it != std::sregex_iterator();
         ++it) {
        ++commands;
        EXPECT_TRUE(helped.count((*it)[1])) << (*it)[1] << " is run but not in src/app/command_line_help.cpp";
    }
    // The loop catches a command missing from the help; the equal count catches a help entry that
    // no command backs, and a pattern that has stopped matching the table.
    EXPECT_EQ(commands, static_cast<int>(helped.size()));
}

// With POSIXLY_CORRECT set, GNU getopt stops at the first argument that is no option and would
// leave --layer 0 unread as arguments. The variable is set in the test's own process for the child
// to inherit, and removed right after the run so that later tests do not see it.
TEST(CliOptions, OptionsAfterArgumentsEvenWhenPosixlyCorrect) {
    Film film;
    ::setenv("POSIXLY_CORRECT", "1", 1);
    const ProcessOutput r = RunCli({"shift", film.Path(), "0.5", "--layer", "0"});
    ::unsetenv("POSIXLY_CORRECT");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(film.Srt(), "1\r\n00:00:10,500 --> 00:00:12,500\r\nfirst\r\n\r\n");
}

TEST(CliOptions, AnOptionOfTwoValuesInBothForms) {
    for (const std::vector<std::string>& form : {std::vector<std::string>{"--play-res", "1280", "720"},
                                                 std::vector<std::string>{"--play-res=1280x720"}}) {
        // A film for each form, so that the film.ass written for the first cannot satisfy the
        // checks on the second.
        Film film;
        std::vector<std::string> args = {"convert", film.Path()};
        args.insert(args.end(), form.begin(), form.end());
        const ProcessOutput r = RunCli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string ass = ReadBytes(film.dir.File("film.ass"));
        EXPECT_NE(ass.find("PlayResX:1280"), std::string::npos) << form.back();
        EXPECT_NE(ass.find("PlayResY:720"), std::string::npos) << form.back();
    }
}

TEST(CliOptions, MessagesOfTheSystemNameTheProgramOnEachLine) {
    // Text outside any subtitle: the reader's note, two paragraphs of the system's own text.
    Film film;
    WriteBytes(film.dir.File("film.srt"), "WEBVTT\r\n\r\n" + std::string(kSrt));
    const ProcessOutput r = RunCli({"load", film.Path()});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string srt = film.dir.File("film.srt");
    // Compared whole: both paragraphs carry the program's name and nothing else may follow. The
    // status above is 0, as the note is no failure.
    EXPECT_EQ(r.err, "tarvik-cli: " + srt + " 中有1行文字不属于任何字幕（第1行起），保存时不会写入。\n" +
                         "tarvik-cli: 第一次保存之前，文件会原样保留为 " + srt +
                         ".orig（已有时加上编号）。\n");
}

// Runs tarvik-cli with its standard error on a terminal; what the terminal showed.
std::string OnATerminal(const std::vector<std::string>& args) {
    int master = -1;
    // The child gets the new terminal as its standard input, output and error, so what the parent
    // reads from master is both output streams mixed together.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        const std::string program = (BinDir() / "tarvik-cli").string();
        std::vector<char*> argv = {const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer. The pointers before it lead
        // into program and args, which both live until the call.
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    std::string shown;
    char buffer[4096];
    // Ends on 0 or on an error; on Linux a read from the master fails with EIO once the child's
    // side is closed, so that is the normal end. Reading has to come before waitpid, or a child
    // that fills the terminal's buffer would block while the parent waits for it.
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, static_cast<size_t>(n));
    ::close(master);
    ::waitpid(pid, nullptr, 0);
    return shown;
}

TEST(CliOptions, QuietKeepsTheProgressBarOffTheTerminal) {
    TempDir dir;
    const std::string film = dir.File("film.mkv");
    ASSERT_EQ(RunProgram("ffmpeg", {"-nostdin", "-v", "error", "-f", "lavfi", "-i", "sine=duration=4", film})
                  .status,
              0);
    // "] " serves as the mark of the bar. The printed result shares this text, so it must not
    // contain that pair of characters itself, or the quiet check below would fail.
    const std::string loud = OnATerminal({"analyse", film});
    EXPECT_NE(loud.find("] "), std::string::npos) << "the bar is drawn on a terminal: " << loud;
    // Gives the second run sound to extract again; with film.wav left in place, a missing bar
    // might only mean that there was nothing to do.
    std::filesystem::remove(dir.File("film.wav"));
    const std::string quiet = OnATerminal({"-q", "analyse", film});
    EXPECT_EQ(quiet.find("] "), std::string::npos) << quiet;
    EXPECT_NE(quiet.find("\"media\":"), std::string::npos) << "the result is still printed: " << quiet;
}

}  // namespace
}  // namespace tle::test
