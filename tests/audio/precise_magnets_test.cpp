// The magnets moved onto the speech boundaries: the detector on small sounds, where snapping lands
// after the real analysis, what the move may and may not do to the magnets, and the files it must
// leave alone.
#include "audio/precise_magnets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "audio/wave_file.h"
#include "speech_signals.h"
#include "timing/magnet_search.h"

namespace tle::test {
namespace {

// The sound of SPEC in memory, with a reader over it.
struct Sound {
    explicit Sound(const SignalSpec& spec) : samples(Signal(spec)) {
        view = {samples.data(), samples.size() / size_t(spec.channels), spec.channels, spec.rate};
    }
    std::vector<int16_t> samples;
    SoundView view;
};

LoudnessTrack TrackOf(const Sound& s) {
    const FrameReader read = [&s](int64_t first, size_t count, int16_t* dest) -> size_t {
        const size_t n = std::min(count, s.view.frames - size_t(first));
        std::copy_n(s.samples.begin() + long(size_t(first) * size_t(s.view.channels)),
                    n * size_t(s.view.channels), dest);
        return n;
    };
    return LoudnessTrack(read, s.view.channels, s.view.rate, s.view.frames, {{0, int64_t(1) << 30}});
}

// One burst from 1.00 s to 2.00 s (points 100 to 200) in three and a half seconds at 16 kHz.
SignalSpec OneBurst() {
    SignalSpec s;
    s.rate = 16000, s.channels = 1, s.seconds = 3.5, s.bursts = {{1.0, 2.0}};
    return s;
}

std::vector<int64_t> PointsOf(const std::vector<HeardEdge>& edges) {
    std::vector<int64_t> out;
    for (const HeardEdge& e : edges)
        out.push_back(e.point);
    return out;
}

// GOT and WANT as long, each point of GOT within a point of WANT's.
::testing::AssertionResult EachNear(const std::vector<int64_t>& got, const std::vector<int64_t>& want) {
    bool near = got.size() == want.size();
    for (size_t i = 0; near && i < got.size(); ++i)
        near = std::llabs(got[i] - want[i]) <= 1;
    if (near) return ::testing::AssertionSuccess();
    auto text = [](const std::vector<int64_t>& v) {
        std::string t;
        for (int64_t p : v)
            t += " " + std::to_string(p);
        return t;
    };
    return ::testing::AssertionFailure() << "heard" << text(got) << ", wanted" << text(want);
}

TEST(SpeechBoundaries, OnsetsAndEndsOfSmallSounds) {
    SignalSpec tone = OneBurst();
    SignalSpec chord = OneBurst();
    chord.voice = Voice::Syllables, chord.bed = Bed::Chord, chord.bedDb = 14;
    SignalSpec fade = OneBurst();
    fade.fadeIn = 0.08;
    SignalSpec click = OneBurst();
    click.voice = Voice::Syllables, click.clickAt = 0.15;
    SignalSpec noise = OneBurst();
    noise.bed = Bed::Noise, noise.bedDb = 20;
    SignalSpec breath = OneBurst();
    breath.breath = 0.08;
    SignalSpec fadeOut = chord;
    fadeOut.fadeOut = 0.06;
    SignalSpec phrase = OneBurst();  // three words, 150 ms apart
    phrase.bursts = {{1.0, 1.3}, {1.45, 1.7}, {1.85, 2.0}};
    SignalSpec swell = OneBurst();  // the music rises 150 ms before the voice
    swell.bed = Bed::Chord, swell.bedDb = 30, swell.swell = 0.15, swell.phrasedBed = true;
    SignalSpec tail = OneBurst();  // music 40 dB down comes in as the voice stops, for half a second
    tail.bed = Bed::Chord, tail.bedDb = 40, tail.bedAfter = 0.5;
    SignalSpec silence = OneBurst();
    silence.bursts.clear();
    using Points = std::vector<int64_t>;
    const struct {
        const char* name;
        SignalSpec spec;
        Points onsets, ends;  // give or take a point
    } cases[] = {
        {"a tone after silence", tone, {100}, {201}},  // stopping dead, it rings a few ms in the band
        {"syllables under a steady chord: their fall heard a little late", chord, {100}, {203}},
        {"a fade-in: its first audible moment", fade, {100}, {201}},
        {"a click 150 ms before the speech is not its onset", click, {100}, {200}},
        {"in noise", noise, {100}, {201}},
        {"a breath before the vowel starts it", breath, {92}, {201}},
        {"a voice fading out under a chord that plays on", fadeOut, {100}, {199}},
        {"the words of a phrase", phrase, {100, 145, 185}, {130, 170, 201}},
        // The attack is taken from the start of the 25 ms over which it rises: a real vowel rises
        // more slowly than this tone, which starts dead.
        {"a bed rising before the voice: its rise, and the voice's attack out of it", swell, {85, 97}, {201}},
        {"a faint bed playing on after the voice is not the voice", tail, {100}, {201}},
        {"nothing to hear", silence, {}, {}},
    };
    for (const auto& c : cases) {
        const Sound sound(c.spec);
        const HeardEdges edges = VoiceEdges(TrackOf(sound));
        EXPECT_TRUE(EachNear(PointsOf(edges.onsets), c.onsets)) << c.name << ": onsets";
        EXPECT_TRUE(EachNear(PointsOf(edges.ends), c.ends)) << c.name << ": ends";
    }
}

TEST(SpeechBoundaries, ALongFilmIsHeardTheSameOnTwoThreads) {
    SignalSpec spec;  // ten minutes and a half at the lowest rate, syllables every few seconds
    spec.rate = 2000, spec.channels = 1, spec.seconds = 630, spec.voice = Voice::Syllables;
    spec.bursts.clear();
    for (double t = 1; t < 628; t += 3.1)
        spec.bursts.push_back({t, t + 1.7});
    const Sound sound(spec);
    const LoudnessTrack whole = TrackOf(sound);  // shared out between two threads
    const FrameReader read = [&sound](int64_t first, size_t count, int16_t* dest) -> size_t {
        std::copy_n(sound.samples.begin() + first, count, dest);
        return count;
    };
    for (int64_t middle : {int64_t(100), whole.Points() / 2, whole.Points() - 100}) {
        const LoudnessTrack part(read, 1, 2000, sound.view.frames, {{middle - 50, middle + 50}});
        for (int64_t h = (middle - 49) * 4; h < (middle + 49) * 4; ++h)
            ASSERT_EQ(part.Db(h), whole.Db(h)) << h;
    }
}

// How far cuts at the play cursor land from each boundary, in ms: clicks up to 150 ms either side
// of it, snapped over the default reach with no subtitle in the way.
struct Landing {
    std::vector<double> start, end;
};

Landing Snaps(const Analysis& a, const std::vector<Span>& bursts) {
    Magnets magnets{a.MagnetsIn, a.MagnetsOut};
    Timeline timeline;
    Document doc;
    TimingSettings settings;
    int64_t count = 0;
    MagnetSearch search(magnets, timeline, doc, settings, count);
    Landing l;
    for (const Span& b : bursts) {
        for (int d : {-15, -8, 0, 8, 15}) {
            const int64_t in = std::llround(b.start * 100) + d, out = std::llround(b.end * 100) + d;
            l.start.push_back(std::fabs(10.0 * double(search.AiSeachBeginAt(in, 20)) - 1000 * b.start));
            l.end.push_back(std::fabs(10.0 * double(search.AiSeachEndAt(out, 20)) - 1000 * b.end));
        }
    }
    return l;
}

double Worst(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}
double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

TEST(PreciseMagnets, SnapsLandOnTheBoundariesAfterTheRealAnalysis) {
    SignalSpec tones;
    SignalSpec syllables;
    syllables.rate = 16000, syllables.channels = 1, syllables.voice = Voice::Syllables;
    SignalSpec chord = syllables;
    chord.rate = 48000, chord.channels = 2, chord.bed = Bed::Chord, chord.bedDb = 14;
    SignalSpec noise = syllables;
    noise.rate = 44100, noise.bed = Bed::Noise, noise.bedDb = 20;  // 441 frames a point: uneven hops
    SignalSpec fade = tones;
    fade.fadeIn = 0.08;
    const struct {
        const char* name;
        SignalSpec spec;
        double startMs, endMs;  // the farthest a precise snap may land
    } cases[] = {
        {"tone bursts in silence", tones, 10, 10},
        {"syllables in silence", syllables, 10, 10},
        {"syllables under a steady chord 14 dB down", chord, 40, 30},
        {"syllables in noise 20 dB down", noise, 40, 30},
        {"bursts fading in over 80 ms", fade, 10, 10},
    };
    for (const auto& c : cases) {
        const AnalysedSignal sound(c.spec);
        const Analysis precise = sound.Read(true);
        EXPECT_TRUE(precise.Precise) << c.name;
        const Landing p = Snaps(precise, c.spec.bursts);
        EXPECT_LE(Worst(p.start), c.startMs) << c.name;
        EXPECT_LE(Worst(p.end), c.endMs) << c.name;
        // The magnets as the analysis wrote them lag the sound.
        const Landing l = Snaps(sound.Read(false), c.spec.bursts);
        EXPECT_GT(Median(l.start), 60) << c.name;
        EXPECT_GT(Median(l.end), 60) << c.name;
    }
}

std::vector<uint8_t> Points(size_t n, const std::vector<std::pair<size_t, std::vector<uint8_t>>>& runs) {
    std::vector<uint8_t> x(n, 0);
    for (const auto& [at, values] : runs)
        std::copy(values.begin(), values.end(), x.begin() + long(at));
    return x;
}

// Runs of non-zero values: where each starts and its values.
std::vector<std::pair<size_t, std::vector<uint8_t>>> RunsIn(const std::vector<uint8_t>& x) {
    std::vector<std::pair<size_t, std::vector<uint8_t>>> runs;
    for (size_t j = 0; j < x.size(); ++j) {
        if (x[j] == 0) continue;
        if (j == 0 || x[j - 1] == 0) runs.push_back({j, {}});
        runs.back().second.push_back(x[j]);
    }
    return runs;
}

TEST(PreciseMagnets, MagnetsAreLaidOnTheBoundariesTheyLag) {
    const Sound sound(OneBurst());  // a tone from point 100 to 200, 350 points in all
    std::vector<uint8_t> in = Points(400, {
                                              {105, {3, 5, 7, 7, 4}},  // peaks at 107: 7 points late
                                              {120, {6, 6, 6, 6}},     // lags it too: the stronger counts
                                              {300, {4, 6, 5}},        // nothing heard before it: goes
                                              {360, {5, 5}},           // past the sound's end: stays
                                          });
    std::vector<uint8_t> out = Points(400, {{207, {3, 4, 5, 7, 7, 7, 6}}, {365, {4}}});
    RefineMagnets(sound.view, in, out);
    // In-runs rise to their peak on the onset, out-runs fall from it on the end (a tone that stops
    // dead rings a few ms in the voice's band: heard until the point after).
    EXPECT_EQ(in, Points(400, {{96, {3, 4, 5, 6, 7}}, {360, {5, 5}}}));
    EXPECT_EQ(out, Points(400, {{201, {7, 6, 5, 4, 3}}, {365, {4}}}));
}

uint8_t Strongest(const std::vector<uint8_t>& v) {
    return *std::max_element(v.begin(), v.end());
}

// Each word's onset and end gets a magnet whose peak lies on it, as strong as a run of the analysis
// that lags it.
TEST(PreciseMagnets, EachBoundaryGetsTheMagnetOfARunThatLagsIt) {
    SignalSpec spec;
    spec.voice = Voice::Syllables, spec.bed = Bed::Chord, spec.bedDb = 14;
    const AnalysedSignal sound(spec);
    const Analysis literal = sound.Read(false), precise = sound.Read(true);
    for (const bool inPoints : {true, false}) {
        const auto before = RunsIn(inPoints ? literal.MagnetsIn : literal.MagnetsOut);
        const auto after = RunsIn(inPoints ? precise.MagnetsIn : precise.MagnetsOut);
        // The first burst is left out: the conditioning lifts the quiet chord before it close to the
        // voice's level.
        for (size_t i = 1; i < spec.bursts.size(); ++i) {
            const Span& burst = spec.bursts[i];
            const double boundary = 100 * (inPoints ? burst.start : burst.end);
            const auto laid = std::find_if(after.begin(), after.end(), [&](const auto& r) {
                const size_t peak = r.first + (inPoints ? r.second.size() - 1 : 0);
                // Under the chord the syllables' fall is heard up to 30 ms late.
                return std::fabs(double(peak) - boundary) <= (inPoints ? 1 : 3);
            });
            ASSERT_NE(laid, after.end()) << (inPoints ? "onset " : "end ") << boundary;
            const bool stood = std::any_of(before.begin(), before.end(), [&](const auto& b) {
                const double lag = double(b.first) - boundary;
                return Strongest(b.second) == Strongest(laid->second) && lag >= -10 && lag <= 35;
            });
            EXPECT_TRUE(stood) << (inPoints ? "onset " : "end ") << boundary;
        }
    }
}

TEST(PreciseMagnets, ReadingLeavesTheFilesAsTheyAre) {
    const AnalysedSignal sound(SignalSpec{});
    const std::string wav = ReadBytes(sound.files.WavFileName);
    const std::string ws = ReadBytes(sound.files.WsFileName);
    const std::string ai = ReadBytes(sound.files.AiFileName);
    const Analysis literal = sound.Read(false), precise = sound.Read(true);
    EXPECT_TRUE(precise.Precise);
    EXPECT_FALSE(literal.Precise);
    EXPECT_EQ(ReadBytes(sound.files.WavFileName), wav);
    EXPECT_EQ(ReadBytes(sound.files.WsFileName), ws);
    EXPECT_EQ(ReadBytes(sound.files.AiFileName), ai);
    EXPECT_EQ(precise.WaveSummary, literal.WaveSummary);
    EXPECT_NE(precise.MagnetsIn, literal.MagnetsIn);
    EXPECT_NE(precise.MagnetsOut, literal.MagnetsOut);
}

TEST(PreciseMagnets, WithoutAUsableWavTheMagnetsStayAsWritten) {
    const AnalysedSignal sound(SignalSpec{});
    const Analysis literal = sound.Read(false);
    WavOptions eightBit;
    eightBit.bits = 8;
    const struct {
        const char* name;
        std::string bytes;  // the WAV's content; empty: no WAV at all
    } cases[] = {
        {"no WAV", ""},
        {"not a WAV", "just some text"},
        {"an 8-bit WAV", MakeWav(eightBit, std::vector<int16_t>(48000, 1000))},
        {"a WAV cut inside its header", ReadBytes(sound.files.WavFileName).substr(0, 30)},
    };
    for (const auto& c : cases) {
        const std::string wav = sound.dir.File(std::string("other") + ".wav");
        std::filesystem::remove(wav);
        if (!c.bytes.empty()) WriteBytes(wav, c.bytes);
        Analysis a;
        ASSERT_TRUE(LoadAnalysis(sound.files.WsFileName, sound.files.AiFileName, 0, a, wav)) << c.name;
        EXPECT_FALSE(a.Precise) << c.name;
        EXPECT_EQ(a.MagnetsIn, literal.MagnetsIn) << c.name;
        EXPECT_EQ(a.MagnetsOut, literal.MagnetsOut) << c.name;
    }
}

TEST(PreciseMagnets, TheWavOnDiskGivesWhatItsSamplesGive) {
    // Stereo at 48 kHz with the LIST chunk ffmpeg writes before the samples.
    SignalSpec spec;
    spec.voice = Voice::Syllables, spec.bed = Bed::Noise, spec.bedDb = 20;
    const AnalysedSignal sound(spec, true);
    const Analysis literal = sound.Read(false);
    std::vector<uint8_t> fromFile[2] = {literal.MagnetsIn, literal.MagnetsOut};
    ASSERT_TRUE(RefineMagnetsFromWav(sound.files.WavFileName, fromFile[0], fromFile[1]));
    // The conditioned samples as the analysis left them in the file.
    TReadWaveFile reader;
    ASSERT_TRUE(reader.Open(sound.files.WavFileName));
    std::vector<int16_t> samples(reader.FSize() / 2);
    ASSERT_TRUE(reader.Read(samples.data(), uint32_t(samples.size() * 2)));
    std::vector<uint8_t> inMemory[2] = {literal.MagnetsIn, literal.MagnetsOut};
    RefineMagnets(SoundView{samples.data(), samples.size() / 2, 2, 48000}, inMemory[0], inMemory[1]);
    EXPECT_EQ(fromFile[0], inMemory[0]);
    EXPECT_EQ(fromFile[1], inMemory[1]);
    EXPECT_NE(fromFile[0], literal.MagnetsIn);
}

}  // namespace
}  // namespace tle::test
