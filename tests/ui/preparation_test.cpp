// Opening a new film on the real components: ffmpeg and libmpv's probe, the analysis and the reader,
// with the preparation on a thread of its own while the window keeps answering.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <filesystem>

#include "media/mpv_media_probe.h"
#include "media/posix_process_runner.h"
#include "platform/steady_clock.h"
#include "ui/qt_background_work.h"
#include "ui_fixture.h"

namespace tle::test {
namespace {

// Opens one playable film and one text file posing as a film, using the real process runner, probe
// and background work but a fake player and sound device. MakeFilm has ffmpeg produce a 30-second
// tone over a plain grey picture, and returns true only if the command succeeded and the file
// exists. Dropping a file on the editor starts the work; a good film must end in state 5 with its
// companion files on disk, a bad one in state 1 with none.
bool MakeFilm(const std::string& path) {
    const std::string command =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=300:duration=30 "
        "-f lavfi -i color=c=gray:s=160x120:d=30 -shortest -c:v libx264 -c:a aac '" +
        path + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(path);
}

struct PreparationFixture {
    PreparationFixture() {
        App();
        // Set by hand to match the 30 seconds MakeFilm asks for; change both together.
        player.duration = 30;
        window = std::make_unique<TForm1>(FormPorts{outside.dialogs, clock, outside.store, player, sound,
                                                    runner, probe, work, std::string()});
    }
    EditorOutside outside;
    SteadyClock clock;
    FakePlayer player;
    FakeSound sound;
    PosixProcessRunner runner;
    MpvMediaProbe probe;
    QtBackgroundWork work;
    // Declared last so that it is destroyed first, while the ports it was given still exist.
    std::unique_ptr<TForm1> window;
};

TEST(Preparation, PreparesAFilmAndReadsItsSubtitles) {
    PreparationFixture f;
    const std::string film = f.outside.dir.File("film.mp4");
    // A machine without ffmpeg or its encoders skips the test instead of failing it.
    if (!MakeFilm(film)) GTEST_SKIP() << "ffmpeg cannot make a test film here";
    WriteBytes(f.outside.dir.File("film.srt"),
               "1\r\n00:00:01,000 --> 00:00:03,000\r\n你好\r\n\r\n2\r\n00:00:05,000 --> "
               "00:00:07,500\r\n世界\r\n\r\n");
    Editor& editor = f.window->Core();
    editor.DropFiles({film});
    // The preparation runs on another thread, so nothing below may be read before this wait ends.
    WaitForSetUp(editor);
    const std::vector<std::string>& errors = f.outside.dialogs.errors;
    ASSERT_EQ(editor.AppState(), 5) << (errors.empty() ? "" : errors[0]);
    const OpenFiles files = DeriveCompanionNames(film);
    for (const auto& name : {files.WavFileName, files.WsFileName, files.AiFileName}) {
        EXPECT_TRUE(std::filesystem::exists(name)) << name;
    }
    EXPECT_EQ(editor.Doc().SubFileName, f.outside.dir.File("film.srt"));
    ASSERT_EQ(editor.Doc().Subs.size(), 2u);
    // Times are in hundredths of a second: 00:00:07,500 becomes 750.
    EXPECT_EQ(editor.Doc().Subs[1].TimeOut, 750);
    EXPECT_FALSE(editor.Busy());
    // The window is never shown, so isVisible() would be false in any case; isVisibleTo() asks
    // whether the bar would appear if it were.
    EXPECT_FALSE(f.window->ProgressBar1->isVisibleTo(f.window.get()));

    EXPECT_FALSE(editor.LoadedAnalysis().WaveSummary.empty());
    EXPECT_FALSE(editor.Session().Magnets.In.empty());
    EXPECT_TRUE(editor.LoadedAnalysis().Precise) << "precise snapping is on by default";
    EXPECT_TRUE(editor.WaveReaderOpen());
    // The floor is 960,000 samples, so the test does not depend on an exact count.
    EXPECT_GT(f.sound.samples, size_t{48000} * 20) << "the whole sound went to the device";
}

TEST(Preparation, AFileThatIsNoMediaFailsWithAMessageAndLeavesNothing) {
    PreparationFixture f;
    const std::string fake = f.outside.dir.File("notes.mp4");
    WriteBytes(fake, "just some text, not a film");
    Editor& editor = f.window->Core();
    editor.DropFiles({fake});
    // There is no wait here: the refusal must be complete when DropFiles returns.
    EXPECT_EQ(editor.AppState(), 1);
    EXPECT_FALSE(f.outside.dialogs.errors.empty());
    EXPECT_TRUE(editor.Doc().SubFileName.empty());
    const OpenFiles files = DeriveCompanionNames(fake);
    for (const auto& name : {files.WavFileName, files.WsFileName, files.AiFileName}) {
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
    }
    // The user's own file must survive the clean-up of the companions unchanged.
    EXPECT_EQ(ReadBytes(fake), "just some text, not a film");
    EXPECT_FALSE(editor.Busy());
}

}  // namespace
}  // namespace tle::test
