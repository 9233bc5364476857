// What several benchmark programs share: generated films and subtitle files, and whole processes
// timed by the operating system's own accounting.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "audio/preparation_view.h"
#include "document/time_codes.h"
#include "platform/user_dialogs.h"

extern char** environ;

namespace tle::bench {

inline const char* const kAssTop =
    "\xEF\xBB\xBF[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";

// Dialogue line I of the generated ASS files: layers 0, 1 and 2 in turn, with some overlaps to merge.
inline std::string AssLine(int i) {
    const Centis in = (i / 3) * 250 + (i % 2) * 40;
    return "Dialogue: " + std::to_string(i % 3) + "," + IntToTimeAssStr(in) + "," +
           IntToTimeAssStr(in + 230) + ",Default,,0000,0000,0000,,{\\i1}第" + std::to_string(i) +
           "行 subtitle text\\Nsecond line\r\n";
}

// An ASS file of N dialogue lines.
inline std::string MakeAss(int n) {
    std::string s = kAssTop;
    for (int i = 0; i < n; ++i)
        s += AssLine(i);
    return s;
}

// The same file written a line at a time, so that the writer's own memory stays small: a process
// started from it inherits its peak.
inline void WriteAss(const std::string& path, int n) {
    std::ofstream out(path, std::ios::binary);
    out << kAssTop;
    for (int i = 0; i < n; ++i)
        out << AssLine(i);
}

// An ASS file of N subtitles of 2 to 3 s spread evenly over POINTS centiseconds, one layer, texts of
// about 35 bytes: a film as a timer leaves it.
inline std::string SpreadAss(int n, int points) {
    std::mt19937 rng(5);
    std::string out =
        "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";
    for (int i = 0; i < n; ++i) {
        const Centis in = 100 + i * (points - 1000) / n;
        const Centis out_ = in + 200 + static_cast<Centis>(rng() % 100);
        out += "Dialogue: 0," + IntToTimeAssStr(in) + "," + IntToTimeAssStr(out_) + ",Default,,0,0,0,,line " +
               std::to_string(i) + ", with some words to say\r\n";
    }
    return out;
}

inline void Put32(std::ofstream& out, uint32_t v) {
    out.write(reinterpret_cast<const char*>(&v), 4);
}
inline void Put16(std::ofstream& out, uint16_t v) {
    out.write(reinterpret_cast<const char*>(&v), 2);
}

// The 44-byte header of a 16-bit PCM WAV holding DATA bytes of samples.
inline void WritePcmHeader(std::ofstream& out, int channels, int rate, uint32_t data) {
    out.write("RIFF", 4);
    Put32(out, 36 + data);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, uint16_t(channels));
    Put32(out, uint32_t(rate));
    Put32(out, uint32_t(rate * channels * 2));
    Put16(out, uint16_t(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, data);
}

// Speech-like sound: syllables of varying loudness, pauses, some noise and now and then a burst
// near full scale, written a second at a time so that making it needs little memory.
inline void WriteSpeechWav(const std::string& path, int channels, int rate, int seconds) {
    std::ofstream out(path, std::ios::binary);
    const uint32_t data = uint32_t(seconds) * uint32_t(rate) * uint32_t(channels) * 2;
    WritePcmHeader(out, channels, rate, data);
    uint32_t seed = 12345;
    std::vector<int16_t> second(size_t(rate) * size_t(channels));
    for (int s = 0; s < seconds; ++s) {
        for (int i = 0; i < rate; ++i) {
            const double t = s + double(i) / rate;
            const double syllable = std::fmax(0.0, std::sin(2 * M_PI * 3.1 * t));
            const double phrase = std::fmod(t, 7.0) < 5.0 ? 1.0 : 0.02;
            const double loud = (s % 60 == 30) ? 1.0 : 0.25 + 0.2 * std::sin(2 * M_PI * t / 97);
            seed = seed * 1664525u + 1013904223u;
            const double noise = (double(seed >> 16) / 65536.0 - 0.5) * 600;
            const double v = 32767 * loud * phrase * syllable * std::sin(2 * M_PI * 180 * t) + noise;
            for (int c = 0; c < channels; ++c) {
                second[size_t(i) * size_t(channels) + size_t(c)] =
                    int16_t(std::lround(std::fmax(-32768, std::fmin(32767, v))));
            }
        }
        out.write(reinterpret_cast<const char*>(second.data()), std::streamsize(second.size() * 2));
    }
}

// The sound's preparation with no window: no progress or tips, errors on standard error, every
// question answered yes.
struct Quiet final : tle::SilentPreparationView, tle::UserDialogs {
    void ShowError(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    void ShowMessage(const std::string&) override {}
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
};

// The processor time, user and system, that USAGE counts.
inline double CpuSecondsOf(const rusage& usage) {
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The same of this process (RUSAGE_SELF) or of its children waited for (RUSAGE_CHILDREN) so far.
inline double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return CpuSecondsOf(usage);
}

// One finished process as the system accounted it.
struct ProcessRun {
    int status = -1;        // exit status; -1 when it could not start or did not exit normally
    double cpuSeconds = 0;  // user + system
    double wallSeconds = 0;
    double peakMiB = 0;  // its largest resident set
};

// Runs PROGRAM (looked up on PATH) with ARGS, standard input and error from and to nowhere and
// standard output into STDOUTFILE (nowhere when empty), and waits for it. The system counts the
// calling process's own peak into the child's, so the caller keeps small.
inline ProcessRun RunProcess(const std::string& program, const std::vector<std::string>& args,
                             const std::string& stdoutFile = "/dev/null") {
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.empty() ? "/dev/null" : stdoutFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ProcessRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = CpuSecondsOf(usage);
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline double MiB(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

}  // namespace tle::bench
