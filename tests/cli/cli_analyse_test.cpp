// tarvik-cli analyse on a film made here: speech with known silences, a test picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/wave_file.h"
#include "cli/cli_document_support.h"
#include "support/read_only.h"

namespace tle {
namespace {

using test::ProcessOutput;
using test::ReadBytes;
using test::RunCli;
using test::RunProgram;
using test::TempDir;

// Length in seconds is the reader's size divided by its bytes per second: at 48000 Hz, mono, 16
// bits, 192000 bytes / 96000 give 2.0. A file that cannot be opened, or a byte rate of 0 that
// would be divided by, gives 0.
double SecondsOf(const std::string& wav) {
    TReadWaveFile reader;
    if (!reader.Open(wav) || reader.FFormat().nAvgBytesPerSec == 0) return 0;
    return double(reader.FSize()) / reader.FFormat().nAvgBytesPerSec;
}

// Both in seconds from the start of the film.
struct Speech {
    double start;
    double end;
};

// Two spoken lines: 1 s of silence, the first, 1.5 s of silence, the second, 1 s of silence.
// Returns the lines' places (espeak-ng's own short lead-in and tail count as speech).
std::vector<Speech> MakeSpokenFilm(const TempDir& dir, const std::string& film) {
    const std::vector<std::string> lines = {"Hello there, this is the first sentence.",
                                            "And here is the second line of speech."};
    std::vector<std::string> parts;
    std::vector<Speech> speech;
    // Where the next part begins in the joined sound.
    double t = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string raw = dir.File("line" + std::to_string(i) + ".wav");
        const std::string part = dir.File("part" + std::to_string(i) + ".wav");
        // Any tool that fails ends in an empty result, which the callers catch by asserting a size
        // of 2.
        if (RunProgram("espeak-ng", {"-w", raw, lines[i]}).status != 0) return {};
        // Only the first line has silence before it. The gap between the lines is the first part's
        // 1.5 s tail, so padding the second part in front would lengthen it.
        const double before = i == 0 ? 1.0 : 0.0;
        const double after = i == 0 ? 1.5 : 1.0;
        if (RunProgram("sox", {"-q", raw, "-r", "48000", "-c", "1", part, "pad", std::to_string(before),
                               std::to_string(after)})
                .status != 0) {
            return {};
        }
        // Measured on the raw file, because the part already contains its padding. If the first
        // line lasts 2.5 s, it is put at 1.0 to 3.5 and t becomes 5.0, where the second line
        // starts at once.
        speech.push_back({t + before, t + before + SecondsOf(raw)});
        t += before + SecondsOf(raw) + after;
        parts.push_back(part);
    }
    // Given several inputs, sox joins them in order; the last name is the output.
    std::vector<std::string> join = {"-q"};
    join.insert(join.end(), parts.begin(), parts.end());
    join.push_back(dir.File("speech.wav"));
    if (RunProgram("sox", join).status != 0) return {};
    // The test picture has no end of its own, so -shortest is what stops the film when the sound
    // runs out.
    const ProcessOutput mux = RunProgram(
        "ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=96x64:rate=10", "-i",
                   dir.File("speech.wav"), "-shortest", "-c:v", "mpeg4", "-c:a", "aac", film});
    if (mux.status != 0) return {};
    return speech;
}

// Points (10 ms) of the magnets in one column of the .ai file.
std::vector<size_t> MagnetPoints(const std::string& ai, int column) {
    std::vector<size_t> points;
    // Each point is a pair of bytes, column 0 for in-points and column 1 for out-points, so column
    // must be 0 or 1. A nonzero byte 300 is column 0 of point 150, which is 1.5 s. The condition
    // leaves out a last byte without its pair.
    for (size_t i = 0; 2 * i + 1 < ai.size(); ++i) {
        if (ai[2 * i + size_t(column)] != 0) points.push_back(i);
    }
    return points;
}

bool AnyWithin(const std::vector<size_t>& points, double from, double to) {
    for (size_t p : points) {
        // Seconds become points by a factor of 100, both ends included: 0.9 to 1.3 s accepts
        // points 90 to 130.
        if (p >= from * 100 && p <= to * 100) return true;
    }
    return false;
}

TEST(CliAnalyse, PreparesASpokenFilm) {
    TempDir dir;
    const std::string film = dir.File("my film.mkv");
    const std::vector<Speech> speech = MakeSpokenFilm(dir, film);
    ASSERT_EQ(speech.size(), 2u) << "espeak-ng, sox and ffmpeg make the film";
    // Kept to show after the run that the analysis left the film's own bytes alone.
    const std::string media = ReadBytes(film);

    const ProcessOutput r = RunCli({"analyse", film});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"wav\":\"" + dir.File("my film.wav") + "\""), std::string::npos) << r.out;
    for (const char* ext : {".wav", ".ws", ".ai", ".ass"}) {
        EXPECT_TRUE(std::filesystem::exists(dir.File(std::string("my film") + ext))) << ext;
    }
    EXPECT_EQ(ReadBytes(film), media);

    const std::string ai = ReadBytes(dir.File("my film.ai"));
    const std::vector<size_t> in = MagnetPoints(ai, 0), out = MagnetPoints(ai, 1);
    for (const Speech& s : speech) {
        EXPECT_TRUE(AnyWithin(in, s.start - 0.1, s.start + 0.3)) << "speech starts at " << s.start;
        // The end in s includes the voice's quiet tail, so the magnet may come up to 0.4 s before
        // it.
        EXPECT_TRUE(AnyWithin(out, s.end - 0.4, s.end + 0.3)) << "speech ends at " << s.end;
    }
    // The first line starts at 1.0 s, so points 0 to 80 must hold no in-point.
    EXPECT_FALSE(AnyWithin(in, 0, speech[0].start - 0.2)) << "no speech starts in the first silence";

    // A second run finds everything made and changes nothing.
    const std::string wav = ReadBytes(dir.File("my film.wav"));
    ASSERT_EQ(RunCli({"analyse", film}).status, 0);
    EXPECT_EQ(ReadBytes(dir.File("my film.wav")), wav);
    EXPECT_EQ(ReadBytes(dir.File("my film.ai")), ai);
}

TEST(CliAnalyse, OptionsChangeTheAnalysis) {
    TempDir dir;
    const std::string film = dir.File("film.mkv");
    ASSERT_EQ(MakeSpokenFilm(dir, film).size(), 2u);
    ASSERT_EQ(RunCli({"analyse", film}).status, 0);
    const std::string defaults = ReadBytes(dir.File("film.ws"));
    // Without this the next run would find its files already made and keep them, and the new
    // settings would not show.
    for (const char* ext : {".wav", ".ws", ".ai"})
        std::filesystem::remove(dir.File(std::string("film") + ext));

    test::WriteBytes(dir.File("TarvikTLE.ini"), "[Setup]\nVolume=4\nWavSmooth=0\n");
    const ProcessOutput r = RunCli({"analyse", film, "--settings", dir.File("TarvikTLE.ini"), "--vol", "0"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string changed = ReadBytes(dir.File("film.ws"));
    // The same film gives the same number of points; the settings may change the values but not
    // the length.
    EXPECT_EQ(changed.size(), defaults.size());
    EXPECT_NE(changed, defaults);
}

TEST(CliAnalyse, UsageErrors) {
    // Status 2 means the arguments were refused, while a film that is missing gives 1, so these
    // cases need no film.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"analyse"},
                                               {"analyse", "a.mkv", "b.mkv"},
                                               {"analyse", "a.mkv", "--vol", "5"},
                                               {"analyse", "a.mkv", "--rhythm", "-1"},
                                               {"analyse", "a.mkv", "--smooth", "yes"},
                                               {"analyse", "a.mkv", "--reduce"},
                                               {"analyse", "a.mkv", "--speed", "2"}}) {
        EXPECT_EQ(RunCli(args).status, 2) << args.back();
    }
}

struct Failure {
    const char* name;
    std::string expected;  // the message, after "tarvik-cli: " + the media's path when it names one
};

TEST(CliAnalyse, FailuresGiveTheirMessageAndKeepTheMedia) {
    TempDir dir;
    const std::string notMedia = dir.File("notes.mkv");
    test::WriteBytes(notMedia, std::string(200000, 'n'));
    const std::string shortFilm = dir.File("short.mkv");
    ASSERT_EQ(
        RunProgram("ffmpeg", {"-nostdin", "-v", "error", "-f", "lavfi", "-i", "sine=duration=1", shortFilm})
            .status,
        0);
    const std::string codec =
        " 的格式，请安装通用解码器FFmpeg（libavcodec），官网 https://ffmpeg.org/ "
        "。只能打开长度在2秒到16777秒之间的媒体。";
    // One file is no media at all, the other is real but 1 s long, below the 2 s minimum; both get
    // the same message.
    for (const std::string& media : {notMedia, shortFilm}) {
        const std::string before = ReadBytes(media);
        const ProcessOutput r = RunCli({"analyse", media});
        EXPECT_EQ(r.status, 1) << media;
        EXPECT_NE(r.err.find("tarvik-cli: libmpv 无法识别 " + media + codec), std::string::npos) << r.err;
        EXPECT_EQ(ReadBytes(media), before);
        // Cuts the four characters of ".mkv" to get the companion's name.
        EXPECT_FALSE(std::filesystem::exists(media.substr(0, media.size() - 4) + ".wav"));
    }

    // Without ffmpeg beside the program or on PATH.
    const std::string film = dir.File("film.mkv");
    // Made while PATH is still whole, and 3 s long so that its length is not what makes the run
    // fail.
    ASSERT_EQ(RunProgram("ffmpeg", {"-nostdin", "-v", "error", "-f", "lavfi", "-i", "sine=duration=3", film})
                  .status,
              0);
    // env changes PATH for this one run only. The temporary folder holds no ffmpeg, and tarvik-cli
    // is named by its full path because the new PATH would not find it.
    const ProcessOutput r = RunProgram(
        "/usr/bin/env",
        {"PATH=" + dir.Path().string(), (test::BinDir() / "tarvik-cli").string(), "analyse", film});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("tarvik-cli: 没找到＂ffmpeg＂文件，无法进行自动转换，请将它放入本程序的目录中。\n"
                         "tarvik-cli: 或者请手工生成WAV文件。\n"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("film.wav")));
    EXPECT_EQ(RunCli({"analyse", dir.File("missing.mkv")}).status, 1);
}

TEST(CliAnalyse, UnwritableFolder) {
    TempDir dir;
    const std::string folder = dir.File("locked");
    std::filesystem::create_directory(folder);
    const std::string film = folder + "/film.mkv";
    ASSERT_EQ(RunProgram("ffmpeg", {"-nostdin", "-v", "error", "-f", "lavfi", "-i", "sine=duration=3", film})
                  .status,
              0);
    // The film has to be made and read before the folder is locked, since ffmpeg writes into it.
    const std::string before = ReadBytes(film);
    test::Unchangeable frozen(folder);
    // If the folder could still be written to, the checks below would prove nothing about the
    // fallback.
    ASSERT_TRUE(frozen.Held()) << frozen.How();

    // The companions go to the cache, the new subtitle file to the home folder.
    test::EnvironmentVariable home("HOME", dir.File("home"));
    // Both variables must be set before the run that reads them.
    test::EnvironmentVariable cache("XDG_CACHE_HOME", dir.File("cache"));
    std::filesystem::create_directories(dir.File("home"));
    const ProcessOutput r = RunCli({"analyse", film});
    EXPECT_EQ(r.status, 0) << r.err;
    // The check stops at "film-", so the rest of the cached name is left open.
    EXPECT_NE(r.out.find("\"wav\":\"" + dir.File("cache") + "/tarvik/film-"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"subtitle\":\"" + dir.File("home") + "/film.ass\""), std::string::npos) << r.out;
    EXPECT_EQ(ReadBytes(film), before);
    EXPECT_FALSE(std::filesystem::exists(folder + "/film.wav"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/film.ass"));
}

}  // namespace
}  // namespace tle
