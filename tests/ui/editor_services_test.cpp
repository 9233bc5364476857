// The open sequence on the real components: ffmpeg, the analysis, the reader, through the window.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <filesystem>

#include "media/mpv_media_probe.h"
#include "media/posix_process_runner.h"
#include "platform/steady_clock.h"
#include "ui/editor_services.h"
#include "ui_fixture.h"

namespace tle::test {
namespace {

// True only when the command exits with 0 and the file is there. The output is thrown away, so a
// missing ffmpeg or encoder shows only as false.
bool MakeFilm(const std::string& path) {
    const std::string command =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=300:duration=30 "
        "-f lavfi -i color=c=gray:s=160x120:d=30 -shortest -c:v libx264 -c:a aac '" +
        path + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(path);
}

// The window needs the services and the services need the window, so the body makes the window
// last and then hands it over. Members are destroyed in reverse order: with window declared last,
// it goes while everything it was given still exists.
struct ServicesFixture {
    ServicesFixture() {
        App();
        window = std::make_unique<TForm1>(
            doc, timeline, FormPorts{dialogs, clock, ini, player, sound, services, std::string()});
        services.SetWindow(window.get());
    }
    TempDir dir;
    // Uses dir, so it must stay declared after it.
    IniFile ini{dir.Path() / "TarvikTLE.ini"};
    Document doc;
    Timeline timeline;
    SteadyClock clock;
    FakeDialogs dialogs;
    NullVideoPlayer player;
    NullSoundOutput sound;
    PosixProcessRunner runner;
    MpvMediaProbe probe;
    EditorServices services{doc, timeline, ini, dialogs, clock, runner, probe};
    std::unique_ptr<TForm1> window;
};

TEST(EditorServices, PreparesAFilmAndReadsItsSubtitles) {
    ServicesFixture f;
    const std::string film = f.dir.File("film.mp4");
    if (!MakeFilm(film)) GTEST_SKIP() << "ffmpeg cannot make a test film here";
    WriteBytes(f.dir.File("film.srt"),
               "1\r\n00:00:01,000 --> 00:00:03,000\r\n你好\r\n\r\n2\r\n00:00:05,000 --> "
               "00:00:07,500\r\n世界\r\n\r\n");
    OpenFiles files = DeriveCompanionNames(film);
    ASSERT_TRUE(f.services.PreparatoryWork(files)) << (f.dialogs.errors.empty() ? "" : f.dialogs.errors[0]);
    for (const auto& name : {files.WavFileName, files.WsFileName, files.AiFileName}) {
        EXPECT_TRUE(std::filesystem::exists(name)) << name;
    }
    EXPECT_EQ(f.doc.SubFileName, f.dir.File("film.srt"));
    ASSERT_EQ(f.doc.Subs.size(), 2u);
    // Times are held in hundredths of a second: 00:00:07,500 is 7.5 s, thus 750.
    EXPECT_EQ(f.doc.Subs[1].TimeOut, 750);
    EXPECT_FALSE(f.window->Busy());
    // isVisible would be false for any child of a window not on screen; isVisibleTo tells whether
    // the bar itself was hidden.
    EXPECT_FALSE(f.window->ProgressBar1->isVisibleTo(f.window.get()));

    // Entering editing reads the magnets precise snapping asks for.
    f.services.ReadAnalysis(files);
    EXPECT_FALSE(f.services.LoadedAnalysis().WaveSummary.empty());
    EXPECT_TRUE(f.services.LoadedAnalysis().Precise);
    // Only the setting changes between the two reads of the same files, so Precise must follow the
    // ini at each read.
    f.ini.WriteBool("Setup", "PreciseMagnets", false);
    f.services.ReadAnalysis(files);
    EXPECT_FALSE(f.services.LoadedAnalysis().Precise);
    const auto format = f.services.OpenWaveReader(files.WavFileName);
    ASSERT_TRUE(format.has_value());
    // Format tag 1 is plain PCM in a WAV header.
    EXPECT_EQ(format->wFormatTag, 1);
    const PcmSound sound = f.services.ReadWholeSound();
    // The film lasts 30 s; the bar of 20 s leaves slack yet catches a read cut short. At 8000
    // samples a second it would be 160000.
    EXPECT_GT(sound.Samples.size(), static_cast<size_t>(sound.SampleRate) * 20);
    f.services.CloseWaveReader();
}

TEST(EditorServices, AFileThatIsNoMediaFailsWithAMessageAndLeavesNothing) {
    ServicesFixture f;
    const std::string fake = f.dir.File("notes.mp4");
    // The name ends in .mp4, so the refusal has to come from the content.
    WriteBytes(fake, "just some text, not a film");
    OpenFiles files = DeriveCompanionNames(fake);
    EXPECT_FALSE(f.services.PreparatoryWork(files));
    EXPECT_FALSE(f.dialogs.errors.empty());
    EXPECT_TRUE(f.doc.SubFileName.empty());
    for (const auto& name : {files.WavFileName, files.WsFileName, files.AiFileName}) {
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
    }
    EXPECT_EQ(ReadBytes(fake), "just some text, not a film");
    EXPECT_FALSE(f.window->Busy());
}

}  // namespace
}  // namespace tle::test
