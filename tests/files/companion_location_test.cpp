// Where a film's companions and subtitle go when the film's folder cannot be written: the rule on a
// fake store, the copies on real folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "files/companion_location.h"
#include "support/test_paths.h"

namespace tle::test {
namespace {

namespace fs = std::filesystem;

// Folders that cannot be written, a film's identity and the user's folders, as a test sets them.
struct FakeStore final : CompanionStore {
    // Folders match by exact string, so a test must list the folder just as the code under test
    // will spell it.
    bool CanWriteFolder(const std::string& folder) const override { return !unwritable.count(folder); }
    // The path is ignored: two films in one store share an identity, so their keys can differ only
    // through the path.
    std::optional<FilmIdentity> Identify(const std::string&) const override { return identity; }
    // `rfind("/", 0) == 0` asks whether the path starts with a slash. A relative one gets a fixed
    // working folder, so `video/a.mkv` becomes `/work/video/a.mkv` wherever the test runs.
    std::string AbsolutePath(const std::string& film) const override {
        return film.rfind("/", 0) == 0 ? film : "/work/" + film;
    }
    std::string CacheFolder() const override { return cache; }
    std::string HomeFolder() const override { return home; }
    // The request is recorded even when `canMake` makes it fail, and nothing is created on disk.
    bool MakeFolder(const std::string& folder) const override {
        made.insert(folder);
        return canMake;
    }
    // Each call becomes one string, `folder|prefix|keep`, so a single comparison checks all three
    // arguments and the number of calls.
    void RemoveOthers(const std::string& folder, const std::string& prefix,
                      const std::string& keep) const override {
        removed.push_back(folder + "|" + prefix + "|" + keep);
    }

    std::set<std::string> unwritable;
    std::optional<FilmIdentity> identity = FilmIdentity{1000, 5};
    std::string cache = "/home/u/.cache/tarvik";
    std::string home = "/home/u";
    bool canMake = true;
    // Mutable because the overrides that record into these are const.
    mutable std::set<std::string> made;
    mutable std::vector<std::string> removed;
};

TEST(CompanionLocation, BesideTheFilmWhenItsFolderCanBeWritten) {
    FakeStore store;
    const OpenFiles files = LocateCompanionFiles("/films/a.mkv", store);
    EXPECT_TRUE(files.FilmFolderWritable);
    EXPECT_FALSE(files.CompanionsInCache);
    EXPECT_EQ(files.WavFileName, "/films/a.wav");
    EXPECT_EQ(files.AiFileName, "/films/a.ai");
    EXPECT_TRUE(store.made.empty()) << "no cache folder is made for it";
}

TEST(CompanionLocation, InTheCacheUnderAKeyOfPathSizeAndTime) {
    FakeStore store;
    store.unwritable = {"/dvd/video"};
    const OpenFiles files = LocateCompanionFiles("/dvd/video/a.mkv", store);
    EXPECT_FALSE(files.FilmFolderWritable);
    ASSERT_TRUE(files.CompanionsInCache);
    const std::string key = CacheKey("/dvd/video/a.mkv", {1000, 5});
    // The prefix depends on the path alone, while the rest of the key follows the identity.
    // Versions of one film therefore share the prefix, which is how the older ones are found for
    // removal.
    ASSERT_EQ(key.rfind(CacheKeyPrefix("/dvd/video/a.mkv"), 0), 0u) << key;
    EXPECT_EQ(CacheKeyPrefix("/dvd/video/a.mkv").rfind("a-", 0), 0u);
    // `a-`, 16 characters for the path, a dash and 8 for the identity: 27 in all.
    EXPECT_EQ(key.size(), 2u + 16u + 1u + 8u);
    EXPECT_EQ(files.WavFileName, store.cache + "/" + key + ".wav");
    EXPECT_EQ(files.WsFileName, store.cache + "/" + key + ".ws");
    EXPECT_EQ(files.AiFileName, store.cache + "/" + key + ".ai");
    EXPECT_EQ(files.ShotsFileName, store.cache + "/" + key + ".shots");
    EXPECT_EQ(files.BaseName, "/dvd/video/a") << "the subtitle's name is not the cache's";
    EXPECT_EQ(store.made, std::set<std::string>{store.cache});
    // The companions of the film's earlier versions go.
    EXPECT_EQ(store.removed, std::vector<std::string>{store.cache + "|" + CacheKeyPrefix("/dvd/video/a.mkv") +
                                                      "|" + key + "."});

    // Another film, the same film changed, or the same film reached through another path.
    EXPECT_NE(CacheKey("/dvd/video/a.mkv", {1001, 5}), key);
    EXPECT_NE(CacheKey("/dvd/video/a.mkv", {1000, 6}), key);
    EXPECT_NE(CacheKey("/dvd/other/a.mkv", {1000, 5}), key);
    // The folder is tested for writing as it was given, relative, but the key is made from the
    // absolute path. The same relative name under two working folders thus gets two keys.
    store.unwritable = {"video"};
    EXPECT_EQ(LocateCompanionFiles("video/a.mkv", store).WavFileName,
              store.cache + "/" + CacheKey("/work/video/a.mkv", {1000, 5}) + ".wav");
}

TEST(CompanionLocation, TheCacheKeepsTheRulesOfTheNames) {
    FakeStore store;
    store.unwritable = {"/dvd"};
    // A WAV film's own sound companion is never its namesake, in the cache as beside it.
    const OpenFiles wav = LocateCompanionFiles("/dvd/song.wav", store);
    // With a plain `.wav` ending the companion would carry the film's own extension; `.tle.wav`
    // keeps the two apart.
    EXPECT_EQ(wav.WavFileName, store.cache + "/" + CacheKey("/dvd/song.wav", {1000, 5}) + ".tle.wav");
    // A long name is cut, never inside a character.
    std::string name;
    for (int i = 0; i < 30; ++i)
        name += "字";  // three bytes each
    // The name is 90 bytes long, and the 63 that are kept are exactly 21 whole characters.
    const std::string key = CacheKey("/dvd/" + name + ".mkv", {1, 1});
    EXPECT_EQ(key.size(), 63u + 1u + 16u + 1u + 8u);
    EXPECT_EQ(key.substr(0, 63), name.substr(0, 63));
}

TEST(CompanionLocation, AnEarlierVersionsCompanionsLeaveTheCache) {
    TempDir dir;
    // The real store this time, deleting real files in the temporary folder.
    const SystemCompanionStore store;
    const std::string prefix = "a-0123456789abcdef-";
    for (const char* name : {"a-0123456789abcdef-00000001.wav", "a-0123456789abcdef-00000001.ws",
                             "a-0123456789abcdef-00000002.wav", "a-0123456789abcdef-00000002.wav.busy",
                             "a-fedcba9876543210-00000001.wav", "b.wav"})
        WriteBytes(dir.File(name), "x");
    // The kept start ends in a dot, so it covers every extension of version 00000002, `.wav.busy`
    // included. Only the two 00000001 files have the prefix without that start; the last two names
    // lack the prefix and are not candidates.
    store.RemoveOthers(dir.Path().string(), prefix, prefix + "00000002.");
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"a-0123456789abcdef-00000002.wav",
                                           "a-0123456789abcdef-00000002.wav.busy",
                                           "a-fedcba9876543210-00000001.wav", "b.wav"}));
}

TEST(CompanionLocation, WithoutACacheTheyStayBesideTheFilm) {
    // Each round takes away one thing the cache needs, from a fresh store, so each is shown to be
    // enough on its own to rule the cache out.
    for (int c = 0; c < 3; ++c) {
        FakeStore store;
        store.unwritable = {"/dvd"};
        if (c == 0) store.cache.clear();
        if (c == 1) store.canMake = false;
        if (c == 2) store.identity.reset();  // the film cannot be read
        const OpenFiles files = LocateCompanionFiles("/dvd/a.mkv", store);
        EXPECT_FALSE(files.FilmFolderWritable) << c;
        EXPECT_FALSE(files.CompanionsInCache) << c;
        EXPECT_EQ(files.WavFileName, "/dvd/a.wav") << c;
    }
}

TEST(CompanionLocation, TheSubtitleFolderOffered) {
    TempDir dir;
    fs::create_directories(dir.Path() / "subs");
    const std::string subs = dir.File("subs");
    FakeStore store;
    // `locked` is unwritable only by the fake's word; it is never created.
    store.unwritable = {"/dvd", dir.File("locked")};
    store.home = dir.File("home");
    OpenFiles files = LocateCompanionFiles("/dvd/a.mkv", store);

    SubtitlePlace place = OfferSubtitleFolder(files, "", store);
    EXPECT_EQ(place.Folder, store.home) << "nothing remembered: the home folder";
    EXPECT_TRUE(place.Ask);
    EXPECT_EQ(place.Message,
              "　　/dvd 不能写入，字幕文件无法保存在影片旁边。\r\r　　字幕文件改用影片的名字 a 保存到 " +
                  store.home + "。");
    // A remembered folder that cannot be written counts as none: the offer falls back to the home
    // folder.
    EXPECT_EQ(OfferSubtitleFolder(files, dir.File("locked"), store).Folder, store.home);

    place = OfferSubtitleFolder(files, subs, store);
    EXPECT_EQ(place.Folder, subs);
    EXPECT_TRUE(place.Ask) << "the folder holds no subtitle of this film yet";
    // The file must really exist, since it is what turns `Ask` off for the same remembered folder.
    WriteBytes(subs + "/a.srt", "1\r\n");
    EXPECT_FALSE(OfferSubtitleFolder(files, subs, store).Ask) << "told before: the film's subtitle is there";
}

TEST(CompanionLocation, TheSubtitleMovesWithCopiesOfWhatLayBesideTheFilm) {
    TempDir dir;
    fs::create_directories(dir.Path() / "dvd");
    fs::create_directories(dir.Path() / "subs");
    WriteBytes(dir.File("dvd/a.srt"), "beside");
    WriteBytes(dir.File("dvd/a.txt"), "text");
    FakeStore store;
    // The folder is really writable and only the fake refuses it, so the test does not depend on
    // permissions or on the user running it.
    store.unwritable = {dir.File("dvd")};
    OpenFiles files = LocateCompanionFiles(dir.File("dvd/a.mkv"), store);

    // Success is `nullopt`, and `files` is changed in place: its `BaseName` now points into the
    // new folder.
    EXPECT_EQ(MoveSubtitleTo(files, dir.File("subs")), std::nullopt);
    EXPECT_EQ(files.BaseName, dir.File("subs/a"));
    EXPECT_EQ(ReadBytes(dir.File("subs/a.srt")), "beside");
    EXPECT_EQ(ReadBytes(dir.File("subs/a.txt")), "text");
    // Only what lay beside the film is copied; there was no `.ass`, so none appears.
    EXPECT_FALSE(fs::exists(dir.File("subs/a.ass")));

    // The work done there stays: the film's own subtitle is never copied over it again.
    WriteBytes(dir.File("subs/a.srt"), "edited");
    // Locating again puts `BaseName` back beside the film, as when the film is opened a second
    // time.
    files = LocateCompanionFiles(dir.File("dvd/a.mkv"), store);
    EXPECT_EQ(MoveSubtitleTo(files, dir.File("subs")), std::nullopt);
    EXPECT_EQ(ReadBytes(dir.File("subs/a.srt")), "edited");

    // No folder to go to, or one that cannot take the copy: told, and the name stays.
    files = LocateCompanionFiles(dir.File("dvd/a.mkv"), store);
    EXPECT_EQ(MoveSubtitleTo(files, ""), FolderNotWritableMessage(dir.File("dvd")));
    // The folder does not exist and is not made, so copying `a.srt` fails.
    EXPECT_TRUE(MoveSubtitleTo(files, dir.File("missing")).has_value());
    // A failed move must leave `BaseName` alone, or later saves would go to a folder that never
    // received the subtitle.
    EXPECT_EQ(files.BaseName, dir.File("dvd/a"));
}

}  // namespace
}  // namespace tle::test
