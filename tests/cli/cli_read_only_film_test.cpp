// A film on read-only media, for real: a folder seen read-only (a bind mount as root, as in CI; a
// folder without write permission for anyone else), analysed and edited by tarvik-cli with its companions in the cache and its subtitle in the
// home folder.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "cli_document_support.h"
#include "support/read_only.h"

namespace tle::test {
namespace {

namespace fs = std::filesystem;

// "key":"value" of a one-line JSON object.
std::string JsonField(const std::string& json, const std::string& key) {
    const std::string start = "\"" + key + "\":\"";
    const size_t at = json.find(start);
    if (at == std::string::npos) return {};
    const size_t from = at + start.size();
    return json.substr(from, json.find('"', from) - from);
}

TEST(CliReadOnlyFilm, CompanionsInTheCacheTheSubtitleAtHome) {
    TempDir dir;
    const std::string disc = dir.File("disc"), media = dir.File("media");
    fs::create_directories(disc);
    ASSERT_EQ(RunProgram("ffmpeg", {"-nostdin", "-v", "error", "-f", "lavfi", "-i", "sine=duration=4", "-f",
                                    "lavfi", "-i", "testsrc=size=96x64:rate=10", "-t", "4", "-c:v", "mpeg4",
                                    "-c:a", "aac", disc + "/film.mkv"})
                  .status,
              0);
    const std::string srt = "1\r\n00:00:01,000 --> 00:00:02,000\r\nfirst\r\n\r\n";
    WriteBytes(disc + "/film.srt", srt);
    fs::create_directories(media);
    ReadOnlyMount mounted(disc, media);
    ASSERT_TRUE(mounted.Held());
    ASSERT_LT(::creat((media + "/x").c_str(), 0600), 0) << "the mount can be written";
    const std::string home = dir.File("home"), cache = dir.File("cache");
    fs::create_directories(home);
    EnvironmentVariable homeVariable("HOME", home);
    EnvironmentVariable cacheVariable("XDG_CACHE_HOME", cache);
    const std::string film = media + "/film.mkv";

    const ProcessOutput analysed = RunCli({"analyse", film});
    ASSERT_EQ(analysed.status, 0) << analysed.err;
    const std::string wav = JsonField(analysed.out, "wav");
    EXPECT_EQ(wav.rfind(cache + "/tarvik/film-", 0), 0u) << analysed.out;
    for (const char* key : {"wav", "ws", "ai"})
        EXPECT_TRUE(fs::is_regular_file(JsonField(analysed.out, key))) << key;
    EXPECT_EQ(JsonField(analysed.out, "subtitle"), home + "/film.srt");
    EXPECT_EQ(ReadBytes(home + "/film.srt"), srt) << "the film's subtitle, carried over";
    EXPECT_EQ(analysed.err.rfind("tarvik-cli: " + media + " 不能写入，字幕文件无法保存在影片旁边。\n", 0), 0u)
        << analysed.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(disc), fs::directory_iterator()), 2)
        << "nothing new on the disc";

    // The same damaged-file rules as beside the film: a cut summary is made again, the rest kept.
    const std::string ws = JsonField(analysed.out, "ws");
    const auto wsSize = fs::file_size(ws);
    fs::resize_file(ws, 3);
    const ProcessOutput again = RunCli({"-q", "analyse", film});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(JsonField(again.out, "wav"), wav) << "the same film, the same companions";
    EXPECT_EQ(fs::file_size(ws), wsSize);

    // Edits go to the subtitle at home; the disc's stays.
    const ProcessOutput shifted = RunCli({"shift", film, "0.5"});
    ASSERT_EQ(shifted.status, 0) << shifted.err;
    EXPECT_EQ(ReadBytes(home + "/film.srt"), "1\r\n00:00:01,500 --> 00:00:02,500\r\nfirst\r\n\r\n");
    EXPECT_EQ(ReadBytes(disc + "/film.srt"), srt);

    // A changed film is another film: its companions are made afresh under another name.
    fs::last_write_time(disc + "/film.mkv", fs::last_write_time(disc + "/film.mkv") + std::chrono::hours(1));
    const ProcessOutput changed = RunCli({"analyse", film});
    ASSERT_EQ(changed.status, 0) << changed.err;
    EXPECT_NE(JsonField(changed.out, "wav"), wav);
    EXPECT_EQ(JsonField(changed.out, "wav").rfind(cache + "/tarvik/film-", 0), 0u);
    EXPECT_FALSE(fs::exists(wav)) << "the earlier version's companions left the cache";
    EXPECT_FALSE(fs::exists(ws));
}

}  // namespace
}  // namespace tle::test
