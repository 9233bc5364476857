/*
 * Checks the two media probes, one on libmpv and one on ffprobe, against small files that ffmpeg
 * makes in a temporary directory. Durations are compared with the length asked of ffmpeg and with
 * each other, and picture sizes with the size of the test film. Both probes answer with an
 * optional, and files that are no media, or do not exist, must give an empty one. The tests need a
 * working ffmpeg, and ffprobe for the probe built on it.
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
    const std::string film = dir.File("http: a \"film\" $x.mkv");
    ASSERT_TRUE(test::MakeFilm(film, 3));
    ASSERT_TRUE(test::Ffmpeg({"-f", "lavfi", "-i", "sine=duration=2.5", "file:" + dir.File("tone.wav")}));
    MpvMediaProbe probe;
    const auto filmLength = probe.Duration(film);
    ASSERT_TRUE(filmLength);
    // The film runs at 10 frames a second, so 0.2 s allows for two frames; the plain tone below is
    // held to 0.1 s.
    EXPECT_NEAR(*filmLength, 3.0, 0.2);
    const auto toneLength = probe.Duration(dir.File("tone.wav"));
    ASSERT_TRUE(toneLength);
    EXPECT_NEAR(*toneLength, 2.5, 0.1);
}

TEST(FfprobeMediaProbe, AgreesWithThePlayer) {
    test::TempDir dir;
    const std::string film = dir.File("-a film: $x.mkv");
    ASSERT_TRUE(test::MakeFilm(film, 3));
    // The extension promises a film but the content is only letters, so a probe that went by the
    // name would be caught.
    test::WriteBytes(dir.File("notes.mkv"), std::string(100000, 'x'));
    PosixProcessRunner runner;
    FfprobeMediaProbe probe(runner);
    const auto length = probe.Duration(film);
    ASSERT_TRUE(length);
    // Half a frame of tolerance: the probes must agree with each other more closely than the test
    // above asks of the film's nominal length.
    EXPECT_NEAR(*length, *MpvMediaProbe().Duration(film), 0.05);
    EXPECT_EQ(probe.Duration(dir.File("notes.mkv")), std::nullopt);
    EXPECT_EQ(probe.Duration(dir.File("missing.mkv")), std::nullopt);
}

// A new ASS file plays at the film's own size; a sound, with or without its cover, has no picture.
TEST(MediaProbes, ReadThePictureSizeOfFilmsOnly) {
    test::TempDir dir;
    const std::string film = dir.File("-a film: $x.mkv");
    ASSERT_TRUE(test::MakeFilm(film, 2));
    ASSERT_TRUE(test::Ffmpeg({"-f", "lavfi", "-i", "sine=duration=2", "file:" + dir.File("tone.wav")}));
    // A single 32x32 frame marked attached_pic makes this an MP3 with cover art. The cover is
    // stored as a video stream, so a probe that took any video stream would report 32x32 here.
    ASSERT_TRUE(test::Ffmpeg({"-f",
                              "lavfi",
                              "-i",
                              "sine=duration=2",
                              "-f",
                              "lavfi",
                              "-i",
                              "color=c=red:s=32x32:d=1",
                              "-map",
                              "0:a",
                              "-map",
                              "1:v",
                              "-frames:v",
                              "1",
                              "-c:v",
                              "mjpeg",
                              "-c:a",
                              "libmp3lame",
                              "-disposition:v:0",
                              "attached_pic",
                              "file:" + dir.File("song.mp3")}));
    test::WriteBytes(dir.File("notes.mkv"), std::string(100000, 'x'));
    PosixProcessRunner runner;
    FfprobeMediaProbe ffprobe(runner);
    MpvMediaProbe mpv;
    // Both probes go through the MediaProbe interface and the same cases, so either can replace
    // the other for picture sizes.
    for (MediaProbe* probe : std::initializer_list<MediaProbe*>{&ffprobe, &mpv}) {
        const auto picture = probe->Picture(film);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Width, 64);
        EXPECT_EQ(picture->Height, 48);
        for (const char* name : {"tone.wav", "song.mp3", "notes.mkv", "missing.mkv"}) {
            EXPECT_FALSE(probe->Picture(dir.File(name))) << name;
        }
    }
}

TEST(MpvMediaProbe, FailsOnWhatIsNoMedia) {
    test::TempDir dir;
    test::WriteBytes(dir.File("notes.mkv"), std::string(100000, 'x'));
    // Plain lines of file names can be read as a playlist. Neither named file exists in the
    // directory, and the list itself must yield no duration.
    test::WriteBytes(dir.File("list.txt"), "a.mkv\nb.mkv\n");
    MpvMediaProbe probe;
    EXPECT_EQ(probe.Duration(dir.File("notes.mkv")), std::nullopt);
    EXPECT_EQ(probe.Duration(dir.File("list.txt")), std::nullopt);
    EXPECT_EQ(probe.Duration(dir.File("missing.mkv")), std::nullopt);
}

}  // namespace
}  // namespace tle
