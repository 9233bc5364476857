/*
 * Drives MediaPreparation::PreparatoryWork from a media file to its WAV and the WS and AI
 * summaries beside it, with fakes in place of ffmpeg, the media probe, the dialogs and the window.
 * The PreparatoryWork tests build a Preparation, change its fakes or plant files in its temporary
 * directory, call Run, and then read back the files, messages, progress and ffmpeg arguments. The
 * files are real, so what one Run leaves on disk decides what the next one does. The first two
 * tests check the extraction format and the argument list by themselves.
 */
#include "audio/preparatory_work.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "audio/companion_files.h"
#include "audio/fake_view.h"
#include "audio/wav_builder.h"
#include "support/fake_dialogs.h"
#include "support/read_only.h"
#include "support/test_paths.h"

namespace tle {
namespace {

using test::MakeWav;
using test::ReadBytes;
using test::WriteBytes;

// Plays ffmpeg: writes WAV (when it has one) to the last argument at once, ends after a few waits.
class FakeProcess final : public RunningProcess {
public:
    // The strings are owned by the process, but killed refers to a flag in the runner, which must
    // outlive the process: the test reads it after the run has let the process go.
    FakeProcess(std::string output, std::optional<std::string> wav, int waits, int status, bool& killed)
        : m_output(std::move(output)),
          m_wav(std::move(wav)),
          m_waits(waits),
          m_status(status),
          m_killed(killed) {}
    std::optional<int> WaitFor(int) override {
        // Written on the first wait and not in Start, so the WAV turns up while the process still
        // counts as running. Without m_wav no file is made, whatever the status says.
        if (m_wav && !m_written) {
            WriteBytes(m_output, *m_wav);
            m_written = true;
        }
        // With waits = 3 the first three calls return nullopt, still running, and the fourth
        // returns the status. Later calls return the status again.
        if (m_waits-- > 0) return std::nullopt;
        return m_status;
    }
    void Kill() override { m_killed = true; }

private:
    std::string m_output;
    std::optional<std::string> m_wav;
    int m_waits;
    int m_status;
    bool& m_killed;
    bool m_written = false;
};

class FakeRunner final : public ProcessRunner {
public:
    // An empty path means not found. Clearing hasFfmpeg plays a machine without ffmpeg.
    std::string FindProgram(const std::string& name) const override {
        return hasFfmpeg && name == "ffmpeg" ? "/opt/ffmpeg/ffmpeg" : "";
    }
    std::unique_ptr<RunningProcess> Start(const std::string& path,
                                          const std::vector<std::string>& a) override {
        program = path;
        args = a;
        // The output must be the last argument and begin with "file:"; those five characters are
        // cut off to get the path on disk that FakeProcess writes to.
        const std::string output = a.back().substr(std::string("file:").size());
        return std::make_unique<FakeProcess>(output, wav, waits, status, killed);
    }

    bool hasFfmpeg = true;
    std::optional<std::string> wav;
    int waits = 3;
    int status = 0;
    std::string program;
    std::vector<std::string> args;
    bool killed = false;
};

class FakeProbe final : public MediaProbe {
public:
    // nullopt plays a player that cannot open the media. The calls are counted so that a test can
    // show the media was not probed at all.
    std::optional<double> Duration(const std::string&) override {
        ++calls;
        return duration;
    }
    std::optional<PictureSize> Picture(const std::string&) override { return std::nullopt; }
    std::optional<double> duration = 12.5;
    int calls = 0;
};

// The members are built in this order: dir has to exist before files can take its names from it.
struct Preparation {
    test::TempDir dir;
    OpenFiles files = DeriveCompanionNames(dir.File("my film.mkv"));
    std::string media = std::string(1000, 'm');  // a small media is fine: its WAV is what counts
    test::FakeDialogs dialogs;
    test::FakeView view;
    FakeRunner runner;
    FakeProbe probe;
    int subtitleLoads = 0;
    bool subtitlesLoad = true;

    Preparation() {
        WriteBytes(files.VideoFileName, media);
        // Five seconds at 8000 Hz are 40,000 samples, or 80,000 bytes at two bytes a sample, which
        // is above the 64 KiB that an extracted WAV has to reach.
        runner.wav = MakeWav(test::WavOptions{1, 8000}, test::Tone(8000, 1, 5, 4000));
    }
    PreparationResult Run() {
        // A new MediaPreparation for each call, so a second Run knows the first one only by its
        // files. The fakes stay, and their errors, tips and counts add up over the runs.
        MediaPreparation prep(dialogs, view, runner, probe);
        return prep.PreparatoryWork(files, AnalysisSettings{}, [this] {
            ++subtitleLoads;
            return subtitlesLoad;
        });
    }
    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }
};

// Longer media or a smaller limit gives fewer channels and a lower rate. At limit 268000, 600 s
// keeps two channels at 48000 and 5400 s gets one at 24000; a quarter of that limit, 67000, leaves
// a quarter of the rate, 6000. The last row is far beyond the media length PreparatoryWork accepts
// and pins the answer for an extreme length.
TEST(ChooseExtractionFormat, FirstTryBelowTheLimit) {
    struct Case {
        int seconds;
        int limit;
        int channels;
        int rate;
    };
    for (const Case& c :
         {Case{5400, 268000, 1, 24000}, Case{5400, 67000, 1, 6000}, Case{600, 268000, 2, 48000},
          Case{1600, 268000, 2, 38000}, Case{16777, 268000, 1, 6000}, Case{1'000'000, 268000, 1, 2000}}) {
        const ExtractionFormat f = ChooseExtractionFormat(c.seconds, c.limit);
        EXPECT_EQ(f.channels, c.channels) << c.seconds << " s, limit " << c.limit;
        EXPECT_EQ(f.rate, c.rate) << c.seconds << " s, limit " << c.limit;
    }
}

// Quotes, the dollar sign and spaces must come through unchanged, each path as one argument,
// because no shell is there to unquote them. The "file:" prefix makes ffmpeg take the rest as a
// file name, even one that looks like an option or a protocol.
TEST(ExtractionArguments, KeepTheOrderAndEveryPathWhole) {
    const std::vector<std::string> expected = {
        "-nostdin", "-i",    "file:/m/a \"b\" $HOME -x.mkv", "-f", "wav", "-ac", "1",
        "-ar",      "24000", "file:/m/a \"b\" $HOME -x.wav"};
    EXPECT_EQ(ExtractionArguments("/m/a \"b\" $HOME -x.mkv", "/m/a \"b\" $HOME -x.wav", {1, 24000}),
              expected);
}

TEST(PreparatoryWork, ExtractsAnalysesAndReadsTheSubtitles) {
    Preparation p;
    // Summaries without a WAV beside them must not be taken as finished work.
    WriteBytes(p.files.WsFileName, "stale");
    WriteBytes(p.files.AiFileName, "stale");
    // The fraction is dropped, not rounded: 5400.9 becomes 5400, and the format is the one the
    // 5400 s row above gives, one channel at 24000. The fake WAV lasts only five seconds, so its
    // length plays no part in the result.
    p.probe.duration = 5400.9;
    const PreparationResult r = p.Run();

    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(p.dialogs.errors.empty());
    EXPECT_EQ(r.MediaSeconds, 5400);
    EXPECT_EQ(p.runner.program, "/opt/ffmpeg/ffmpeg");
    EXPECT_EQ(p.runner.args, ExtractionArguments(p.files.VideoFileName, p.files.WavFileName, {1, 24000}));
    EXPECT_EQ(ReadBytes(p.files.WsFileName).size(), 1000u) << "the stale summary was replaced";
    EXPECT_EQ(ReadBytes(p.files.AiFileName).size(), 1000u);
    EXPECT_EQ(p.subtitleLoads, 1);
    EXPECT_EQ(ReadBytes(p.files.VideoFileName), p.media);
    ASSERT_GE(p.view.progress.size(), 3u);
    EXPECT_EQ(std::vector<int>(p.view.progress.begin(), p.view.progress.begin() + 3),
              (std::vector<int>{1, 2, 4}));
    EXPECT_FALSE(p.view.visible);
    ASSERT_GE(p.view.tips.size(), 2u);
    EXPECT_EQ(p.view.tips[1], "等待WAV生成……");
}

// Three runs over the same files: the first makes the summaries, the second finds them whole, the
// third finds one damaged. ffmpeg is missing throughout, so any attempt to extract would fail the
// run.
TEST(PreparatoryWork, ExistingWaveIsUsedWithoutFfmpeg) {
    Preparation p;
    WriteBytes(p.files.WavFileName, *p.runner.wav);
    p.runner.hasFfmpeg = false;
    EXPECT_TRUE(p.Run().ok);
    EXPECT_EQ(p.probe.calls, 0);
    EXPECT_TRUE(p.runner.args.empty());
    EXPECT_TRUE(p.Exists(p.files.WsFileName));

    // Only a missing or damaged pair is made again.
    const std::string ws = ReadBytes(p.files.WsFileName);
    // Read after the first run, because that run may itself change the WAV; from here on its bytes
    // must stay the same.
    const std::string wav = ReadBytes(p.files.WavFileName);
    EXPECT_TRUE(p.Run().ok);
    EXPECT_EQ(ReadBytes(p.files.WavFileName), wav) << "an analysed WAV is not conditioned twice";
    // One byte in place of a full summary counts as damage, and the file has to come back at the
    // same size as its partner.
    WriteBytes(p.files.AiFileName, "x");
    EXPECT_TRUE(p.Run().ok);
    EXPECT_EQ(ReadBytes(p.files.AiFileName).size(), ws.size());
    EXPECT_TRUE(p.dialogs.errors.empty());
}

TEST(PreparatoryWork, InterruptedWaveIsExtractedAgain) {
    Preparation p;
    WriteBytes(p.files.WavFileName, "half a WAV");
    WriteBytes(p.files.WsFileName, "stale");
    // The busy mark tells the next run that the WAV was left unfinished. A successful run must
    // take it away again, or the good WAV would be extracted once more the next time.
    MarkBusy(p.files.WavFileName);
    EXPECT_TRUE(p.Run().ok);
    EXPECT_FALSE(p.runner.args.empty()) << "ffmpeg ran again";
    EXPECT_EQ(ReadBytes(p.files.WsFileName).size(), 1000u);
    EXPECT_FALSE(IsBusy(p.files.WavFileName));
}

// A conditioned WAV beside the film that cannot serve is ours to make again: from the film, with the
// analysis after it. One that holds sound in a form we cannot use stays beside it under another name.
TEST(PreparatoryWork, AnUnusableConditionedWavIsExtractedAgain) {
    // The bytes come from a fixed formula, so a failure can be repeated. At 100,000 bytes the file
    // is larger than 64 KiB, so being too small is not what makes it unusable.
    std::string random(100'000, '\0');
    for (size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 2654435761u) >> 13);
    const std::string tone = MakeWav(test::WavOptions{1, 8000}, test::Tone(8000, 1, 5, 4000));
    // The first 44 bytes are the header, which still announces five seconds of sound that do not
    // follow.
    const std::string headerOnly = tone.substr(0, 44);
    test::WavOptions wide{1, 8000};
    wide.bits = 24;
    // setAside is true only for the row whose WAV holds whole sound in a form that cannot be used:
    // that one is renamed to ".unusable" with its bytes unchanged, while no such copy is kept of
    // the others.
    const struct {
        const char* what;
        std::string wav;
        bool setAside;
    } cases[] = {
        {"empty", "", false},
        {"7 bytes", std::string("RIFF\x24\0\0", 7), false},
        {"a header alone", headerOnly, false},
        {"random bytes", random, false},
        {"a short but whole WAV", MakeWav(test::WavOptions{1, 8000}, test::Tone(8000, 1, 1, 4000)), false},
        {"24-bit samples", MakeWav(wide, test::Tone(8000, 1, 5, 4000)), true},
    };
    for (const auto& c : cases) {
        Preparation p;
        WriteBytes(p.files.WavFileName, c.wav);
        // Both summaries have the full 1000 bytes, so it has to be the WAV that sends the run back
        // to ffmpeg.
        WriteBytes(p.files.WsFileName, std::string(1000, '\0'));
        WriteBytes(p.files.AiFileName, std::string(1000, '\0'));
        EXPECT_TRUE(p.Run().ok) << c.what;
        EXPECT_TRUE(p.dialogs.errors.empty())
            << c.what << ": " << (p.dialogs.errors.empty() ? "" : p.dialogs.errors[0]);
        EXPECT_FALSE(p.runner.args.empty()) << c.what << ": ffmpeg ran";
        EXPECT_FALSE(UnusableWave(p.files.WavFileName)) << c.what;
        EXPECT_EQ(p.Exists(p.files.WavFileName + ".unusable"), c.setAside) << c.what;
        if (c.setAside) {
            EXPECT_EQ(ReadBytes(p.files.WavFileName + ".unusable"), c.wav) << c.what;
        }
    }
    // The film itself as its own WAV is never touched.
    Preparation p;
    // Here extraction would write over its own source. The 1000 bytes of 'm' are no WAV, yet the
    // run must fail without starting ffmpeg.
    p.files.WavFileName = p.files.VideoFileName;
    EXPECT_FALSE(p.Run().ok);
    EXPECT_EQ(ReadBytes(p.files.VideoFileName), p.media);
    EXPECT_TRUE(p.runner.args.empty());
}

TEST(PreparatoryWork, EachFailureGivesItsMessageAndKeepsTheMedia) {
    // The message is a function because it holds the path in the temporary directory, which is
    // known only once the Preparation exists. An empty message means that no dialog may appear;
    // cleared is the expected FilesReadyCleared, false only where ffmpeg is not found.
    struct Case {
        const char* name;
        std::function<void(Preparation&)> setUp;
        std::function<std::string(const Preparation&)> message;
        bool cleared;
    };
    // Shared by the run that leaves no WAV and the run that leaves a whole one but ends with
    // status 1: a failing exit status counts even when the file looks good.
    const auto noWav = [](const Preparation& p) {
        return "　　" + p.files.VideoFileName + " 无法抠出声音文件，请手工转换。";
    };
    // A length that cannot be read and one outside the range give the same message. The rows use
    // 1.99 and 16778, just beyond the two ends.
    const auto codec = [](const Preparation& p) {
        return "　　libmpv 无法识别 " + p.files.VideoFileName +
               " 的格式，请安装通用解码器FFmpeg（libavcodec），官网 https://ffmpeg.org/ "
               "。只能打开长度在2秒到16777秒之间的媒体。";
    };
    const std::vector<Case> cases = {
        {"no ffmpeg", [](Preparation& p) { p.runner.hasFfmpeg = false; },
         [](const Preparation&) {
             return std::string(
                 "　　没找到＂ffmpeg＂文件，无法进行自动转换，请将它放入本程序的目录中。\n\n　　或者请手工生"
                 "成WAV文件。");
         },
         false},
        {"player fails", [](Preparation& p) { p.probe.duration.reset(); }, codec, true},
        {"shorter than 2 s", [](Preparation& p) { p.probe.duration = 1.99; }, codec, true},
        {"longer than 16777 s", [](Preparation& p) { p.probe.duration = 16778; }, codec, true},
        {"ffmpeg makes no WAV", [](Preparation& p) { p.runner.wav.reset(), p.runner.status = 1; }, noWav,
         true},
        {"ffmpeg fails half-way", [](Preparation& p) { p.runner.status = 1; }, noWav, true},
        {"WAV below 64 KiB",
         [](Preparation& p) {
             // Two seconds are 32,000 bytes at two bytes a sample, below 65,536. ffmpeg ends with
             // status 0 here, so the size alone causes the failure, and it has a message of its
             // own.
             p.runner.wav = MakeWav(test::WavOptions{1, 8000}, test::Tone(8000, 1, 2, 4000));
         },
         [](const Preparation& p) {
             return "　　" + p.files.VideoFileName + " 无法抠出声音WAV文件，请手工转换。!";
         },
         true},
        {"subtitles fail", [](Preparation& p) { p.subtitlesLoad = false; },
         [](const Preparation&) { return std::string(); }, true},
    };
    for (const Case& c : cases) {
        Preparation p;
        c.setUp(p);
        const bool hadWav = p.Exists(p.files.WavFileName);
        const PreparationResult r = p.Run();
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.FilesReadyCleared, c.cleared) << c.name;
        const std::string message = c.message(p);
        if (message.empty()) {
            EXPECT_TRUE(p.dialogs.errors.empty()) << c.name;
        } else {
            EXPECT_EQ(p.dialogs.errors, std::vector<std::string>{message}) << c.name;
        }
        EXPECT_EQ(ReadBytes(p.files.VideoFileName), p.media) << c.name;
        // When the subtitles fail, the extraction itself went well, so that row makes no claim
        // about the WAV.
        if (!hadWav && std::string(c.name) != "subtitles fail") {
            EXPECT_FALSE(p.Exists(p.files.WavFileName)) << c.name << ": no half-made WAV stays";
        }
        EXPECT_FALSE(p.view.visible) << c.name;
        // A busy mark left after a failure would make the next run distrust even a WAV the user
        // had put there by hand.
        EXPECT_FALSE(IsBusy(p.files.WavFileName)) << c.name;
    }
}

TEST(PreparatoryWork, ProgressFollowsTheWaitAndCancelStopsFfmpeg) {
    Preparation p;
    p.probe.duration = 1200;  // X = 25 waits: the bar passes 44 at the eleventh
    // Twenty waits carry the run past the eleventh, where the bar reaches 44 and the tip changes
    // to the longer text.
    p.runner.waits = 20;
    EXPECT_TRUE(p.Run().ok);
    EXPECT_NE(std::find(p.view.progress.begin(), p.view.progress.end(), 44), p.view.progress.end());
    EXPECT_NE(std::find(p.view.tips.begin(), p.view.tips.end(),
                        "等待WAV生成。若强制结束ffmpeg进程，请删除WAV文件重新开始。"),
              p.view.tips.end());

    Preparation cancelled;
    // Fifty waits keep ffmpeg running when the cancel comes, so it has to be killed. FakeProcess
    // wrote the WAV on its first wait, so there is a file to delete; and since the user chose to
    // stop, no error is shown.
    cancelled.runner.waits = 50;
    cancelled.view.cancelAfter = 3;  // once the WAV has appeared
    EXPECT_FALSE(cancelled.Run().ok);
    EXPECT_TRUE(cancelled.dialogs.errors.empty());
    EXPECT_TRUE(cancelled.runner.killed);
    EXPECT_FALSE(cancelled.Exists(cancelled.files.WavFileName));
}

// Mode 0 makes opening the media fail, and the run must answer with the question about a player,
// not with the codec or the ffmpeg message.
TEST(PreparatoryWork, UnreadableMediaAsksWhetherAPlayerHoldsIt) {
    Preparation p;
    ::chmod(p.files.VideoFileName.c_str(), 0);
    {
        test::AsUnprivilegedUser user;  // root would read it anyway
        EXPECT_FALSE(p.Run().ok);
    }
    EXPECT_EQ(p.dialogs.errors,
              std::vector<std::string>{"　　" + p.files.VideoFileName +
                                       " 是否在播放器中打开了？\n　　请关闭播放器再重试。"});
    EXPECT_TRUE(p.view.tipsHidden);
}

}  // namespace
}  // namespace tle
