#include "media/ffmpeg_picture_frames.h"

#include <gtest/gtest.h>

#include "audio/shot_detection.h"
#include "media/posix_process_runner.h"
#include "media_fixtures.h"
#include "support/shot_films.h"
#include "support/test_paths.h"

namespace tle::test {
namespace {

ShotDetectionResult DetectIn(const std::string& path) {
    PosixProcessRunner runner;
    FfmpegPictureFrames frames(runner);
    return DetectShotChanges(frames, path, [](double) { return true; });
}

TEST(FfmpegShotChanges, FindTheCutsOfARealFilmFrameExact) {
    TempDir dir;
    // A cut, a flash, a dissolve and a cut to the same picture at another moment, at 25 frames a second.
    ShotFilm film{160,
                  90,
                  25,
                  {{"testsrc2", 30},
                   {"smptebars", 30, "", 0, 0, {12}},
                   {"mandelbrot", 40, "", 0, 10},
                   {"testsrc2", 25, "", 300}}};
    const std::string path = dir.File("film.mkv");
    ASSERT_TRUE(MakeShotFilm(film, path));
    const ShotDetectionResult r = DetectIn(path);
    ASSERT_EQ(r.Outcome, PictureOutcome::Done) << r.Error;
    EXPECT_DOUBLE_EQ(r.Shots.FrameMs, 40.0);
    EXPECT_EQ(r.Shots.Shots, (std::vector<int64_t>{1200, 3600}));  // frames 30 and 90

    // The sound first, the picture half a second (12.5 frames) later: times stay on the film's frame
    // grid, whole frames late, so that a subtitle timed to them shows on the cut's frame.
    const std::string late = dir.File("late.mkv");
    ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "sine=duration=5", "-itsoffset", "0.5", "-i", "file:" + path,
                        "-map", "0:a", "-map", "1:v", "-c:v", "copy", "-c:a", "aac", "file:" + late}));
    const ShotDetectionResult l = DetectIn(late);
    ASSERT_EQ(l.Outcome, PictureOutcome::Done) << l.Error;
    // ffmpeg starts this picture at 0.523 s: 13 whole frames, so frames 30 and 90 are the grid's 43 and 103.
    EXPECT_EQ(l.Shots.Shots, (std::vector<int64_t>{1720, 4120}));

    // 23.976 frames a second, in MP4: the times follow the frames' own rate.
    ShotFilm ntsc{160, 90, 24, {{"testsrc2", 24}, {"rgbtestsrc", 24}}};
    const std::string mp4 = dir.File("ntsc.mp4");
    ASSERT_TRUE(MakeShotFilm(ntsc, mp4, {"-c:v", "libx264", "-r", "24000/1001"}));
    const ShotDetectionResult n = DetectIn(mp4);
    ASSERT_EQ(n.Outcome, PictureOutcome::Done) << n.Error;
    EXPECT_NEAR(n.Shots.FrameMs, 1001.0 / 24, 1e-9);
    EXPECT_EQ(n.Shots.Shots, (std::vector<int64_t>{1001}));
}

// Cuts on B-frames that nothing refers to (a fixed IBBBP pattern, no key frames at cuts): the quick
// pass leaves them out, and the frames around each are decoded again after a seek.
TEST(FfmpegShotChanges, CutsOnFramesLeftOutAreFoundFrameExact) {
    TempDir dir;
    ShotFilm film{160,
                  90,
                  25,
                  {{"testsrc2", 30},
                   {"mandelbrot", 31},
                   {"testsrc2", 34, "hue=h=120", 200},
                   {"smptebars", 25, "", 0, 0, {9}}}};  // frames 30, 61 and 95, a flash at 104
    const std::string path = dir.File("film.mkv");
    ASSERT_TRUE(MakeShotFilm(film, path,
                             {"-c:v", "libx264", "-preset", "veryfast", "-x264-params",
                              "bframes=3:b-adapt=0:b-pyramid=none:scenecut=0:keyint=40"}));
    PosixProcessRunner runner;
    FfmpegPictureFrames frames(runner);
    std::vector<std::vector<uint8_t>> every, quick;
    FilmPicture picture;
    std::string error;
    const auto keep = [](std::vector<std::vector<uint8_t>>& into) {
        return [&into](const uint8_t* rgb) {
            into.emplace_back(rgb, rgb + kShotPictureBytes);
            return true;
        };
    };
    ASSERT_EQ(frames.Decode(
                  path, kShotPictureWidth, kShotPictureHeight, [&](const FilmPicture& p) { picture = p; },
                  keep(every), error),
              PictureOutcome::Done)
        << error;
    ASSERT_EQ(frames.DecodeQuickly(
                  path, kShotPictureWidth, kShotPictureHeight, [](const FilmPicture&) {}, keep(quick), error),
              PictureOutcome::Done)
        << error;
    // Frame for frame: the frames decoded are the same, the ones left out repeat the one before.
    ASSERT_EQ(quick.size(), every.size());
    int leftOut = 0;
    for (size_t n = 1; n < every.size(); ++n) {
        if (quick[n] == every[n]) continue;
        ++leftOut;
        EXPECT_EQ(quick[n], quick[n - 1]) << n;
    }
    EXPECT_GT(leftOut, static_cast<int>(every.size()) / 2);
    // A span after a seek into the middle of a group of pictures: the very frames of a whole pass.
    for (const int64_t first : {0, 59, 93}) {
        std::vector<std::vector<uint8_t>> span;
        ASSERT_EQ(frames.DecodeSpan(path, kShotPictureWidth, kShotPictureHeight, picture, first, 4,
                                    keep(span), error),
                  PictureOutcome::Done)
            << error;
        ASSERT_EQ(span.size(), 4u) << first;
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(span[k], every[static_cast<size_t>(first) + k]) << first << "+" << k;
    }

    const ShotDetectionResult r = DetectIn(path);
    ASSERT_EQ(r.Outcome, PictureOutcome::Done) << r.Error;
    EXPECT_EQ(r.Shots.Shots, (std::vector<int64_t>{1200, 2440, 3800}));
    ShotSearch once;
    once.TwoPasses = false;
    EXPECT_EQ(DetectShotChanges(
                  frames, path, [](double) { return true; }, once)
                  .Shots.Shots,
              r.Shots.Shots);

    // The picture 0.3 s after the sound: seeks still land on the frame asked for, and the cuts
    // are the same frames, 8 later on the film's grid (ffmpeg starts this picture at 0.323 s).
    const std::string late = dir.File("late.mkv");
    ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "sine=duration=6", "-itsoffset", "0.3", "-i", "file:" + path,
                        "-map", "0:a", "-map", "1:v", "-c:v", "copy", "-c:a", "aac", "file:" + late}));
    FilmPicture latePicture;
    ASSERT_EQ(frames.Decode(
                  late, kShotPictureWidth, kShotPictureHeight, [&](const FilmPicture& p) { latePicture = p; },
                  [](const uint8_t*) { return false; }, error),
              PictureOutcome::Stopped);
    EXPECT_GT(latePicture.StartSeconds, 0.29);
    std::vector<std::vector<uint8_t>> span;
    ASSERT_EQ(
        frames.DecodeSpan(late, kShotPictureWidth, kShotPictureHeight, latePicture, 59, 4, keep(span), error),
        PictureOutcome::Done)
        << error;
    ASSERT_EQ(span.size(), 4u);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(span[k], every[59 + k]) << "late +" << k;
    const ShotDetectionResult l = DetectIn(late);
    ASSERT_EQ(l.Outcome, PictureOutcome::Done) << l.Error;
    EXPECT_EQ(l.Shots.Shots, (std::vector<int64_t>{1520, 2760, 4120}));
}

// Random films whose cuts come after fast motion and before stills: the second pass finds what one
// pass over every frame finds, by seeks near each cut and by one more pass from the start alike.
TEST(FfmpegShotChanges, TwoPassesFindWhatOnePassFinds) {
    TempDir dir;
    PosixProcessRunner runner;
    FfmpegPictureFrames frames(runner);
    for (const unsigned seed : {117u}) {
        const std::string path = dir.File("random-" + std::to_string(seed) + ".mkv");
        ASSERT_TRUE(MakeShotFilm(RandomFilm(seed * 7919u, 24), path));
        ShotSearch once;
        once.TwoPasses = false;
        const ShotDetectionResult one = DetectShotChanges(
            frames, path, [](double) { return true; }, once);
        ASSERT_EQ(one.Outcome, PictureOutcome::Done) << one.Error;
        EXPECT_GT(one.Shots.Shots.size(), 10u);
        for (const bool seeks : {true, false}) {
            ShotSearch twice;
            double now = 0;
            twice.Clock = [&] { return seeks ? 0.0 : now += 1; };
            EXPECT_EQ(DetectShotChanges(
                          frames, path, [](double) { return true; }, twice)
                          .Shots.Shots,
                      one.Shots.Shots)
                << seed << (seeks ? " by seeks" : " by one more pass");
        }
    }
}

TEST(FfmpegShotChanges, StillsSoundsAndBrokenFiles) {
    TempDir dir;
    const std::string still = dir.File("still.mp4");
    ASSERT_TRUE(
        Ffmpeg({"-f", "lavfi", "-i", "smptebars=s=160x90:r=25:d=3", "-c:v", "libx264", "file:" + still}));
    const ShotDetectionResult s = DetectIn(still);
    EXPECT_EQ(s.Outcome, PictureOutcome::Done);
    EXPECT_TRUE(s.Shots.Shots.empty());
    EXPECT_DOUBLE_EQ(s.Shots.FrameMs, 40.0);

    const std::string tone = dir.File("tone.mka");
    ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "sine=duration=1", "file:" + tone}));
    EXPECT_EQ(DetectIn(tone).Outcome, PictureOutcome::NoPicture);

    const std::string broken = dir.File("broken.mkv");
    WriteBytes(broken, "not a film at all");
    const ShotDetectionResult b = DetectIn(broken);
    EXPECT_EQ(b.Outcome, PictureOutcome::Failed);
    EXPECT_FALSE(b.Error.empty());
    EXPECT_EQ(DetectIn(dir.File("missing.mkv")).Outcome, PictureOutcome::Failed);
}

TEST(FfmpegShotChanges, StopsWhenAsked) {
    TempDir dir;
    const std::string path = dir.File("long.mkv");
    ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=160x90:r=25:d=60", "-c:v", "libx264", "-preset",
                        "ultrafast", "file:" + path}));
    PosixProcessRunner runner;
    FfmpegPictureFrames frames(runner);
    int calls = 0;
    const ShotDetectionResult r = DetectShotChanges(frames, path, [&](double) { return ++calls < 3; });
    EXPECT_EQ(r.Outcome, PictureOutcome::Stopped);
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace tle::test
