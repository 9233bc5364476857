// tarvik-cli export-txt, reload-txt, split-bilingual and convert, end to end: the files they write,
// their refusals with exit status 1, usage errors with 2, and conversions an independent reader
// (ffmpeg) reads as the events of the document.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "cli/cli_document_support.h"
#include "document/subtitle_reader.h"
#include "files/settings.h"
#include "support/fake_dialogs.h"
#include "timing/document_files.h"

namespace tle {
namespace {

namespace fs = std::filesystem;
using test::RunCli;
using Lines = std::vector<std::string>;

const char* const kFilmSrt =
    "1\r\n00:00:01,000 --> 00:00:02,000\r\n中文\r\nEnglish\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,500\r\nsecond\r\n\r\n";

std::string Exists(const std::string& path) {
    return "tarvik-cli: " + path + " 已经存在，没有覆盖它。\n";
}

TEST(CliTextTools, EachCommandWritesItsFilesAndPrintsTheirNames) {
    test::TempDir dir;
    test::WriteBytes(dir.File("film.srt"), kFilmSrt);
    const std::string media = dir.File("film.mkv");

    auto r = RunCli({"export-txt", media});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dir.File("film.txt") + "\n");
    EXPECT_EQ(test::ReadBytes(dir.File("film.txt")), "\xEF\xBB\xBF中文\r\nEnglish\r\n\r\nsecond\r\n\r\n");

    r = RunCli({"split-bilingual", media});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dir.File("film.chs.txt") + "\n" + dir.File("film.eng.txt") + "\n");
    EXPECT_EQ(test::ReadBytes(dir.File("film.eng.txt")),
              "\xEF\xBB\xBF"
              "English\r\n\r\nsecond\r\n\r\n");

    test::WriteBytes(dir.File("revised.txt"), "一\n二\n三\n");
    r = RunCli({"reload-txt", media, dir.File("revised.txt"), "--rhythm", "4"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dir.File("film.srt") + "\n");
    // The third text parked after 8:00:00, 3 bytes x 20 div 5 long; the reader keeps 0.3 s at least.
    EXPECT_EQ(
        test::ReadBytes(dir.File("film.srt")),
        "1\r\n00:00:01,000 --> 00:00:02,000\r\n一\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,500\r\n二\r\n\r\n"
        "3\r\n08:00:01,000 --> 08:00:01,120\r\n三\r\n\r\n");

    r = RunCli({"convert", media, "--play-res", "640", "360"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dir.File("film.ass") + "\n");
    const std::string ass = test::ReadBytes(dir.File("film.ass"));
    EXPECT_NE(ass.find("PlayResX:640\r\nPlayResY:360\r\n"), std::string::npos);
    EXPECT_NE(ass.find("Dialogue: 0,8:00:01.00,8:00:01.30,Default,,0000,0000,0000,,三\r\n"),
              std::string::npos);
    // Now the ASS is the document: its conversion is an SRT, which exists.
    r = RunCli({"convert", media});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, Exists(dir.File("film.srt")));
}

TEST(CliTextTools, RefusalsAndUsageErrors) {
    const struct {
        const char* name;
        Lines existing;  // files beside the subtitle file before the run
        Lines args;      // after the command; "M" stands for the media, "T" for a TXT beside it
        int status;
        std::string err;  // "" when anything goes; "X:name" for the existence message of film + name
    } cases[] = {
        {"txt exists", {".txt"}, {"export-txt", "M"}, 1, "X:.txt"},
        {"chinese half exists", {".chs.txt"}, {"split-bilingual", "M"}, 1, "X:.chs.txt"},
        {"english half exists", {".eng.txt"}, {"split-bilingual", "M"}, 1, "X:.eng.txt"},
        {"no such TXT", {}, {"reload-txt", "M", "T"}, 1, ""},
        {"reload without TXT", {}, {"reload-txt", "M"}, 2, ""},
        {"empty TXT name", {}, {"reload-txt", "M", ""}, 2, ""},
        {"rhythm beyond the slider", {".txt"}, {"reload-txt", "M", "T", "--rhythm", "5"}, 2, ""},
        {"a second media", {}, {"export-txt", "M", "M"}, 2, ""},
        {"unknown option", {}, {"convert", "M", "--force"}, 2, ""},
        {"bad layer", {}, {"export-txt", "M", "--layer", "x"}, 2, ""},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        test::WriteBytes(dir.File("film.srt"), kFilmSrt);
        for (const std::string& ext : c.existing)
            test::WriteBytes(dir.File("film" + ext), "kept");
        Lines args;
        for (const std::string& a : c.args)
            args.push_back(a == "M" ? dir.File("film.mkv") : a == "T" ? dir.File("film.txt") : a);
        const auto r = RunCli(args);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        if (c.err.rfind("X:", 0) == 0) {
            EXPECT_EQ(r.err, Exists(dir.File("film" + c.err.substr(2)))) << c.name;
        }
        if (c.status == 1) {
            EXPECT_FALSE(r.err.empty()) << c.name;
        }
        EXPECT_TRUE(r.out.empty()) << c.name;
        for (const std::string& ext : c.existing)
            EXPECT_EQ(test::ReadBytes(dir.File("film" + ext)), "kept") << c.name;
        EXPECT_EQ(test::ReadBytes(dir.File("film.srt")), kFilmSrt) << c.name;
        EXPECT_FALSE(fs::exists(dir.File("film.chs.txt")) && c.existing == Lines{".eng.txt"}) << c.name;
    }
}

TEST(CliTextTools, ARefusedExportMakesNoSubtitleFile) {
    test::TempDir dir;
    test::WriteBytes(dir.File("film.txt"), "a TXT that would become the new ASS file\r\n");
    const auto r = RunCli({"export-txt", dir.File("film.mkv")});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(fs::exists(dir.File("film.ass")));
}

TEST(CliTextTools, AFileThatCannotBeReadFailsWithTheReadersMessage) {
    test::TempDir dir;
    test::WriteBytes(dir.File("film.srt"), "1\r\n00:0x:01,000 --> 00:00:02,000\r\ntext\r\n");
    const auto r = RunCli({"convert", dir.File("film.mkv")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("时间不是有效的数字"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.File("film.ass")));
}

TEST(CliTextTools, UsageListsTheCommands) {
    const auto r = RunCli({"--help"});
    for (const char* command :
         {"export-txt MEDIA", "reload-txt MEDIA TXT", "split-bilingual MEDIA", "convert MEDIA"})
        EXPECT_NE(r.out.find(command), std::string::npos) << command;
}

// What ffmpeg can compare of a text: its words, without markup or spaces around the lines, line
// breaks as new lines; its SRT reading ends a text at an empty line.
std::string Comparable(std::string text) {
    text = std::regex_replace(text, std::regex("\\\\N"), "\n");
    text = std::regex_replace(text, std::regex("<[^>]*>"), "");
    text = std::regex_replace(text, std::regex(" *\n *"), "\n");
    text = std::regex_replace(text, std::regex("^ +| +$"), "");
    const size_t gap = text.find("\n\n");
    return gap == std::string::npos ? text : text.substr(0, gap);
}

// Each corpus file converted by the command: ffmpeg reads the converted file as the document's events.
TEST(CliTextTools, FfmpegReadsConversionsAsTheDocumentsEvents) {
    if (test::RunProgram("ffmpeg", {"-version"}).status != 0) GTEST_SKIP() << "no ffmpeg";
    if (test::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(test::CorpusDir())) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".srt" && ext != ".ass" && ext != ".ssa") continue;
        test::TempDir dir;
        fs::copy_file(entry.path(), dir.File("film" + ext));
        LoadRequest request;
        request.BaseName = dir.File("film");
        request.MinDuration = MinDuration(Settings{}.MinTime);
        request.CodePage = Settings{}.CodePage;
        Document doc;
        Timeline timeline;
        test::FakeDialogs dialogs;
        if (!LoadSubtitles(request, doc, timeline, dialogs).ok) continue;
        // An ASS time holds one digit of the hours: beyond ten hours the times read differently.
        constexpr Centis kTenHours = 3'600'000;
        if (std::any_of(doc.Subs.begin(), doc.Subs.end(),
                        [](const TSub& s) { return s.TimeOut >= kTenHours; })) {
            continue;
        }

        const auto r = RunCli({"convert", dir.File("film.mkv")});
        ASSERT_EQ(r.status, 0) << entry.path() << r.err;
        std::vector<test::Event> expected;
        for (const TSub& s : doc.Subs) {
            // ffmpeg leaves out events without text.
            if (!s.Dialogue.empty())
                expected.push_back({s.TimeIn * 10, s.TimeOut * 10, Comparable(s.Dialogue)});
        }
        if (doc.SubFormat != kSrt)
            expected.push_back(
                {28800000, 28808000, "Creater:《塔维克时间轴》\nMade by Tarvik TLE 塔维克时间轴"});
        std::sort(expected.begin(), expected.end());
        std::vector<test::Event> read = test::FfmpegEvents(r.out.substr(0, r.out.size() - 1), "");
        ASSERT_EQ(read.size(), expected.size()) << entry.path();
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].startMs, expected[i].startMs) << entry.path() << " event " << i;
            EXPECT_EQ(read[i].endMs, expected[i].endMs) << entry.path() << " event " << i;
            // Braces and backslashes are markup to one of the two formats; their texts differ by design.
            if (expected[i].text.find_first_of("{}\\") != std::string::npos) continue;
            EXPECT_EQ(Comparable(read[i].text), expected[i].text) << entry.path() << " event " << i;
        }
        ++compared;
    }
    EXPECT_GT(compared, 20);
}

}  // namespace
}  // namespace tle
