/*
 * Measures real files, made on the spot by ffmpeg, with the mpv probe and the ffprobe one. Each
 * must give the length in seconds of what plays and an empty result for what does not, and the two
 * must agree on the same film.
 */
#include "media/mpv_media_probe.h"

#include <gtest/gtest.h>

#include "media/ffprobe_media_probe.h"
#include "media/media_fixtures.h"
#include "support/test_paths.h"

namespace tle {
namespace {

TEST(MpvMediaProbe, ReportsTheLengthOfFilmsAndSounds) {
    test::TempDir dir;
    // The colon, quotes and dollar sign must stay plain parts of a path; taken for a URL or
    // expanded, the name would find no file.
    const std::string film = dir.File("http: a \"film\" $x.mkv");
    ASSERT_TRUE(test::MakeFilm(film, 3));
    ASSERT_TRUE(test::Ffmpeg({"-f", "lavfi", "-i", "sine=duration=2.5", "file:" + dir.File("tone.wav")}));
    MpvMediaProbe probe;
    const auto filmLength = probe.Duration(film);
    ASSERT_TRUE(filmLength);
    EXPECT_NEAR(*filmLength, 3.0, 0.2);
    const auto toneLength = probe.Duration(dir.File("tone.wav"));
    ASSERT_TRUE(toneLength);
    EXPECT_NEAR(*toneLength, 2.5, 0.1);
}

TEST(FfprobeMediaProbe, AgreesWithThePlayer) {
    test::TempDir dir;
    const std::string film = dir.File("-a film: $x.mkv");
    ASSERT_TRUE(test::MakeFilm(film, 3));
    test::WriteBytes(dir.File("notes.mkv"), std::string(100000, 'x'));
    PosixProcessRunner runner;
    FfprobeMediaProbe probe(runner);
    const auto length = probe.Duration(film);
    ASSERT_TRUE(length);
    // Both read the same file, so the margin can be narrower than the 0.2 s allowed against the
    // nominal 3 s.
    EXPECT_NEAR(*length, *MpvMediaProbe().Duration(film), 0.05);
    EXPECT_EQ(probe.Duration(dir.File("notes.mkv")), std::nullopt);
    EXPECT_EQ(probe.Duration(dir.File("missing.mkv")), std::nullopt);
}

TEST(MpvMediaProbe, FailsOnWhatIsNoMedia) {
    test::TempDir dir;
    test::WriteBytes(dir.File("notes.mkv"), std::string(100000, 'x'));
    // Readable as a playlist, yet it has no length of its own.
    test::WriteBytes(dir.File("list.txt"), "a.mkv\nb.mkv\n");
    MpvMediaProbe probe;
    EXPECT_EQ(probe.Duration(dir.File("notes.mkv")), std::nullopt);
    EXPECT_EQ(probe.Duration(dir.File("list.txt")), std::nullopt);
    EXPECT_EQ(probe.Duration(dir.File("missing.mkv")), std::nullopt);
}

}  // namespace
}  // namespace tle
