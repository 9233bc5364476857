// tarvik-cli load and save, end to end: the JSON, the exit statuses, files left as they were on
// failure, the corpus round trip and an independent reader (ffmpeg) of what we write.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "cli/cli_document_support.h"
#include "document/subtitle_reader.h"
#include "document/text_file.h"
#include "document/text_utils.h"
#include "support/fake_dialogs.h"

namespace tle {
namespace {

namespace fs = std::filesystem;
using test::RunCli;
using Lines = std::vector<std::string>;

// The bytes of a file cut at its line ends, encoding untouched.
Lines RawLines(const std::string& bytes, bool skipBom) {
    // With skipBom a leading UTF-8 mark is dropped first, so that the first line compares equal
    // whether or not the file has one.
    return SplitLines(skipBom && bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? bytes.substr(3) : bytes);
}

TEST(CliDocument, LoadPrintsTheDocumentAsJson) {
    test::TempDir dir;
    test::WriteBytes(dir.File("film.ass"),
                     "[Events]\r\n"
                     "Dialogue: 1,0:00:01.00,0:00:03.00,Default,,0,0,0,,{\\i1}a\"b\r\n"
                     "Dialogue: 1,0:00:02.50,0:00:04.00,Default,,0,0,0,,c\\d\r\n");
    test::WriteBytes(dir.File("film.mkv"), "media");
    // Layer 3 has no lines and index 9 no subtitle. Neither is an error: the output shows layer 1,
    // the one that has lines, and subtitle 0.
    const auto r = RunCli({"load", dir.File("film.mkv"), "--layer", "3", "--subcurr", "9"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Times are in hundredths of a second. The two lines overlap (2.50 lies before 3.00), so they
    // become one subtitle from 100 to 400 with the texts joined by \N. Its text loses the {\i1}
    // block, while layerLines keeps each line whole; the index there is the line of the file
    // counted from zero, so [Events] is 0.
    EXPECT_EQ(
        r.out,
        "{\"subFormat\":2,\"subFileName\":\"" + dir.File("film.ass") +
            "\",\"utf8\":false,\"editedLayer\":1,\"layerField\":\"1\",\"subCurr\":0,"
            "\"subs\":[{\"indexBegin\":0,\"indexEnd\":1,\"timeIn\":100,\"timeOut\":400,"
            "\"dialogue\":\"a\\\"b\\\\Nc\\\\d\"}],"
            "\"layerLines\":[{\"index\":1,\"layer\":1,\"timeIn\":100,\"timeOut\":300,"
            "\"doNotCare\":\"Default,,0,0,0,,\",\"dialogue\":\"{\\\\i1}a\\\"b\","
            "\"original\":\"Dialogue: 1,0:00:01.00,0:00:03.00,Default,,0,0,0,,{\\\\i1}a\\\"b\"},"
            "{\"index\":2,\"layer\":1,\"timeIn\":250,\"timeOut\":400,\"doNotCare\":\"Default,,0,0,0,,\","
            "\"dialogue\":\"c\\\\d\",\"original\":\"Dialogue: "
            "1,0:00:02.50,0:00:04.00,Default,,0,0,0,,c\\\\d\"}]}\n");
}

TEST(CliDocument, LoadOfAnSrtHasNoLayer) {
    test::TempDir dir;
    test::WriteBytes(dir.File("film.srt"),
                     "1\n00:00:01,000 --> 00:00:01,100\nx\n\n2\n00:00:01,050 --> 00:00:03,000\ny\n");
    test::WriteBytes(dir.File("film.mp4"), "media");
    const auto r = RunCli({"load", dir.File("film.mp4"), "--min-time", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Minimum time 2 means 0.5 s here: the first entry, 0.1 s long, is stretched from 110 to 150.
    // That now covers the start of the second at 105, which moves to 153, three hundredths after
    // the new end, and keeps its own end at 300.
    EXPECT_EQ(r.out,
              "{\"subFormat\":0,\"subFileName\":\"" + dir.File("film.srt") +
                  "\",\"utf8\":false,\"editedLayer\":null,\"layerField\":\"0\",\"subCurr\":0,\"subs\":["
                  "{\"indexBegin\":1,\"indexEnd\":1,\"timeIn\":100,\"timeOut\":150,\"dialogue\":\"x\"},"
                  "{\"indexBegin\":2,\"indexEnd\":2,\"timeIn\":153,\"timeOut\":300,\"dialogue\":\"y\"}],"
                  "\"layerLines\":[]}\n");
}

TEST(CliDocument, SettingsFileGivesMinTimeSubCurrAndCodePage) {
    test::TempDir dir;
    test::WriteBytes(dir.File("TarvikTLE.ini"), "[Setup]\r\nMinTime=9\r\nSubCurr=1\r\nCodePage=CP1251\r\n");
    // The three bytes are "при" in CP1251, so the text comes out right only if the code page of
    // the settings file is used. The second entry is there to make SubCurr=1 a valid choice.
    test::WriteBytes(
        dir.File("film.srt"),
        "1\n00:00:01,000 --> 00:00:01,100\n\xEF\xF0\xE8\n\n2\n00:00:05,000 --> 00:00:06,000\ny\n");
    test::WriteBytes(dir.File("film.mkv"), "media");
    const auto r = RunCli({"load", dir.File("film.mkv"), "--settings", dir.File("TarvikTLE.ini")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"subCurr\":1,"), std::string::npos);
    // MinTime 9 is clamped to 5: 0.8 s.
    EXPECT_NE(r.out.find("\"timeIn\":100,\"timeOut\":180,\"dialogue\":\"при\""), std::string::npos) << r.out;
}

TEST(CliDocument, WithoutSettingsOptionTheUsersSettingsFileIsRead) {
    test::TempDir config;
    test::TempDir dir;
    // Section and key are in lower case here and in mixed case in the test above; both spellings
    // must be read.
    test::WriteBytes(config.File("TarvikTLE.ini"), "[setup]\nsubcurr=1\n");
    test::WriteBytes(dir.File("film.mkv"), "media");
    test::WriteBytes(dir.File("film.srt"),
                     "1\n00:00:01,000 --> 00:00:02,000\nx\n\n2\n00:00:03,000 --> 00:00:04,000\ny\n");
    // The second argument of RunCli becomes the settings folder of the child process. Without it
    // the child gets an empty folder and so the defaults.
    EXPECT_NE(RunCli({"load", dir.File("film.mkv")}, config.Path().string()).out.find("\"subCurr\":1,"),
              std::string::npos);
    // The option wins over the file.
    EXPECT_NE(RunCli({"load", dir.File("film.mkv"), "--subcurr", "0"}, config.Path().string())
                  .out.find("\"subCurr\":0,"),
              std::string::npos);
}

TEST(CliDocument, NewFileUsesThePlayResolution) {
    test::TempDir dir;
    test::WriteBytes(dir.File("film.mkv"), "media");
    // There is no subtitle file yet, so save creates film.ass with one first line from 3 to 5
    // seconds.
    const auto r = RunCli({"save", dir.File("film.mkv"), "--play-res", "1920", "800"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string ass = test::ReadBytes(dir.File("film.ass"));
    EXPECT_NE(ass.find("PlayResX:1920\r\nPlayResY:800\r\n"), std::string::npos);
    EXPECT_NE(ass.find("Dialogue: 0,0:00:03.00,0:00:05.00"), std::string::npos);

    // Without the option: the film's own picture size, or the header as drawn for what has none.
    const std::string make = "ffmpeg -nostdin -v error -f lavfi -i testsrc=size=64x48:rate=10:duration=1 '" +
                             dir.File("real.mkv") + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    ASSERT_EQ(RunCli({"save", dir.File("real.mkv")}).status, 0);
    // This film has a real picture of 64x48, which the header must take over.
    EXPECT_NE(test::ReadBytes(dir.File("real.ass")).find("PlayResX:64\r\nPlayResY:48\r\n"),
              std::string::npos);
    test::WriteBytes(dir.File("other.mkv"), "media");
    ASSERT_EQ(RunCli({"save", dir.File("other.mkv")}).status, 0);
    // The file holds only the word "media", so no picture size can be read and the header keeps
    // its default numbers.
    EXPECT_NE(test::ReadBytes(dir.File("other.ass")).find("PlayResX:982\r\nPlayResY:241\r\n"),
              std::string::npos);
}

// load only reads: without a subtitle file it shows the new file as it would be made and writes
// nothing; a media that is not there is an error; so is output that cannot be written.
TEST(CliDocument, LoadWritesNothingAndFailsWhereItCannotShowTheDocument) {
    test::TempDir dir;
    test::WriteBytes(dir.File("film.mkv"), "media");
    const auto shown = RunCli({"load", dir.File("film.mkv")});
    ASSERT_EQ(shown.status, 0) << shown.err;
    // The same first line, 3 to 5 seconds, that save would write into a new file.
    EXPECT_NE(shown.out.find("\"timeIn\":300,\"timeOut\":500"), std::string::npos) << shown.out;
    // The empty braces are a default-constructed directory iterator, which is the end; the
    // distance is the number of entries, here just film.mkv.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1) << "nothing was written";

    const auto missing = RunCli({"load", dir.File("nothing.mkv")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("nothing.mkv: no such media file"), std::string::npos) << missing.err;
    EXPECT_TRUE(missing.out.empty());
    EXPECT_FALSE(fs::exists(dir.File("nothing.ass")));

    // On Linux every write to /dev/full fails with "no space left". The command goes through the
    // shell because RunCli sends standard output to a file of its own and could not redirect it
    // there.
    if (fs::exists("/dev/full")) {
        test::WriteBytes(dir.File("film.srt"), "1\n00:00:01,000 --> 00:00:02,000\nx\n");
        const std::string command = (test::BinDir() / "tarvik-cli").string() + " load '" +
                                    dir.File("film.mkv") + "' > /dev/full 2> '" + dir.File("err") + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit status, so it has to be unpacked first.
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(test::ReadBytes(dir.File("err")).find("cannot write the output"), std::string::npos);
    }
}

TEST(CliDocument, UsageErrorsExitWithTwoAndTouchNothing) {
    test::TempDir dir;
    // No media file is created for these. A missing media gives status 1 in load, so a 2 shows
    // that the arguments are checked before any file is looked at. The cases include values just
    // outside their range: layer 100 and minimum time 6. In a settings file a minimum time that is
    // too large is clamped to 5; on the command line it is refused.
    const std::vector<std::vector<std::string>> cases = {
        {"load"},
        {"load", dir.File("a.mkv"), dir.File("b.mkv")},
        {"load", dir.File("a.mkv"), "--layer", "x"},
        {"load", dir.File("a.mkv"), "--layer", "100"},
        {"save", dir.File("a.mkv"), "--min-time", "6"},
        {"save", dir.File("a.mkv"), "--play-res", "10"},
        {"save", dir.File("a.mkv"), "--play-res", "0", "10"},
        {"save", dir.File("a.mkv"), "--bogus"},
        {"save", dir.File("a.mkv"), "--code-page", ""},
    };
    for (const auto& args : cases) {
        const auto r = RunCli(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_FALSE(r.err.empty());
    }
    // Nothing may appear, not even for save, which otherwise creates a new subtitle file when
    // there is none.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(CliDocument, FailuresExitWithOneAndLeaveEveryFileAsItWas) {
    // Each case is a file that must be refused as a whole, with a fragment of the message expected
    // for it. The last two differ in the mark: with it the text has to be UTF-8, without it the
    // code page is tried as well, and the byte FF after 中文 makes both fail.
    const struct {
        const char* name;
        const char* ext;
        std::string bytes;
        std::string stderrHas;
    } cases[] = {
        {"short", ".ass", "ab", " 看起来字节数不对，请检查。"},
        {"no dialogue", ".ass", "[Events]\r\nComment: 0,0:00:00.00,0:00:01.00,,,,,,,x\r\n",
         "层没有可用的对白"},
        {"letter in time", ".ssa", "[Events]\r\nDialogue: 0,0:00:0a.00,0:00:02.00,,,,,,,x\r\n",
         "时间不是有效的数字"},
        {"no readable entry", ".srt", "1\r\n00:00:01,000 - 00:00:02,000\r\ntext\r\n", "中没有能读出的字幕"},
        {"invalid utf-8", ".srt",
         "\xEF\xBB\xBF"
         "1\r\n00:00:01,000 --> 00:00:02,000\r\n\xFF\r\n",
         "UTF-8"},
        {"neither utf-8 nor gbk", ".srt", "1\n00:00:01,000 --> 00:00:02,000\n中文\xFF\n", "GBK"},
    };
    // Both commands read the file first, so save must fail in the same way as load, before it
    // writes anything.
    for (const char* command : {"load", "save"}) {
        for (const auto& c : cases) {
            test::TempDir dir;
            test::WriteBytes(dir.File("film.mkv"), "media");
            test::WriteBytes(dir.File(std::string("film") + c.ext), c.bytes);
            const auto r = RunCli({command, dir.File("film.mkv")});
            EXPECT_EQ(r.status, 1) << command << " " << c.name;
            EXPECT_TRUE(r.out.empty()) << c.name;
            EXPECT_NE(r.err.find(c.stderrHas), std::string::npos) << c.name << ": " << r.err;
            EXPECT_EQ(test::ReadBytes(dir.File(std::string("film") + c.ext)), c.bytes) << c.name;
            // Two entries are the media and the subtitle file: neither a backup nor a temporary
            // file was left behind.
            EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 2) << c.name;
        }
    }
}

TEST(CliDocument, SaveRefusesAReadOnlyFileAndLeavesIt) {
    test::TempDir dir;
    const std::string bytes = "1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n";
    test::WriteBytes(dir.File("film.srt"), bytes);
    ::chmod(dir.File("film.srt").c_str(), 0444);
    // The media itself does not exist; save finds film.srt by the name alone.
    const auto r = RunCli({"save", dir.File("film.mkv")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("无法写入"), std::string::npos) << r.err;
    EXPECT_EQ(test::ReadBytes(dir.File("film.srt")), bytes);
    // A refused save must not leave its temporary file beside the film.
    EXPECT_FALSE(fs::exists(dir.File("film.tmp")));
}

// The first code page a file reads in, the default first, or nothing when it reads in none (the
// CLI then refuses it).
std::optional<std::string> ReadableCodePage(const std::string& bytes) {
    // The order matters: CP1251 gives a character to nearly every byte, so if tried first it would
    // also accept files that belong to the default code page and turn their text into nonsense.
    for (const char* cp : {kDefaultCodePage, "CP1251"}) {
        if (DecodeTextLines(bytes, cp).ok) return cp;
    }
    return std::nullopt;
}

bool IsUtf8File(const std::string& bytes) {
    // The mark is skipped before the test, so a file counts as UTF-8 by its content, with the mark
    // or without.
    return IsValidUtf8(bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? std::string_view(bytes).substr(3) : bytes);
}

// The part of a dialogue line after the layer and both times: DoNotCare and the text, raw bytes.
std::string AfterTimes(const std::string& line) {
    const size_t comma = line.find(',');
    // From the first comma, the one after the layer, it is 1 for that comma, 10 for a time such as
    // 0:00:01.00, 1 for the next comma, 10 for the end time and 1 for its comma: 23. This needs
    // hours of one digit. A line too short for that gives an empty string.
    return comma == std::string::npos || comma + 23 > line.size() ? "" : line.substr(comma + 23);
}

// Every line outside the edited layer comes back byte for byte and in its place; the edited layer's
// lines follow them as one block with their fields and texts byte for byte, only the times rebuilt.
void ExpectAssRoundTrip(const std::string& name, const std::string& before, const std::string& after,
                        const Document& doc) {
    const Lines original = RawLines(before, true);
    // One flag for each line of the file, set for the lines that the loaded document took into the
    // edited layer.
    std::vector<bool> edited(original.size(), false);
    for (const TOriginal& l : doc.LayerLines)
        edited[static_cast<size_t>(l.index)] = true;
    // The block starts after the last line of the file that mentions "Dialogue".
    size_t lastDialogue = 0;
    // The word is looked for anywhere in the line and in every layer, so the last match need not
    // belong to the edited layer.
    for (size_t i = 0; i < original.size(); ++i) {
        if (original[i].find("Dialogue") != std::string::npos) lastDialogue = i;
    }
    Lines others;
    size_t k = 0;
    for (size_t i = 0; i < original.size(); ++i) {
        if (!edited[i]) others.push_back(original[i]);
        if (i == lastDialogue) k = others.size();
    }
    // Stops at k, so that lines before the block are not dropped and its place stays valid.
    while (others.size() > k && others.back().empty())  // trailing empty lines may go
        others.pop_back();
    const Lines written = RawLines(after, true);
    const size_t n = doc.LayerLines.size();
    // Has to end the function on a mismatch: the comparisons below index into written and would
    // run past its end if it were shorter.
    ASSERT_EQ(written.size(), others.size() + n) << name;
    EXPECT_TRUE(std::equal(others.begin(), others.begin() + static_cast<long>(k), written.begin())) << name;
    EXPECT_TRUE(std::equal(others.begin() + static_cast<long>(k), others.end(),
                           written.begin() + static_cast<long>(k + n)))
        << name;
    // Multisets, because the lines may stand in another order within the block, while two equal
    // lines must still come back twice.
    std::multiset<std::string> expectedTails;
    std::multiset<std::string> writtenTails;
    for (const TOriginal& l : doc.LayerLines)
        expectedTails.insert(AfterTimes(original[static_cast<size_t>(l.index)]));
    for (size_t i = 0; i < n; ++i) {
        // rfind with position 0 tests for a prefix: each line of the block must carry the layer
        // that was edited.
        EXPECT_EQ(written[k + i].rfind("Dialogue: " + std::to_string(doc.EditedLayer) + ",", 0), 0u) << name;
        writtenTails.insert(AfterTimes(written[k + i]));
    }
    EXPECT_EQ(writtenTails, expectedTails) << name;
}

// The document is meant to be used only when ok is set.
struct Loaded {
    bool ok = false;
    Document doc;
};

// Loads in this process, without the command line, to get a document the files written by the CLI
// can be compared with. The base is the path without its extension, as the loader looks for the
// subtitle file itself.
Loaded LoadWithLibrary(const std::string& base, const std::string& codePage) {
    Loaded r;
    LoadRequest req;
    req.BaseName = base;
    req.WsFileName = base + ".ws";
    req.CodePage = codePage;
    test::FakeDialogs dialogs;
    r.ok = SubtitleLoad(req, r.doc, dialogs).ok;
    return r;
}

void ExpectSameSubs(const std::string& name, const Document& a, const Document& b) {
    // Ends the function when the counts differ, since the loop indexes both lists by the size of
    // the first.
    ASSERT_EQ(a.Subs.size(), b.Subs.size()) << name;
    for (size_t i = 0; i < a.Subs.size(); ++i) {
        EXPECT_EQ(a.Subs[i].TimeIn, b.Subs[i].TimeIn) << name << " #" << i;
        EXPECT_EQ(a.Subs[i].TimeOut, b.Subs[i].TimeOut) << name << " #" << i;
        EXPECT_EQ(a.Subs[i].Dialogue, b.Subs[i].Dialogue) << name << " #" << i;
    }
}

// Saving without edits keeps what lies outside the edited layer byte for byte, every text of the
// edited layer, the encoding (UTF-8 with or without the mark, or the code page); a second save
// changes nothing. Every UTF-8 file reads with the default settings; a file that cannot be read
// exactly is refused and left alone.
TEST(CliDocument, CorpusRoundTrip) {
    const fs::path corpus = test::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    int saved = 0;
    int utf8WithoutMark = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".srt" && ext != ".ass" && ext != ".ssa") continue;
        const std::string name = entry.path().filename().string();
        test::TempDir dir;
        const std::string file = dir.File("film" + ext);
        const std::string before = test::ReadBytes(entry.path());
        test::WriteBytes(file, before);
        // A file that reads in no code page is tried with the default, so that the refusal is
        // tested too.
        const std::string cp = ReadableCodePage(before).value_or(kDefaultCodePage);
        // UTF-8, with the mark or without, needs no code page setting.
        EXPECT_TRUE(!IsUtf8File(before) || cp == kDefaultCodePage) << name;
        // Must come before the save, which replaces the file: this is the document as it was.
        const Loaded first = LoadWithLibrary(dir.File("film"), cp);
        std::vector<std::string> args = {"save", dir.File("film.mkv")};
        // The option is given only where it is needed, so all other files also test that the
        // default settings are enough.
        if (cp != kDefaultCodePage) args.insert(args.end(), {"--code-page", cp});
        const auto r = RunCli(args);
        // If the library refuses the file, the CLI has to refuse it as well; a status of 0 then
        // fails the next check. The refused file must keep its bytes.
        if (!first.ok || r.status != 0) {
            EXPECT_EQ(r.status, 1) << name << r.err;
            EXPECT_FALSE(r.err.empty()) << name;
            EXPECT_EQ(test::ReadBytes(file), before) << name;
            EXPECT_FALSE(fs::exists(dir.File("film.tmp"))) << name;
            continue;
        }
        ++saved;
        const std::string after = test::ReadBytes(file);
        // Checked before the second save further down, while the backup still has to be the file
        // from the corpus.
        EXPECT_EQ(test::ReadBytes(file + ".bak"), before) << name;
        EXPECT_EQ(after.rfind("\xEF\xBB\xBF", 0) == 0, before.rfind("\xEF\xBB\xBF", 0) == 0) << name;
        // UTF-16 files are left out of the line comparison, which cuts at single-byte line ends
        // and counts 23 bytes from a comma; with two bytes for a character neither works. They
        // still go through the comparison of the loaded subtitles.
        const bool utf16 = before.rfind("\xFF\xFE", 0) == 0 || before.rfind("\xFE\xFF", 0) == 0;
        if (first.doc.SubFileEncoding == TextEncoding::kUtf8) {
            ++utf8WithoutMark;
            EXPECT_EQ(DecodeTextLines(after, cp).encoding, TextEncoding::kUtf8) << name;
        }
        if (ext != ".srt" && !utf16) ExpectAssRoundTrip(name, before, after, first.doc);
        const Loaded again = LoadWithLibrary(dir.File("film"), cp);
        ASSERT_TRUE(again.ok) << name;
        ExpectSameSubs(name, first.doc, again.doc);
        // The first save may rebuild times and move the edited lines into one block; the second
        // finds that already done and must give the same bytes.
        const auto second = RunCli(args);
        EXPECT_EQ(second.status, 0) << name << second.err;
        EXPECT_EQ(test::ReadBytes(file), after) << name;
    }
    EXPECT_GT(saved, 0);
    // Makes sure the corpus really exercised UTF-8 without the mark, as the check above runs only
    // for such files.
    EXPECT_GT(utf8WithoutMark, 0);
}

using test::Event;
using test::FfmpegEvents;

TEST(CliDocument, FfmpegReadsTheEventsWeWrite) {
    // If the program cannot be started, RunProgram reports 127, so the test is skipped and does
    // not fail.
    if (test::RunProgram("ffmpeg", {"-version"}).status != 0) GTEST_SKIP() << "no ffmpeg";
    test::TempDir dir;
    test::WriteBytes(dir.File("film.ass"),
                     "\xEF\xBB\xBF[Script Info]\nScriptType: v4.00+\n\n[Events]\n"
                     "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                     "Dialogue: 1,0:00:01.00,0:00:04.00,Default,,0,0,0,,top\n"
                     "Dialogue: 0,0:00:01.50,0:00:03.00,Default,,0,0,0,,pushed\n"
                     "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,中文\\N第二行\n"
                     "Dialogue: 0,1:02:03.45,1:02:04.00,Default,,0,0,0,,late\n");
    ASSERT_EQ(RunCli({"save", dir.File("film.mkv")}).status, 0);
    // FfmpegEvents sorts by start, end and text, so the order of lines in the file does not
    // matter. "top" is on layer 1, not the edited layer 0, and keeps its times despite the
    // overlap. "pushed" started at 1.50, inside the line that ends at 2.00, and moves to 2.03. The
    // last one checks the hours: 1:02:03.45 is 3723450 ms.
    EXPECT_EQ(FfmpegEvents(dir.File("film.ass"), ""), (std::vector<Event>{{1000, 2000, "中文\n第二行"},
                                                                          {1000, 4000, "top"},
                                                                          {2030, 3000, "pushed"},
                                                                          {3723450, 3724000, "late"}}));

    // The four bytes are 中文 in GBK, and the entries start at number 5 to show that the numbering
    // need not begin with 1.
    test::WriteBytes(dir.File("other.srt"),
                     "5\n00:00:01,000 --> 00:00:02,000\n\xD6\xD0\xCE\xC4\nsecond line\n\n"
                     "6\n00:00:01,500 --> 00:00:01,600\nshort\n\n7\n01:00:00,000 --> 01:00:01,005\nend\n");
    ASSERT_EQ(RunCli({"save", dir.File("other.mkv"), "--min-time", "5"}).status, 0);
    // The file has to stay in GBK, so ffmpeg is told the charset. "short" is pushed from 1.50 to
    // 2.03 and stretched to the 0.8 s of minimum time 5, ending at 2.83. The end at 1:00:01,005
    // comes back as 3601000 because times are kept in hundredths of a second.
    EXPECT_EQ(FfmpegEvents(dir.File("other.srt"), "GBK"),
              (std::vector<Event>{
                  {1000, 2000, "中文\nsecond line"}, {2030, 2830, "short"}, {3600000, 3601000, "end"}}));
}

}  // namespace
}  // namespace tle
