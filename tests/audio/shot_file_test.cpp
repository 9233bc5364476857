/*
 * Checks the text file that keeps a film's shot changes beside it: writing it, reading it back,
 * and judging whether it is usable, damaged or somebody else's. The first two tests work on the
 * file alone, with the film's size in bytes given as a number. The last one runs ShotChangesOfFilm
 * over a real film file and a fake decoder whose counter shows when the film was looked at again.
 * The state found on reading decides the rest: a usable file saves the decode, a damaged one is
 * replaced, and a foreign one is left as it is.
 */
#include "audio/shot_file.h"

#include <gtest/gtest.h>

#include "support/test_paths.h"

namespace tle::test {
namespace {

// 1001 / 24 is 41.7083 and so on without end, so the text must carry enough digits to give back
// the same double. The times fall on whole frames: 1001 ms is frame 24.
const ShotChanges kShots{1001.0 / 24, {1001, 5005, 90090}};

// Hands out frames of one colour, then another from frame CUT on; counts its decodes.
class TwoColourFilm final : public PictureFrames {
public:
    PictureOutcome outcome = PictureOutcome::Done;
    int decodes = 0;
    PictureOutcome Decode(const std::string&, int width, int height,
                          const std::function<void(const FilmPicture&)>& onStart,
                          const std::function<bool(const uint8_t*)>& onFrame, std::string& error) override {
        ++decodes;
        // A failure sets the error text; any other outcome but Done returns without a word. In
        // neither case is onStart called, so the receiver learns no frame duration.
        if (outcome == PictureOutcome::Failed) {
            error = "ffmpeg 解码画面失败。";
            return outcome;
        }
        if (outcome != PictureOutcome::Done) return outcome;
        onStart({40.0, 4.0});
        std::vector<uint8_t> red(size_t(width * height * 3), 0), blue = red;
        for (size_t i = 0; i < red.size(); i += 3) {
            red[i] = 220;
            blue[i + 2] = 220;
        }
        // 100 frames of 40 ms fill the 4.0 s announced above. Blue starts at frame 60, so the cut
        // lies at 60 * 40 = 2400 ms.
        for (int f = 0; f < 100; ++f)
            if (!onFrame((f < 60 ? red : blue).data())) return PictureOutcome::Stopped;
        return PictureOutcome::Done;
    }
};

TEST(ShotFile, WrittenWholeAndReadBack) {
    TempDir dir;
    const std::string path = dir.File("film.shots");
    EXPECT_EQ(ReadShotFile(path, 1234).State, ShotFileState::Missing);
    ASSERT_EQ(WriteShotFile(path, kShots, 1234), std::nullopt);
    const ShotFileRead read = ReadShotFile(path, 1234);
    EXPECT_EQ(read.State, ShotFileState::Usable);
    EXPECT_EQ(read.Shots, kShots);  // the frame duration exactly, not rounded
    // A film without cuts is a result worth keeping: it reads back as usable, with an empty list,
    // and replaces the earlier file.
    const ShotChanges still{40.0, {}};
    ASSERT_EQ(WriteShotFile(path, still, 1234), std::nullopt);
    EXPECT_EQ(ReadShotFile(path, 1234).Shots, still);
}

TEST(ShotFile, DamagedOnesAreMadeAgainAndAUsersFileIsLeftAlone) {
    TempDir dir;
    const std::string path = dir.File("film.shots");
    const std::string good = ShotFileText(kShots, 1234);
    // Damaged means the file carries our mark and may be overwritten; NotOurs means it must be
    // left alone. The rows written out by hand give the media size as 1 and are read with 1, so
    // the size matches and the fault named in the row is what condemns them. An older version's
    // mark still counts as ours, while an empty file has no mark and does not.
    const struct {
        const char* what;
        std::string text;
        uint64_t mediaBytes;
        ShotFileState want;
    } cases[] = {
        {"whole", good, 1234, ShotFileState::Usable},
        {"another film of the same name", good, 1235, ShotFileState::Damaged},
        {"cut short", good.substr(0, good.size() - 8), 1234, ShotFileState::Damaged},
        {"only the mark", std::string(kShotFileMark) + "\n", 1234, ShotFileState::Damaged},
        {"count too large",
         std::string(kShotFileMark) + "\nmedia-bytes 1\nframe-ms 40\nshots 3\n900\n1000\nend\n", 1,
         ShotFileState::Damaged},
        {"times out of order",
         std::string(kShotFileMark) + "\nmedia-bytes 1\nframe-ms 40\nshots 2\n900\n800\nend\n", 1,
         ShotFileState::Damaged},
        {"a zero frame duration", std::string(kShotFileMark) + "\nmedia-bytes 1\nframe-ms 0\nshots 0\nend\n",
         1, ShotFileState::Damaged},
        {"odd bytes", std::string(kShotFileMark) + "\nmedia-bytes 1\nframe-ms 40\nshots 1\n\xff\xfe\nend\n",
         1, ShotFileState::Damaged},
        {"more after the end", std::string(kShotFileMark) + "\nmedia-bytes 1\nframe-ms 40\nshots 0\nend\n7\n",
         1, ShotFileState::Damaged},
        {"an older version of ours", "Tarvik shot changes 1\nmedia-bytes 1\nframe-ms 40\nshots 0\nend\n", 1,
         ShotFileState::Damaged},
        {"a user's notes", "my shot list\n1001\n", 1234, ShotFileState::NotOurs},
        {"empty", "", 1234, ShotFileState::NotOurs},
    };
    for (const auto& c : cases) {
        WriteBytes(path, c.text);
        EXPECT_EQ(ReadShotFile(path, c.mediaBytes).State, c.want) << c.what;
    }

    WriteBytes(path, "my shot list\n");
    // Any value here is an error: writing refuses to replace a user's file, and removing passes
    // over it without a sound.
    EXPECT_NE(WriteShotFile(path, kShots, 1234), std::nullopt);
    RemoveShotFile(path);
    EXPECT_EQ(ReadBytes(path), "my shot list\n");
    WriteBytes(path, good.substr(0, 30));
    EXPECT_EQ(WriteShotFile(path, kShots, 1234), std::nullopt);  // ours, damaged: made again
    RemoveShotFile(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    // A directory under the companion's name is treated like a user's file and not replaced.
    std::filesystem::create_directory(path);
    EXPECT_EQ(ReadShotFile(path, 1234).State, ShotFileState::NotOurs);
    EXPECT_NE(WriteShotFile(path, kShots, 1234), std::nullopt);
}

TEST(ShotFile, TheFilmIsLookedAtOnlyWhenTheCompanionIsNotUsable) {
    TempDir dir;
    const std::string film = dir.File("film.mkv"), shots = dir.File("film.shots");
    WriteBytes(film, "0123456789");
    TwoColourFilm frames;
    const auto progress = [](double) { return true; };
    FilmShotChanges found = ShotChangesOfFilm(frames, film, shots, progress);
    ASSERT_TRUE(found.Ok);
    EXPECT_FALSE(found.FromFile);
    EXPECT_EQ(found.Shots, (ShotChanges{40.0, {2400}}));
    // The film holds 10 bytes, and that size is what the companion was stored with.
    EXPECT_EQ(ReadShotFile(shots, 10).Shots, found.Shots);

    found = ShotChangesOfFilm(frames, film, shots, progress);
    EXPECT_TRUE(found.FromFile);
    EXPECT_EQ(frames.decodes, 1);

    // The size goes from 10 to 20 bytes, so the stored companion no longer fits this film and the
    // decoder has to run a second time.
    WriteBytes(film, "another film, longer");  // replaced under the same name
    found = ShotChangesOfFilm(frames, film, shots, progress);
    EXPECT_FALSE(found.FromFile);
    EXPECT_EQ(frames.decodes, 2);

    // The user's file costs a decode but not the result: the shots are found and returned, just
    // not saved.
    WriteBytes(shots, "the user's own file");
    found = ShotChangesOfFilm(frames, film, shots, progress);
    EXPECT_TRUE(found.Ok);
    EXPECT_EQ(found.Shots.Shots, (std::vector<int64_t>{2400}));
    EXPECT_EQ(ReadBytes(shots), "the user's own file");

    frames.outcome = PictureOutcome::NoPicture;
    // The user's file has to go first, or the check below could not show that a film without
    // pictures leaves no companion behind.
    std::filesystem::remove(shots);
    found = ShotChangesOfFilm(frames, film, shots, progress);
    EXPECT_TRUE(found.Ok);
    EXPECT_FALSE(found.Shots.HasFrames());
    EXPECT_FALSE(std::filesystem::exists(shots));

    frames.outcome = PictureOutcome::Failed;
    found = ShotChangesOfFilm(frames, film, shots, progress);
    EXPECT_FALSE(found.Ok);
    EXPECT_EQ(found.Error, "ffmpeg 解码画面失败。");
    EXPECT_FALSE(ShotChangesOfFilm(frames, dir.File("missing.mkv"), shots, progress).Ok);

    frames.outcome = PictureOutcome::Done;
    // A progress callback that returns false stops the search. No file may remain, as a partial
    // list would later pass for the whole one.
    found = ShotChangesOfFilm(frames, film, shots, [](double) { return false; });
    EXPECT_TRUE(found.Stopped);
    EXPECT_FALSE(std::filesystem::exists(shots));
}

}  // namespace
}  // namespace tle::test
