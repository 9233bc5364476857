// The whole preparation with the real ffmpeg and libmpv.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/cut_video.h"
#include "audio/preparatory_work.h"
#include "audio/wave_file.h"
#include "media/media_fixtures.h"
#include "media/mpv_media_probe.h"
#include "support/fake_dialogs.h"
#include "support/test_paths.h"

namespace tle {
namespace {

// Stands in for the window during a preparation: every call is accepted without drawing, and only
// the latest progress position is kept.
class QuietView final : public PreparationView {
public:
    void ShowProgress(int position) override { last = position; }
    void HideProgress() override {}
    void ShowTips(const std::string&) override {}
    void HideTips() override {}
    void SetCaption(const std::string&) override {}
    int last = 0;
};

// Owns what a preparation borrows, with a real process runner and a real probe but fake dialogs.
// The members outlive each Run, so a test can still read dialogs.errors when the result is not ok.
struct RealPreparation {
    test::FakeDialogs dialogs;
    QuietView view;
    PosixProcessRunner runner;
    MpvMediaProbe probe;

    PreparationResult Run(const OpenFiles& files) {
        MediaPreparation prep(dialogs, view, runner, probe);
        // The callback answers true each time, so the preparation is never told to stop through
        // it.
        return prep.PreparatoryWork(files, AnalysisSettings{}, [] { return true; });
    }
};

TEST(AudioExtraction, FfmpegTakesAnyPathAndLeavesA16BitWave) {
    test::TempDir dir;
    // The dash, quotes, dollar sign, apostrophe, colon and spaces would each go wrong if the path
    // were read by a shell, or taken for an option or a protocol.
    const OpenFiles files = DeriveCompanionNames(dir.File("-a \"quoted\" $HOME it's: film.mkv"));
    ASSERT_TRUE(test::MakeFilm(files.VideoFileName, 4));
    const std::string media = test::ReadBytes(files.VideoFileName);

    RealPreparation prep;
    const PreparationResult r = prep.Run(files);
    ASSERT_TRUE(r.ok) << (prep.dialogs.errors.empty() ? "" : prep.dialogs.errors[0]);
    EXPECT_EQ(r.MediaSeconds, 4);
    TReadWaveFile wav;
    ASSERT_TRUE(wav.Open(files.WavFileName));
    EXPECT_EQ(wav.FFormat().nChannels, 2);
    EXPECT_EQ(wav.FFormat().nSamplesPerSec, 48000u);
    EXPECT_EQ(wav.FFormat().wBitsPerSample, 16);
    // At 48000 Hz, 2 channels and 2 bytes a sample, a second takes 192000 bytes, so 1920 bytes are
    // 10 ms. Four seconds give about 400 blocks, and each companion holds 2 bytes for every whole
    // block.
    const size_t N = wav.FSize() / 1920;
    EXPECT_EQ(test::ReadBytes(files.WsFileName).size(), 2 * N);
    EXPECT_EQ(test::ReadBytes(files.AiFileName).size(), 2 * N);
    EXPECT_EQ(test::ReadBytes(files.VideoFileName), media);
}

TEST(AudioExtraction, AWaveMediaGetsACompanionOfItsOwn) {
    test::TempDir dir;
    const OpenFiles files = DeriveCompanionNames(dir.File("song.wav"));
    // With a .wav as the media, a companion of the same name would be written over the source.
    ASSERT_NE(files.WavFileName, files.VideoFileName);
    ASSERT_TRUE(test::Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=500:duration=3", "-ac", "2", "-ar",
                              "44100", "file:" + files.VideoFileName}));
    const std::string song = test::ReadBytes(files.VideoFileName);

    RealPreparation prep;
    ASSERT_TRUE(prep.Run(files).ok);
    EXPECT_EQ(test::ReadBytes(files.VideoFileName), song) << "the user's own WAV is never conditioned";
    EXPECT_NE(test::ReadBytes(files.WavFileName), song);
}

// A broken conditioned WAV beside the film (here a header alone, as a killed ffmpeg leaves it) is
// extracted again by the real ffmpeg, and the analysis follows.
TEST(AudioExtraction, ABrokenConditionedWaveIsExtractedAgain) {
    test::TempDir dir;
    const OpenFiles files = DeriveCompanionNames(dir.File("film.mkv"));
    ASSERT_TRUE(test::MakeFilm(files.VideoFileName, 3));
    // The explicit length of 16 keeps the zero bytes; without it the string would end at the first
    // one, after five characters.
    test::WriteBytes(files.WavFileName, std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
    // 600 bytes are 300 blocks of 2 bytes, which is 3 s at 10 ms a block. Both companions thus
    // have a plausible size for this film, and the broken WAV is what gives the set away.
    test::WriteBytes(files.WsFileName, std::string(600, '\0'));
    test::WriteBytes(files.AiFileName, std::string(600, '\0'));
    RealPreparation prep;
    const PreparationResult r = prep.Run(files);
    ASSERT_TRUE(r.ok) << (prep.dialogs.errors.empty() ? "" : prep.dialogs.errors[0]);
    TReadWaveFile wav;
    ASSERT_TRUE(wav.Open(files.WavFileName));
    EXPECT_EQ(wav.FFormat().wBitsPerSample, 16);
    EXPECT_EQ(test::ReadBytes(files.WsFileName).size(), 2 * (wav.FSize() / 1920));
}

TEST(AudioExtraction, CutVideoCopiesTheSpanOfASubtitle) {
    test::TempDir dir;
    const OpenFiles files = DeriveCompanionNames(dir.File("a $film.mkv"));
    ASSERT_TRUE(test::MakeFilm(files.VideoFileName, 6));
    PosixProcessRunner runner;
    test::FakeDialogs dialogs;
    // Index 1 names the clip "-2", as names count from one. The span 100 to 350 is in units of 10
    // ms, from 1.0 s to 3.5 s.
    auto cut = ButtonCutVideoClick(runner, dialogs, files.VideoFileName, files.BaseName, 1, 100, 350, 6);
    ASSERT_TRUE(cut);
    CutProgress p;
    // The condition polls before the body runs, so the body sees only unfinished states. The bound
    // of 300 polls keeps a stuck ffmpeg from hanging the test.
    for (int i = 0; i < 300 && !(p = cut->Poll(100)).Finished; ++i)
        EXPECT_TRUE(p.Running && p.Percent >= 1 && p.Percent <= 99);
    ASSERT_TRUE(p.Ok) << ::testing::PrintToString(dialogs.errors);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
    MpvMediaProbe probe;
    const auto length = probe.Duration(dir.File("a $film-2.mkv"));
    ASSERT_TRUE(length);
    EXPECT_NEAR(*length, 2.5, 0.3);

    // The same subtitle again: the clip made first stays as it is.
    const std::string clip = test::ReadBytes(dir.File("a $film-2.mkv"));
    // The span differs from the first on purpose: had the clip been cut again, its bytes would
    // change.
    EXPECT_FALSE(ButtonCutVideoClick(runner, dialogs, files.VideoFileName, files.BaseName, 1, 0, 600, 6));
    EXPECT_EQ(test::ReadBytes(dir.File("a $film-2.mkv")), clip);
    EXPECT_EQ(dialogs.errors,
              std::vector<std::string>{"　　" + dir.File("a $film-2.mkv") + " 已经存在，没有覆盖它。"});
}

}  // namespace
}  // namespace tle
