// The tool window's auto-timing through the editor: a script parked at 8:00:00 placed onto a
// film's speech, taken back and given again as one step of undo; stopped half way, nothing changes.
#include <gtest/gtest.h>

#include <random>

#include "audio/wav_builder.h"
#include "editor_fakes.h"
#include "support/fake_speech.h"

namespace tle::test {
namespace {

constexpr int kRate = 8000;

struct Spoken {
    double start, end;
};

// An editor over a film whose sound speaks LINES with pauses, its subtitle file the lines parked.
struct AutoTimingFixture : EditorOutside {
    explicit AutoTimingFixture(const std::vector<std::string>& lines) {
        FilmFiles files;
        files.subs.clear();
        for (size_t k = 0; k < lines.size(); ++k) {
            const Centis in = ParkingTime + Centis(300 * k);
            files.subs.push_back(TSub{int32_t(k + 1), int32_t(k + 1), in, in + 250, lines[k], false});
        }
        files.wavSeconds = 4 + 3.0 * double(lines.size());
        files.mediaPoints = int(files.wavSeconds * 100);
        WriteFilm(files);
        std::mt19937 rng(1);
        std::normal_distribution<float> noise(0, 20);
        std::vector<int16_t> samples(size_t(files.wavSeconds * kRate));
        for (int16_t& s : samples)
            s = int16_t(noise(rng));
        double t = 1.0;
        for (const std::string& line : lines) {
            const std::vector<float> v = FakeVoice(line, kRate, 0.25, 6000);
            const size_t from = size_t(t * kRate);
            for (size_t i = 0; i < v.size() && from + i < samples.size(); ++i)
                samples[from + i] = int16_t(std::clamp(samples[from + i] + v[i], -32000.0f, 32000.0f));
            spoken.push_back({t, t + double(v.size()) / kRate});
            t += double(v.size()) / kRate + 1.2;
        }
        WavOptions wav;
        wav.rate = kRate;
        WriteBytes(dir.File("film.wav"), MakeWav(wav, samples));
        host.clock = &clock;
        editor = std::make_unique<Editor>(
            EditorPorts{host, host, dialogs, clock, store, player, sound, programs, programs, work, &synth});
        editor->FormCreate();
        editor->DropFiles({Film()});
    }
    std::vector<TSub>& Subs() { return editor->Doc().Subs; }

    FakeSynthesizer synth;
    FakeHost host;
    std::unique_ptr<Editor> editor;
    std::vector<Spoken> spoken;
};

KeyEvent Ctrl(int key) {
    return {key, HeldKeys{false, true, false}};
}

const std::vector<std::string> kLines = {"one small garden behind the house", "we never went back",
                                         "快点走吧我们要迟到了"};

TEST(EditorAutoTiming, PlacesTheScriptAsOneStepOfUndo) {
    AutoTimingFixture f(kLines);
    ASSERT_EQ(f.editor->AppState(), 5);
    EXPECT_TRUE(f.host.shown.ButtonAutoTime) << "the files are ready and a synthesizer is there";
    EXPECT_EQ(f.host.shown.ButtonAutoTimeCaption, "自动打轴");
    const std::vector<TSub> parked = f.Subs();
    std::vector<int> progress;
    f.synth.onSpeak = [&] {
        progress.push_back(f.editor->View().ProgressPosition);
        EXPECT_TRUE(f.editor->View().ProgressBar1);
        EXPECT_EQ(f.editor->View().ButtonAutoTimeCaption, "停止自动打轴");
    };
    const int runs = f.work.runs;
    f.editor->ButtonAutoTimeClick();
    EXPECT_EQ(f.work.runs, runs + 1) << "the work ran aside";
    EXPECT_EQ(progress.size(), kLines.size());
    EXPECT_FALSE(f.host.shown.ProgressBar1);
    EXPECT_EQ(f.host.shown.ButtonAutoTimeCaption, "自动打轴");
    for (size_t k = 0; k < kLines.size(); ++k) {
        EXPECT_NEAR(f.Subs()[k].TimeOut / 100.0, f.spoken[k].end + 0.3, 0.12)
            << k << " (the out-point delay)";
    }
    EXPECT_TRUE(f.SubtitlesSaved()) << "written at once, as the batch tools write";
    EXPECT_NE(f.host.shown.StaticTextTips.find("放好了 3 条字幕"), std::string::npos)
        << f.host.shown.StaticTextTips;
    ASSERT_EQ(f.editor->Wave().Unsure.size(), kLines.size());

    // One Ctrl+Z takes the whole placing back, one Ctrl+Y gives it again.
    const std::vector<TSub> placed = f.Subs();
    EXPECT_TRUE(f.editor->ApplicationEvents1Message(Ctrl('Z')));
    for (size_t k = 0; k < kLines.size(); ++k)
        EXPECT_EQ(f.Subs()[k].TimeIn, parked[k].TimeIn) << k;
    EXPECT_TRUE(f.editor->ApplicationEvents1Message(Ctrl('Y')));
    for (size_t k = 0; k < kLines.size(); ++k)
        EXPECT_EQ(f.Subs()[k].TimeIn, placed[k].TimeIn) << k;
}

TEST(EditorAutoTiming, PressedAgainItStopsAndNothingChanges) {
    AutoTimingFixture f(kLines);
    const std::vector<TSub> parked = f.Subs();
    f.synth.onSpeak = [&] { f.editor->ButtonAutoTimeClick(); };  // the button, pressed while it works
    f.editor->ButtonAutoTimeClick();
    for (size_t k = 0; k < kLines.size(); ++k) {
        EXPECT_EQ(f.Subs()[k].TimeIn, parked[k].TimeIn) << k;
        EXPECT_EQ(f.Subs()[k].TimeOut, parked[k].TimeOut) << k;
    }
    EXPECT_FALSE(f.SubtitlesSaved());
    EXPECT_FALSE(f.editor->History().CanUndo());
    EXPECT_EQ(f.host.shown.StaticTextTips, "自动打轴已停止，字幕没有改动。");
    EXPECT_FALSE(f.host.shown.ProgressBar1);
    EXPECT_EQ(f.host.shown.ButtonAutoTimeCaption, "自动打轴");

    // Pressed again when it is over, it runs to its end.
    f.synth.onSpeak = nullptr;
    f.editor->ButtonAutoTimeClick();
    EXPECT_LT(f.Subs()[0].TimeIn, ParkingTime);
}

TEST(EditorAutoTiming, NothingParkedNothingToDo) {
    EditorFixture f;  // three timed lines, and no synthesizer at all
    f.Open();
    EXPECT_FALSE(f.host.shown.ButtonAutoTime) << "without a synthesizer the button stays off";
    AutoTimingFixture g(kLines);
    g.editor->ButtonAutoTimeClick();
    const std::vector<TSub> timed = g.Subs();
    g.synth.languages.clear();
    g.editor->ButtonAutoTimeClick();
    EXPECT_TRUE(g.synth.languages.empty()) << "nothing is spoken";
    EXPECT_EQ(g.host.shown.StaticTextTips, "没有未定时的字幕：自动打轴只放停在 8:00:00 之后的字幕。");
    EXPECT_EQ(g.Subs()[0].TimeIn, timed[0].TimeIn);
}

}  // namespace
}  // namespace tle::test
