#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "document/text_file.h"
#include "support/test_paths.h"

namespace tle::test {

struct ProcessOutput {
    int status = -1;  // exit status, -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs PROGRAM with ARGS (no shell) and collects what it prints. The settings folder is CONFIG_DIR,
// by default an empty one.
inline ProcessOutput RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::string& configDir = "") {
    TempDir capture;
    // Files rather than pipes: the parent can wait first and read afterwards, and a long output
    // cannot block the child on a full pipe.
    const std::string outFile = capture.File("out");
    const std::string errFile = capture.File("err");
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_RDONLY);
        // Never the user's own settings: a folder without a settings file gives the defaults.
        ::setenv("TARVIK_CONFIG_DIR", configDir.empty() ? capture.Path().c_str() : configDir.c_str(), 1);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::dup2(null, 0);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ProcessOutput r;
    // A program that cannot be started ends with 127 from the child's _exit, so callers see a
    // missing ffmpeg or readelf as a non-zero status.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadBytes(outFile);
    r.err = ReadBytes(errFile);
    return r;
}

// Sets NAME to VALUE while it lives (the programs started meanwhile inherit it).
class EnvironmentVariable final {
public:
    EnvironmentVariable(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvironmentVariable() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

inline ProcessOutput RunCli(const std::vector<std::string>& args, const std::string& configDir = "") {
    return RunProgram((BinDir() / "tarvik-cli").string(), args, configDir);
}

// ffmpeg, an independent reader, finds in the files we write the events we meant to write.
struct Event {
    int startMs;
    int endMs;
    std::string text;
    auto operator<=>(const Event&) const = default;
};

inline std::vector<Event> EventsOfSrt(const std::string& srt) {
    std::vector<Event> events;
    const std::vector<std::string> lines = SplitLines(srt);
    for (size_t i = 0; i < lines.size(); ++i) {
        // A time line is 12 characters, the 5 of the arrow and 12 more, 29 in all; numbers and
        // blank lines are passed over.
        if (lines[i].size() < 29 || lines[i].find(" --> ") != 12) continue;
        const auto ms = [&](size_t at) {
            const std::string& t = lines[i];
            return ((std::stoi(t.substr(at, 2)) * 60 + std::stoi(t.substr(at + 3, 2))) * 60 +
                    std::stoi(t.substr(at + 6, 2))) *
                       1000 +
                   std::stoi(t.substr(at + 9, 3));
        };
        // The end time starts at 12 + 5 = 17. For example 01:02:03,450 gives ((1 * 60 + 2) * 60 +
        // 3) * 1000 + 450 = 3723450.
        Event e{ms(0), ms(17), ""};
        // Moves the outer loop's index on to the blank line that ends the text, so no text line is
        // tested as a time line.
        for (++i; i < lines.size() && !lines[i].empty(); ++i)
            e.text += (e.text.empty() ? "" : "\n") + lines[i];
        events.push_back(e);
    }
    std::sort(events.begin(), events.end());
    return events;
}

inline std::vector<Event> FfmpegEvents(const std::string& file, const std::string& charset) {
    std::vector<std::string> args = {"-nostdin", "-v", "error"};
    // The charset is an input option and must come before -i; when it is empty, ffmpeg decides by
    // itself.
    if (!charset.empty()) args.insert(args.end(), {"-sub_charenc", charset});
    args.insert(args.end(), {"-i", file, "-f", "srt", "-"});
    const auto r = RunProgram("ffmpeg", args);
    if (r.status != 0) ADD_FAILURE() << "ffmpeg cannot read " << file << ": " << r.err;
    return EventsOfSrt(r.out);
}

}  // namespace tle::test
