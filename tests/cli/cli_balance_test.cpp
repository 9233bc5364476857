// tarvik-cli balance, end to end: the file beside the media written with the two new texts, nothing
// written when nothing moves, failures with exit status 1 and usage errors with 2.
#include <gtest/gtest.h>

#include "cli/cli_document_support.h"
#include "support/read_only.h"

namespace tle {
namespace {

using test::RunCli;

// Both lines end in CRLF and the word 世界 is split between them, so one character moved either way
// gives a visible result. The mark stands in its own literal because a hex escape takes every hex
// digit after it: "\xBF1" would be read as one escape.
const char* const kSrt =
    "\xEF\xBB\xBF"
    "1\r\n00:00:01,000 --> 00:00:02,000\r\n你好世\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,500\r\n界朋友\r\n\r\n";

TEST(CliBalance, PutAndGetWriteTheFileAsTheAutosaveDoes) {
    test::TempDir dir;
    test::WriteBytes(dir.File("film.srt"), kSrt);
    const std::string media = dir.File("film.mp4");

    auto r = RunCli({"balance", media, "get", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The last argument is the subtitle's index from zero: 1 is the second one and its previous is
    // the first. get takes 世 from the end of 你好世 and puts it before 界朋友.
    EXPECT_EQ(r.out, "{\"changed\":true,\"previous\":\"你好\",\"current\":\"世界朋友\"}\n");
    EXPECT_EQ(test::ReadBytes(dir.File("film.srt")),
              "\xEF\xBB\xBF"
              "1\r\n00:00:01,000 --> 00:00:02,000\r\n你好\r\n\r\n"
              "2\r\n00:00:03,000 --> 00:00:04,500\r\n世界朋友\r\n\r\n");

    r = RunCli({"balance", media, "put", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    // put is the exact reverse of get here, so the file must return to its first bytes, mark and
    // CRLF included.
    EXPECT_EQ(test::ReadBytes(dir.File("film.srt")), kSrt);
}

TEST(CliBalance, AssLinesLoseTheirOverrideBlocksOnly) {
    test::TempDir dir;
    const std::string top =
        "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
        "Comment: 0,0:00:00.00,0:00:01.00,Default,,0000,0000,0000,,{\\b1}keep{\\b0}\r\n";
    test::WriteBytes(dir.File("film.ass"),
                     top +
                         "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,{\\i1}ab{\\i0}\r\n"
                         "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0000,0000,0000,,cd\r\n");
    auto r = RunCli({"balance", dir.File("film.mkv"), "put", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string saved = test::ReadBytes(dir.File("film.ass"));
    // The Comment line is not an edited dialogue, so its override blocks must survive the save.
    EXPECT_NE(saved.find("{\\b1}keep{\\b0}"), std::string::npos) << saved;
    // c moves over from "cd", and the blocks around "ab" go, since the line is rewritten with its
    // plain text.
    EXPECT_NE(saved.find("Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,abc\r\n"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0000,0000,0000,,d\r\n"),
              std::string::npos)
        << saved;
}

TEST(CliBalance, NothingMovedNothingWritten) {
    test::TempDir dir;
    test::WriteBytes(dir.File("film.srt"), kSrt);
    const std::string media = dir.File("film.mp4");
    // With two subtitles only index 1 has a text before it: 0 has no previous, 2 is past the end
    // and -1 is before the start. These are no errors, so the status stays 0.
    for (const char* cursor : {"0", "2", "-1"}) {
        const auto r = RunCli({"balance", media, "put", cursor});
        EXPECT_EQ(r.status, 0) << cursor << r.err;
        EXPECT_EQ(r.out, "{\"changed\":false}\n") << cursor;
    }
    EXPECT_EQ(test::ReadBytes(dir.File("film.srt")), kSrt);
    // Equal bytes alone could also come from a save of the same text; the missing backup shows
    // that no save took place.
    EXPECT_FALSE(std::filesystem::exists(dir.File("film.srt.bak")));
}

TEST(CliBalance, FailuresAndUsageErrors) {
    test::TempDir dir;
    test::WriteBytes(dir.File("film.srt"), kSrt);
    const std::string media = dir.File("film.mp4");
    // In order: no index, an unknown direction, an index that is no number, a layer that is no
    // number, one argument too many, and an empty media name.
    const std::vector<std::vector<std::string>> usage = {
        {"balance", media, "put"},           {"balance", media, "swap", "1"},
        {"balance", media, "put", "x"},      {"balance", media, "get", "1", "--layer", "abc"},
        {"balance", media, "put", "1", "2"}, {"balance", "", "put", "1"},
    };
    for (const auto& args : usage)
        EXPECT_EQ(RunCli(args).status, 2) << args[2] << " " << args.size();

    // A subtitle file that cannot be read fails with the reader's message and writes nothing.
    test::WriteBytes(dir.File("bad.srt"), "1\r\n00:00:0a,000 --> 00:00:02,000\r\ntext\r\n");
    auto r = RunCli({"balance", dir.File("bad.mp4"), "put", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
    // A file whose folder cannot be written (for root as well): the edit goes to a copy in the home
    // folder, the file stays as it was.
    test::TempDir ro, home;
    test::WriteBytes(ro.File("locked.srt"), kSrt);
    // The file must be in place before the folder is frozen. Being declared after ro, this object
    // is also destroyed before it.
    test::Unchangeable frozen(ro.Path());
    ASSERT_TRUE(frozen.Held()) << frozen.How();
    // RunCli starts a child that inherits this value, so the copy lands in the temporary folder
    // and not in the real home of whoever runs the test.
    test::EnvironmentVariable homeVariable("HOME", home.Path().string());
    r = RunCli({"balance", ro.File("locked.mp4"), "get", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(test::ReadBytes(ro.File("locked.srt")), kSrt);
    EXPECT_NE(test::ReadBytes(home.File("locked.srt")), kSrt);
}

}  // namespace
}  // namespace tle
