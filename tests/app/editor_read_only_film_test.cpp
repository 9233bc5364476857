// A film whose folder cannot be written, opened through the core: its companions come from the
// cache, its subtitle goes to the folder the user chose, told once.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "editor_fakes.h"
#include "files/companion_location.h"
#include "support/test_paths.h"

namespace tle::test {
namespace {

namespace fs = std::filesystem;

// The real file system, except that the film's folder cannot be written.
struct ReadOnlyFilmFolder final : CompanionStore {
    // The lookup is by exact string, so a folder counts as read-only only when it is asked for in
    // the same spelling that was put into unwritable; another folder gets the real file system's
    // answer.
    bool CanWriteFolder(const std::string& folder) const override {
        return !unwritable.count(folder) && real.CanWriteFolder(folder);
    }
    std::optional<FilmIdentity> Identify(const std::string& film) const override {
        return real.Identify(film);
    }
    std::string AbsolutePath(const std::string& film) const override { return real.AbsolutePath(film); }
    std::string CacheFolder() const override { return cache; }
    std::string HomeFolder() const override { return home; }
    bool MakeFolder(const std::string& folder) const override { return real.MakeFolder(folder); }
    // This deletes for real, which is why the fixture points cache and home into its own test
    // directory.
    void RemoveOthers(const std::string& folder, const std::string& prefix,
                      const std::string& keep) const override {
        real.RemoveOthers(folder, prefix, keep);
    }

    SystemCompanionStore real;
    std::set<std::string> unwritable;
    std::string cache, home;
};

// The fixture's film with its companions moved to where the cache keeps them.
struct ReadOnlyFilmFixture : EditorFixture {
    // The store's paths are set before LocateCompanionFiles asks for them, so the targets match
    // those the editor will look up later. Only home is created here; fs::rename throws if its
    // target folder is missing, so the cache folder has to exist once the files are located.
    ReadOnlyFilmFixture() {
        store.unwritable = {dir.Path().string()};
        store.cache = dir.File("cache");
        store.home = dir.File("home");
        fs::create_directories(store.home);
        const OpenFiles cached = LocateCompanionFiles(Film(), store);
        fs::rename(dir.File("film.wav"), cached.WavFileName);
        fs::rename(dir.File("film.ws"), cached.WsFileName);
        fs::rename(dir.File("film.ai"), cached.AiFileName);
        // Taken before the editor opens anything, as the reference for "the film's folder is
        // unchanged".
        besideAss = ReadBytes(dir.File("film.ass"));
        editor->UseCompanionStore(store);
    }
    ReadOnlyFilmFolder store;
    std::string besideAss;
};

TEST(EditorReadOnlyFilm, OpensWithTheCacheAndSavesTheSubtitleWhereTheUserChose) {
    ReadOnlyFilmFixture f;
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5) << (f.dialogs.errors.empty() ? "" : f.dialogs.errors[0]);
    // An ASSERT, because the next check indexes the first message.
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.dialogs.messages[0],
              "　　" + f.dir.Path().string() +
                  " 不能写入，字幕文件无法保存在影片旁边。\r\r　　字幕文件改用影片的名字 film 保存到 " +
                  f.store.home + "。接下来可以另选文件夹。");
    EXPECT_EQ(f.host.offeredFolders, std::vector<std::string>{f.store.home});
    EXPECT_EQ(f.Doc().SubFileName, f.store.home + "/film.ass");
    // rfind from position 0 is a prefix test: the part of the name after "film-" is left open.
    EXPECT_EQ(f.editor->Files().WavFileName.rfind(f.store.cache + "/film-", 0), 0u);
    EXPECT_EQ(f.ini.ReadString("File", "SubtitleFolder", ""), f.store.home);

    // An edit is saved there; the film's folder is left as it was.
    f.editor->FormLayoutFor(Client(1280, 800));
    f.editor->Timer4ShowWavTimer();
    // F moves the in-point of the subtitle at the play cursor; the file changes only at the
    // autosave tick that follows.
    f.editor->ApplicationEvents1Message({'F', {}});
    f.editor->Timer4SaveFileTimer();
    EXPECT_NE(ReadBytes(f.store.home + "/film.ass"), f.besideAss);
    EXPECT_EQ(ReadBytes(f.dir.File("film.ass")), f.besideAss);
    EXPECT_FALSE(fs::exists(f.dir.File("film.ass.bak")));
    // The fixture moved the sound file away, so finding one here would mean it had been made again
    // beside the film.
    EXPECT_FALSE(fs::exists(f.dir.File("film.wav")));

    // The next time: said once, the subtitle is simply where it was left.
    const std::string edited = ReadBytes(f.store.home + "/film.ass");
    // The dialogs, host and ini outlive the editor. The counts below therefore still include the
    // first opening, and 1 means the second added nothing. The new editor needs the store handed
    // to it again before Open.
    f.editor->FormDestroy();
    f.StartEditor();
    f.editor->UseCompanionStore(f.store);
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    EXPECT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.host.offeredFolders.size(), 1u);
    EXPECT_EQ(f.Doc().SubFileName, f.store.home + "/film.ass");
    EXPECT_EQ(ReadBytes(f.store.home + "/film.ass"), edited);
    EXPECT_TRUE(f.dialogs.errors.empty());
}

TEST(EditorReadOnlyFilm, ACancelledOrUnwritableChoiceOpensNothing) {
    for (const bool cancel : {true, false}) {
        ReadOnlyFilmFixture f;
        // The folder really exists, so the refusal comes from the store's answer and not from a
        // missing path.
        fs::create_directories(f.dir.File("locked"));
        f.store.unwritable.insert(f.dir.File("locked"));
        f.host.chosenFolder = cancel ? "" : f.dir.File("locked");
        f.Open();
        EXPECT_NE(f.editor->AppState(), 5) << cancel;
        EXPECT_TRUE(f.editor->AcceptsDrops()) << "another film can be dropped";
        if (cancel) {
            EXPECT_TRUE(f.dialogs.errors.empty());
        } else {
            EXPECT_EQ(f.dialogs.errors,
                      std::vector<std::string>{FolderNotWritableMessage(f.dir.File("locked"))});
        }
        // A failed choice must not fall back to the home folder, nor be remembered in the
        // settings.
        EXPECT_FALSE(fs::exists(f.store.home + "/film.ass")) << cancel;
        EXPECT_EQ(f.ini.ReadString("File", "SubtitleFolder", ""), "") << cancel;
        EXPECT_EQ(ReadBytes(f.dir.File("film.ass")), f.besideAss);
    }
}

}  // namespace
}  // namespace tle::test
