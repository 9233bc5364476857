/*
 * Checks how a media path leads to its companion files, and how a dropped path leads to something
 * that can be opened. A drop is first classified by extension; a subtitle then goes on by its base
 * name to a search for media next to it, and a media path goes straight through. The other tests
 * cover the readiness check, the recent files list and the removal of companions. Cases that
 * depend on the disk build real files in a temporary folder of their own, while the naming and
 * list rules run on plain strings.
 */
#include "files/media_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "files/ini_file.h"
#include "support/test_paths.h"

namespace tle {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// The order of the list is behaviour, not decoration: the media search prefers the earlier
// extension when several files match. kVideoExtensionCount is the border between the groups, so an
// entry added to the first group has to raise it too, or "wtv" and "amv" no longer sit on either
// side of it.
TEST(MediaFiles, ExtensionListKeepsItsGroupsAndOrder) {
    EXPECT_EQ(MediaExtensions[0], "3g2");
    EXPECT_EQ(MediaExtensions[kVideoExtensionCount - 1], "wtv");
    EXPECT_EQ(MediaExtensions[kVideoExtensionCount], "amv");
    EXPECT_EQ(MediaExtensions.back(), "wv");
    // A set drops duplicates, so equal sizes prove that no extension is listed twice.
    EXPECT_EQ(std::set<std::string_view>(MediaExtensions.begin(), MediaExtensions.end()).size(),
              MediaExtensions.size());
    EXPECT_TRUE(IsKnownMediaExtension("MKV"));
    EXPECT_FALSE(IsKnownMediaExtension("srt"));
}

// The extension is cut at the last dot of the last path component, so my.film.v2.mp4 keeps
// my.film.v2. A dot that opens the name does not start an extension. When the media already ends
// in the extension of a companion, in either case of letters, that companion gets an extra .tle so
// that the two names differ.
TEST(MediaFiles, CompanionNames) {
    struct Case {
        std::string media, base, wav, ws, ai;
    } cases[] = {
        {"/v/film.mkv", "/v/film", "/v/film.wav", "/v/film.ws", "/v/film.ai"},
        {"/v/my.film.v2.mp4", "/v/my.film.v2", "/v/my.film.v2.wav", "/v/my.film.v2.ws", "/v/my.film.v2.ai"},
        // no extension: the whole path, whatever dots the folders have
        {"/v/a.b/film", "/v/a.b/film", "/v/a.b/film.wav", "/v/a.b/film.ws", "/v/a.b/film.ai"},
        {"/v/.hidden", "/v/.hidden", "/v/.hidden.wav", "/v/.hidden.ws", "/v/.hidden.ai"},
        {"ab", "ab", "ab.wav", "ab.ws", "ab.ai"},
        // the user's own WAV (or a file picked under "有声媒体") is never a companion
        {"/v/song.wav", "/v/song", "/v/song.tle.wav", "/v/song.ws", "/v/song.ai"},
        {"/v/song.WAV", "/v/song", "/v/song.tle.wav", "/v/song.ws", "/v/song.ai"},
        {"/v/odd.ai", "/v/odd", "/v/odd.wav", "/v/odd.ws", "/v/odd.tle.ai"},
        {"/视频/第 1 集 $x \"q\".mkv", "/视频/第 1 集 $x \"q\"", "/视频/第 1 集 $x \"q\".wav",
         "/视频/第 1 集 $x \"q\".ws", "/视频/第 1 集 $x \"q\".ai"},
    };
    for (const auto& c : cases) {
        // The names come from the text of the path alone; the test creates none of these files.
        const OpenFiles files = DeriveCompanionNames(c.media);
        EXPECT_EQ(files.VideoFileName, c.media);
        EXPECT_EQ(files.BaseName, c.base) << c.media;
        EXPECT_EQ(files.WavFileName, c.wav) << c.media;
        EXPECT_EQ(files.WsFileName, c.ws) << c.media;
        EXPECT_EQ(files.AiFileName, c.ai) << c.media;
    }
}

// The extension is matched without regard to case. For media and for refused files it comes back
// in lower case, as FILM.MKV gives FILM.mkv, while a subtitle path is handed back exactly as
// dropped. Most rows name files the test never creates, so classification does not depend on the
// file being there.
TEST(MediaFiles, ClassifiesDrops) {
    TempDir dir;
    // A folder with a known media extension must still be refused, so the extension alone does not
    // decide.
    fs::create_directory(dir.File("Folder.MKV"));
    struct Case {
        std::string path;
        DroppedKind kind;
        std::string expected;  // base name, media path or message
    } cases[] = {
        {"/v/film.srt", DroppedKind::Subtitle, "/v/film"},
        {"/v/Film.ASS", DroppedKind::Subtitle, "/v/Film"},
        {"/v/notes.TXT", DroppedKind::Subtitle, "/v/notes"},
        {"/v/FILM.MKV", DroppedKind::Media, "/v/FILM.mkv"},
        {"/v/a b $c.Wav", DroppedKind::Media, "/v/a b $c.wav"},
        {"/v/report.DOC", DroppedKind::NotMedia, "　　/v/report.doc 既不是视频、音频文件，也不是字幕文件。"},
        {"/v/noext", DroppedKind::NotMedia, "　　/v/noext 既不是视频、音频文件，也不是字幕文件。"},
        {"/v/a.mkv/film", DroppedKind::NotMedia, "　　/v/a.mkv/film 既不是视频、音频文件，也不是字幕文件。"},
        {dir.File("Folder.MKV"), DroppedKind::NotMedia,
         "　　" + dir.File("Folder.mkv") + " 既不是视频、音频文件，也不是字幕文件。"},
    };
    for (const auto& c : cases) {
        const DroppedFile drop = ClassifyDroppedFile(c.path);
        EXPECT_EQ(drop.Kind, c.kind) << c.path;
        // The meaning of expected depends on the kind, so each branch compares the field which
        // that kind fills.
        if (c.kind == DroppedKind::Subtitle) {
            EXPECT_EQ(drop.BaseName, c.expected);
            EXPECT_EQ(drop.SubFileName, c.path);
        } else if (c.kind == DroppedKind::Media) {
            EXPECT_EQ(drop.VideoFileName, c.expected);
        } else {
            EXPECT_EQ(drop.ErrorText, c.expected);
        }
    }
    EXPECT_EQ(SeveralSubtitlesMessage(), "　　字幕文件有多个，需要清理。");
}

// The search takes the path without its extension and looks for a file with that exact base name
// and a known media extension, which is why film2.mkv does not count. List order decides between
// extensions. Within one extension the lower-case spelling wins, and otherwise the result keeps
// the spelling found on disk, as with film.MKV.
TEST(MediaFiles, FindsTheMediaOfADroppedSubtitle) {
    struct Case {
        std::vector<std::string> files;
        std::string expected;  // file name found, empty for none
    } cases[] = {
        {{"film.srt", "film.mkv"}, "film.mkv"},
        {{"film.srt", "film.mkv", "film.avi"}, "film.avi"},  // avi comes first in the list
        {{"film.srt", "film.MKV"}, "film.MKV"},
        {{"film.srt", "film.MKV", "film.mkv"}, "film.mkv"},
        {{"film.srt", "film.wav", "film.mp3"}, "film.mp3"},
        {{"film.srt", "film.doc", "film2.mkv", "film.ws"}, ""},
        {{"film.srt"}, ""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // Spaces, a dollar sign and Chinese characters in the folder name must pass through the
        // search unchanged.
        const fs::path folder = dir.Path() / "我的 电影 $x";
        fs::create_directory(folder);
        for (const auto& name : c.files)
            WriteBytes(folder / name, "x");
        // The base path is handed over without an extension, as ClassifyDroppedFile returns it for
        // a subtitle.
        const std::string found = FindMediaForSubtitle((folder / "film").string());
        EXPECT_EQ(found, c.expected.empty() ? "" : (folder / c.expected).string()) << c.files.size();
    }
    TempDir dir;
    fs::create_directory(dir.File("film.avi"));  // a folder is no media
    WriteBytes(dir.File("film.mp4"), "x");
    EXPECT_EQ(FindMediaForSubtitle(dir.File("film")), dir.File("film.mp4"));
    // A parent folder that does not exist gives an empty result, not an exception.
    EXPECT_EQ(FindMediaForSubtitle(dir.File("missing/film")), "");
}

// Covers the whole way from a drop to the file to open. Several subtitles are an error only when a
// subtitle was dropped and its media exists: with film.srt and film.ass but no media, both results
// stay empty. Dropping the media itself skips that check.
TEST(MediaFiles, ResolvesADrop) {
    struct Case {
        std::vector<std::string> files;
        std::string dropped;
        std::string media;  // file name opened, empty for none
        std::string error;
    } cases[] = {
        {{"film.srt", "film.mkv"}, "film.srt", "film.mkv", ""},
        {{"film.srt", "film.ass", "film.mkv"}, "film.srt", "", "　　字幕文件有多个，需要清理。"},
        {{"film.srt", "film.ass", "film.mkv"}, "film.mkv", "film.mkv", ""},  // the reader takes .ass
        {{"film.txt", "film.srt", "film.ssa", "film.avi"}, "film.txt", "", "　　字幕文件有多个，需要清理。"},
        {{"film.srt", "film.ass"}, "film.ass", "", ""},  // no media: quietly home
        {{"FILM.MKV"}, "FILM.MKV", "FILM.mkv", ""},
        {{"notes.doc"}, "notes.doc", "", "既不是视频、音频文件，也不是字幕文件。"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        for (const auto& name : c.files)
            WriteBytes(dir.File(name), "x");
        const DropOutcome outcome = ResolveDroppedFile(dir.File(c.dropped));
        EXPECT_EQ(outcome.VideoFileName, c.media.empty() ? "" : dir.File(c.media)) << c.dropped;
        if (c.error.empty()) {
            EXPECT_EQ(outcome.ErrorText, "") << c.dropped;
        } else {
            // The refusal message has the temporary path in it, which changes from run to run, so
            // only its ending is compared.
            EXPECT_TRUE(outcome.ErrorText.ends_with(c.error)) << outcome.ErrorText;
        }
    }
}

// The .srt and .txt pair counts as one, and the .ass raises the count to two. A text file beside a
// subtitle therefore does not trigger the message about several subtitles.
TEST(MediaFiles, CountsSubtitleFiles) {
    TempDir dir;
    EXPECT_EQ(CountSubtitleFiles(dir.File("film")), 0);
    WriteBytes(dir.File("film.srt"), "x");
    WriteBytes(dir.File("film.txt"), "x");
    EXPECT_EQ(CountSubtitleFiles(dir.File("film")), 1);
    WriteBytes(dir.File("film.ass"), "x");
    EXPECT_EQ(CountSubtitleFiles(dir.File("film")), 2);
}

// The five files are the media, its three companions and the subtitle. The test adds them in
// stages to show which result each one changes.
TEST(MediaFiles, ReadinessNeedsAllFiveFiles) {
    TempDir dir;
    const OpenFiles files = DeriveCompanionNames(dir.File("片 1.mkv"));
    const std::string sub = files.BaseName + ".ass";
    // Writes four of the five and leaves out the .ai, so that a single missing file is what holds
    // readiness back.
    for (const auto& name : {files.VideoFileName, files.WavFileName, files.WsFileName, sub})
        WriteBytes(name, "x");

    FileReadiness ready = CheckFileReady(files, sub);
    EXPECT_FALSE(ready.FilesReady);  // the .ai is missing
    EXPECT_EQ(ready.Caption, "塔维克时间轴 V3.2");
    EXPECT_TRUE(ready.SaveAsTxtEnabled);

    WriteBytes(files.AiFileName, "x");
    // Once all are present the caption gains the subtitle's file name, without its folder.
    ready = CheckFileReady(files, sub);
    EXPECT_TRUE(ready.FilesReady);
    EXPECT_EQ(ready.Caption, "片 1.ass - 塔维克时间轴 V3.2");

    WriteBytes(files.BaseName + ".txt", "x");
    // An existing .txt with the same base name turns the text export off.
    EXPECT_FALSE(CheckFileReady(files, sub).SaveAsTxtEnabled);
    // The files are still on disk here; the empty subtitle path alone is enough to make the set
    // not ready.
    EXPECT_FALSE(CheckFileReady(files, "").FilesReady);
    EXPECT_FALSE(CheckFileReady(OpenFiles{}, "").FilesReady);
}

// RefreshHistory works on a list of six slots and asks the callback whether a path exists, so no
// disk is needed. The added path goes on top, later duplicates, gaps and missing files fall out,
// and the rest close up in their old order. With six stored entries, adding /g pushes out /f. An
// empty path to add only tidies the list.
TEST(MediaFiles, RecentFilesList) {
    // Both /a and /A exist, so the row about case shows two separate entries and not one missing
    // file.
    const std::set<std::string> existing = {"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/A"};
    auto exists = [&](const std::string& p) { return existing.count(p) > 0; };
    using List = std::array<std::string, 6>;
    struct Case {
        const char* what;
        std::string add;
        List stored;
        List expected;
    } cases[] = {
        {"new file on top", "/g", {"/a", "/b", "/c", "/d", "/e", "/f"}, {"/g", "/a", "/b", "/c", "/d", "/e"}},
        {"known file moves up", "/c", {"/a", "/b", "/c", "/d", "", ""}, {"/c", "/a", "/b", "/d", "", ""}},
        {"case counts", "/A", {"/a", "", "", "", "", ""}, {"/A", "/a", "", "", "", ""}},
        {"duplicates and gaps", "", {"/a", "", "/a", "/b", "/b", "/c"}, {"/a", "/b", "/c", "", "", ""}},
        {"deleted files vanish", "", {"/gone", "/a", "/x", "/b", "", ""}, {"/a", "/b", "", "", "", ""}},
        {"deleted file not added", "/gone", {"/a", "", "", "", "", ""}, {"/a", "", "", "", "", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RefreshHistory(c.add, c.stored, exists), c.expected) << c.what;
}

// Runs the same list rules through a real settings file, including when it is written and what is
// returned when writing fails.
TEST(MediaFiles, FileHistoryRefreshStoresTheListInTheSettingsFile) {
    TempDir dir;
    const std::string a = dir.File("a 'x'.mkv"), b = dir.File("视频 b.mp4");
    WriteBytes(a, "x");
    WriteBytes(b, "x");
    const std::string ini = dir.File("TarvikTLE.ini");
    // The section and the second key differ in case from the names read below, and gone.mkv is
    // never created, so its entry has to disappear.
    WriteBytes(ini, "[file]\nfile1=" + a + "\nFILE2=" + dir.File("gone.mkv") + "\n");
    IniFile store(ini);

    FileHistory history = FileHistoryRefresh(store, b);
    EXPECT_FALSE(history.StoreFailed);
    EXPECT_EQ(history.Files, (std::array<std::string, 6>{b, a, "", "", "", ""}));
    EXPECT_EQ(store.ReadString("File", "File1", ""), b);
    EXPECT_EQ(store.ReadString("File", "File2", ""), a);
    // The fallback is "?", so an empty answer shows that the unused slot is stored as an empty
    // value and not left out.
    EXPECT_EQ(store.ReadString("File", "File3", "?"), "");

    // Nothing changed: the file is not written again (a read-only file does not complain).
    fs::permissions(ini, fs::perms::owner_read);
    const std::string before = ReadBytes(ini);
    history = FileHistoryRefresh(store, "");
    EXPECT_FALSE(history.StoreFailed);
    EXPECT_EQ(ReadBytes(ini), before);

    // Moving a to the top changes the list and forces a write, which fails. The caller still gets
    // the new order, together with the flag and the store's error text.
    history = FileHistoryRefresh(store, a);
    EXPECT_TRUE(history.StoreFailed);
    EXPECT_EQ(history.Files[0], a);
    EXPECT_FALSE(store.LastError().empty());
}

TEST(MediaFiles, DeletingCompanionsSparesMediaAndSubtitle) {
    TempDir dir;
    // song.wav is the harder case: its sound companion is song.tle.wav, and only that one may go.
    for (const std::string media : {"film.mkv", "song.wav"}) {
        const OpenFiles files = DeriveCompanionNames(dir.File(media));
        const std::string sub = files.BaseName + ".ass";
        for (const auto& name :
             {files.VideoFileName, files.WavFileName, files.WsFileName, files.AiFileName, sub})
            WriteBytes(name, "x");
        // The subtitle path is built in this test and not passed in, so it must survive without
        // being named.
        DeleteCompanionFiles(files);
        EXPECT_TRUE(fs::exists(files.VideoFileName)) << media;
        EXPECT_TRUE(fs::exists(sub)) << media;
        for (const auto& name : {files.WavFileName, files.WsFileName, files.AiFileName})
            EXPECT_FALSE(fs::exists(name)) << name;
    }
    // Even names that point at the media itself are left alone.
    OpenFiles odd;
    odd.VideoFileName = dir.File("clip.wav");
    // The sound name now equals the media name, which DeriveCompanionNames avoids; the deletion
    // has to compare the names itself.
    odd.WavFileName = odd.VideoFileName;
    WriteBytes(odd.VideoFileName, "x");
    DeleteCompanionFiles(odd);
    EXPECT_TRUE(fs::exists(odd.VideoFileName));
}

}  // namespace
}  // namespace tle
