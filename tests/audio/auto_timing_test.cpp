// The auto-timing's core on small films made from the fake synthesizer's words: lines with pauses,
// two lines in one breath, a line with no speech left for it, timed lines around parked ones, the
// language of each line, stopping half way.
#include "audio/auto_timing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "support/fake_speech.h"

namespace tle {
namespace {

using test::FakeSynthesizer;
using test::FakeVoice;

constexpr int kRate = 48000;

// A film of one channel: quiet noise, with speech laid at the times asked for.
struct Film {
    std::vector<int16_t> samples;
    struct Spoken {
        double start, end;  // seconds
    };
    std::vector<Spoken> spoken;

    explicit Film(double seconds) {
        std::mt19937 rng(3);
        std::normal_distribution<float> noise(0, 30);
        samples.resize(size_t(seconds * kRate));
        for (int16_t& s : samples)
            s = int16_t(noise(rng));
    }
    // TEXT spoken from AT seconds, SLOWER times the synthesizer's length; returns where it ends.
    double Say(const std::string& text, double at, double slower = 1.15) {
        const std::vector<float> v = FakeVoice(text, kRate, 0.22 * slower, 6000);
        const size_t from = size_t(at * kRate);
        for (size_t i = 0; i < v.size() && from + i < samples.size(); ++i)
            samples[from + i] = int16_t(std::clamp(samples[from + i] + v[i], -32000.0f, 32000.0f));
        const double end = at + double(v.size()) / kRate;
        spoken.push_back({at, end});
        return end;
    }
    FilmSound Sound() const {
        return {[this](int64_t first, size_t count, int16_t* dest) -> size_t {
                    if (first < 0 || size_t(first) >= samples.size()) return 0;
                    count = std::min(count, samples.size() - size_t(first));
                    std::copy_n(samples.begin() + first, count, dest);
                    return count;
                },
                1, kRate, samples.size()};
    }
    Centis Points() const { return Centis(samples.size() / (kRate / 100)); }
};

TSub Parked(int k, const std::string& text) {
    TSub s;
    s.IndexBegin = s.IndexEnd = k;
    s.TimeIn = ParkingTime + 300 * k;
    s.TimeOut = s.TimeIn + 250;
    s.Dialogue = text;
    return s;
}

AutoTimingRequest RequestFor(const Film& film, std::vector<TSub> subs) {
    AutoTimingRequest r;
    r.subs = std::move(subs);
    r.mediaLength = film.Points();
    r.minDuration = 30;
    return r;
}

// Within TOLERANCE seconds of where the film says it.
void ExpectOn(const TSub& s, const Film::Spoken& truth, double tolerance, const std::string& what) {
    EXPECT_NEAR(s.TimeIn / 100.0, truth.start, tolerance) << what << " in-point";
    EXPECT_NEAR(s.TimeOut / 100.0, truth.end, tolerance) << what << " out-point";
}

TEST(AutoTiming, ThreeLinesWithClearPausesLandOnTheirSpeech) {
    Film film(16);
    double t = film.Say("one small garden behind the house", 1.0);
    t = film.Say("we never went back", t + 1.5);
    film.Say("快点走吧我们要迟到了", t + 0.6);
    FakeSynthesizer synth;
    const std::vector<TSub> subs = {Parked(0, "one small garden behind the house"),
                                    Parked(1, "we never went back"), Parked(2, "快点走吧我们要迟到了")};
    std::vector<int> shown;
    const AutoTimingResult r = AutoTime(RequestFor(film, subs), film.Sound(), synth, [&](int p) {
        shown.push_back(p);
        return true;
    });
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.timed, (std::vector<size_t>{0, 1, 2}));
    EXPECT_TRUE(r.unsure.empty());
    for (size_t k = 0; k < 3; ++k) {
        ExpectOn(r.subs[k], film.spoken[k], 0.06, "line " + std::to_string(k));
        EXPECT_EQ(r.subs[k].Dialogue, subs[k].Dialogue);
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 100);
}

TEST(AutoTiming, TwoLinesInOneBreathAreCutBetweenTheirWords) {
    Film film(12);
    const double first = film.Say("the river was wide and cold", 1.0);
    film.Say("so nobody swam across", first);  // no pause at all
    FakeSynthesizer synth;
    const AutoTimingResult r = AutoTime(
        RequestFor(film, {Parked(0, "the river was wide and cold"), Parked(1, "so nobody swam across")}),
        film.Sound(), synth);
    ASSERT_TRUE(r.finished);
    EXPECT_NEAR(r.subs[0].TimeIn / 100.0, film.spoken[0].start, 0.06);
    EXPECT_NEAR(r.subs[1].TimeOut / 100.0, film.spoken[1].end, 0.06);
    // The cut between them falls near the first line's last word, with the usual gap.
    EXPECT_NEAR(r.subs[0].TimeOut / 100.0, first, 0.15);
    EXPECT_GE(r.subs[1].TimeIn, r.subs[0].TimeOut + 5);
}

TEST(AutoTiming, ALineWithNoSpeechLeftIsTimedAndUnsure) {
    Film film(10);
    double t = film.Say("open the window please", 1.0);
    film.Say("it is far too warm in here", t + 1.2);
    FakeSynthesizer synth;
    const AutoTimingResult r = AutoTime(
        RequestFor(film, {Parked(0, "open the window please"), Parked(1, "it is far too warm in here"),
                          Parked(2, "and turn that music down right now")}),
        film.Sound(), synth);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.timed.size(), 3u) << "every line is timed";
    EXPECT_NE(std::find(r.unsure.begin(), r.unsure.end(), 2u), r.unsure.end()) << "the third has no speech";
    for (const TSub& s : r.subs) {
        EXPECT_LT(s.TimeOut, film.Points() + 1);
        EXPECT_GE(s.TimeOut - s.TimeIn, 30);
    }
    EXPECT_LT(r.subs[0].TimeOut, r.subs[1].TimeIn);
    EXPECT_LT(r.subs[1].TimeOut, r.subs[2].TimeIn);
}

// Words nobody's script has, between two lines with the same pause on either side: they could be
// the end of the first line as well as the start of the second, so neither placing is sure, while
// lines parted by clear pauses stay sure.
TEST(AutoTiming, LinesThatCouldAsWellLieElsewhereAreUnsure) {
    Film film(16);
    double t = film.Say("alpha bravo golf hotel", 1.0);
    t = film.Say("zulu yankee", t + 0.35);
    t = film.Say("charlie delta india juliet", t + 0.35);
    t = film.Say("we never went back", t + 1.5);
    FakeSynthesizer synth;
    const AutoTimingResult r =
        AutoTime(RequestFor(film, {Parked(0, "alpha bravo golf hotel"),
                                   Parked(1, "charlie delta india juliet"), Parked(2, "we never went back")}),
                 film.Sound(), synth);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.unsure, (std::vector<size_t>{0, 1}));
    ExpectOn(r.subs[2], film.spoken[3], 0.06, "the line after a clear pause");
}

// Speech nobody's script has between two lines, less than the 0.6 s that marks any line but half as
// long as each of them: it could belong to either, so both are doubtful; the last line is not.
TEST(AutoTiming, LinesNextToHalfAsMuchSpeechNobodyTookAreUnsure) {
    Film film(14);
    double t = film.Say("open the window please", 1.0);
    t = film.Say("zulu yankee", t + 1.2);
    t = film.Say("shut the door", t + 0.8);
    film.Say("we never went back", t + 1.5);
    FakeSynthesizer synth;
    const AutoTimingResult r =
        AutoTime(RequestFor(film, {Parked(0, "open the window please"), Parked(1, "shut the door"),
                                   Parked(2, "we never went back")}),
                 film.Sound(), synth);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.unsure, (std::vector<size_t>{0, 1}));
    ExpectOn(r.subs[0], film.spoken[0], 0.06, "the line before the extra words");
    ExpectOn(r.subs[1], film.spoken[2], 0.06, "the line after them");
}

// A knock of the bed just before a line makes its speech seem to begin early; the in-point goes
// on to the voice's onset among the magnets.
TEST(AutoTiming, AnInPointMovesOnPastASoundJustBeforeTheLine) {
    Film film(8);
    film.Say("one small garden behind the house", 1.0);
    std::mt19937 rng(5);
    std::normal_distribution<float> knock(0, 6000);
    for (size_t i = size_t(0.76 * kRate); i < size_t(0.82 * kRate); ++i)
        film.samples[i] = int16_t(std::clamp(knock(rng), -32000.0f, 32000.0f));
    AutoTimingRequest request = RequestFor(film, {Parked(0, "one small garden behind the house")});
    request.magnetsIn.assign(size_t(film.Points()), 0);
    for (int d = -5; d <= 0; ++d)
        request.magnetsIn[size_t(100 + d)] = uint8_t(8 + d);
    FakeSynthesizer synth;
    const AutoTimingResult r = AutoTime(request, film.Sound(), synth);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.subs[0].TimeIn, 100);
}

// A short burst of noise (a drum hit) before a line: with a gap between it and the voice it is no
// part of the line, and the in-point is at the voice; joined to the voice, as a "t" or "k" is, it is
// the line's first sound.
TEST(AutoTiming, AShortBurstBeforeALineIsNoPartOfItUnlessJoinedToTheVoice) {
    struct Case {
        const char* what;
        double burstAt;   // seconds
        double expected;  // in-point, seconds
    } const cases[] = {{"a hit 200 ms before the voice", 0.80, 1.0},
                       {"a burst joined to the voice", 0.96, 0.96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Film film(6);
        film.Say("one small garden behind the house", 1.0);
        std::mt19937 rng(5);
        std::normal_distribution<float> hit(0, 1000);
        const size_t from = size_t(c.burstAt * kRate);
        for (size_t i = from; i < from + size_t(0.04 * kRate); ++i)
            film.samples[i] = int16_t(std::clamp(film.samples[i] + hit(rng), -32000.0f, 32000.0f));
        FakeSynthesizer synth;
        const AutoTimingResult r =
            AutoTime(RequestFor(film, {Parked(0, "one small garden behind the house")}), film.Sound(), synth);
        ASSERT_TRUE(r.finished);
        EXPECT_NEAR(r.subs[0].TimeIn / 100.0, c.expected, 0.03);
    }
}

// A voice that fades out over 0.2 s (it ends where it has fallen 40 dB): over a quiet floor the
// out-point follows the fade; under a loud bed of noise, which hides the fade's second half, it goes
// on past where the voice sinks into the bed, by the part of the fade the bed hides.
TEST(AutoTiming, AnOutPointUnderALoudBedGoesOnByTheFadeTheBedHides) {
    for (const double bed : {30.0, 1200.0}) {
        SCOPED_TRACE("bed of " + std::to_string(int(bed)));
        Film film(6);
        std::mt19937 rng(7);
        std::normal_distribution<float> noise(0, float(bed));
        for (int16_t& s : film.samples)
            s = int16_t(noise(rng));
        const double end = film.Say("one small garden behind the house", 1.0);
        const std::vector<float> last = FakeVoice("house", kRate, 0.22 * 1.15, 6000);
        const size_t from = size_t(end * kRate), fade = size_t(0.2 * kRate);
        for (size_t i = 0; i < fade; ++i) {
            const double gain = std::pow(10.0, -2.0 * double(i) / double(fade));  // 40 dB down at its end
            const float v = last[last.size() / 2 + i % (last.size() / 2)];
            film.samples[from + i] =
                int16_t(std::clamp(film.samples[from + i] + float(gain * v), -32000.0f, 32000.0f));
        }
        FakeSynthesizer synth;
        const AutoTimingResult r =
            AutoTime(RequestFor(film, {Parked(0, "one small garden behind the house")}), film.Sound(), synth);
        ASSERT_TRUE(r.finished);
        EXPECT_NEAR(r.subs[0].TimeIn / 100.0, 1.0, 0.03);
        EXPECT_NEAR(r.subs[0].TimeOut / 100.0, end + 0.2, 0.1);
    }
}

// A voice in a reverberant room rings on after it stops: an echo dying away 20 dB a second from 6 dB
// under the voice. The out-point follows it until it lies about 35 dB under the line's loudest
// sound; a sound that stays as loud (a held note 30 dB under the voice) is not followed further
// than a voice's own fade.
TEST(AutoTiming, AnOutPointFollowsAnEchoDyingAwayButNotASteadySound) {
    struct Case {
        const char* what;
        double dbPerSecond;  // how fast the sound after the voice falls
        double after;        // where the out-point belongs, seconds after the voice
        double tolerance;
    };
    for (const Case& c : {Case{"echo", 20.0, 1.3, 0.15}, Case{"held note", 0.0, 0.0, 0.2}}) {
        SCOPED_TRACE(c.what);
        Film film(8);
        const double end = film.Say("one small garden behind the house", 1.0);
        const std::vector<float> last = FakeVoice("house", kRate, 0.22 * 1.15, 6000);
        const size_t from = size_t(end * kRate), length = size_t(1.5 * kRate);
        const double startDb = c.dbPerSecond > 0 ? -6.0 : -30.0;
        for (size_t i = 0; i < length; ++i) {
            const double gain = std::pow(10.0, (startDb - c.dbPerSecond * double(i) / kRate) / 20);
            const float v = last[last.size() / 4 + i % (last.size() / 2)];
            film.samples[from + i] =
                int16_t(std::clamp(film.samples[from + i] + float(gain * v), -32000.0f, 32000.0f));
        }
        FakeSynthesizer synth;
        const AutoTimingResult r =
            AutoTime(RequestFor(film, {Parked(0, "one small garden behind the house")}), film.Sound(), synth);
        ASSERT_TRUE(r.finished);
        EXPECT_NEAR(r.subs[0].TimeIn / 100.0, 1.0, 0.03);
        EXPECT_NEAR(r.subs[0].TimeOut / 100.0 - end, c.after, c.tolerance);
    }
}

// A quiet last word after half a second of faint sound (a breath, the room): the faint sound is far
// above the film's quiet, so it parts no words, and the quiet word stays in its line.
TEST(AutoTiming, FaintSoundBeforeAQuietWordIsNoPauseBetweenLines) {
    Film film(10);
    for (int16_t& s : film.samples)
        s = int16_t(s / 30);
    double t = film.Say("open the window please", 1.0);
    std::mt19937 rng(9);
    std::normal_distribution<float> faint(0, 150);
    for (size_t i = size_t(t * kRate); i < size_t((t + 0.5) * kRate); ++i)
        film.samples[i] = int16_t(faint(rng));
    const std::vector<float> quiet = FakeVoice("oops", kRate, 0.22 * 1.15, 1500);
    const size_t from = size_t((t + 0.5) * kRate);
    for (size_t i = 0; i < quiet.size(); ++i)
        film.samples[from + i] = int16_t(film.samples[from + i] + quiet[i]);
    const double end = t + 0.5 + double(quiet.size()) / kRate;
    film.Say("shut the door", end + 1.2);
    FakeSynthesizer synth;
    const AutoTimingResult r =
        AutoTime(RequestFor(film, {Parked(0, "open the window please oops"), Parked(1, "shut the door")}),
                 film.Sound(), synth);
    ASSERT_TRUE(r.finished);
    ExpectOn(r.subs[0], {1.0, end}, 0.06, "the line with the quiet word");
    ExpectOn(r.subs[1], film.spoken[1], 0.06, "the line after it");
}

TEST(AutoTiming, TimedLinesStayAndParkedOnesGoBetweenThem) {
    Film film(20);
    film.Say("this was timed by hand", 1.0);
    const double handEnd = film.Say("and so was this one", 4.0);
    double t = film.Say("the first parked line", handEnd + 2.0);
    film.Say("the second parked line", t + 1.0);
    TSub a, b;
    a.TimeIn = 100, a.TimeOut = 250, a.Dialogue = "this was timed by hand";
    b.TimeIn = 400, b.TimeOut = Centis(handEnd * 100) + 20, b.Dialogue = "and so was this one";
    b.IndexBegin = b.IndexEnd = 1;
    FakeSynthesizer synth;
    const AutoTimingResult r = AutoTime(
        RequestFor(film, {a, b, Parked(2, "the first parked line"), Parked(3, "the second parked line")}),
        film.Sound(), synth);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.timed, (std::vector<size_t>{2, 3}));
    EXPECT_EQ(r.subs[0].TimeIn, 100);
    EXPECT_EQ(r.subs[0].TimeOut, 250);
    EXPECT_EQ(r.subs[1].TimeIn, 400);
    EXPECT_EQ(r.subs[1].TimeOut, b.TimeOut);
    EXPECT_GE(r.subs[2].TimeIn, b.TimeOut + 5);
    ExpectOn(r.subs[2], film.spoken[2], 0.06, "first parked");
    ExpectOn(r.subs[3], film.spoken[3], 0.06, "second parked");
    EXPECT_EQ(synth.languages.size(), 2u) << "only the parked lines are spoken";
}

TEST(AutoTiming, EachLineIsSpokenInItsOwnLanguage) {
    EXPECT_EQ(SpeechLanguageOf("你好", "en"), "cmn");
    EXPECT_EQ(SpeechLanguageOf("OK，好的", "de"), "cmn") << "one ideograph is enough";
    EXPECT_EQ(SpeechLanguageOf("Hello there", ""), "en");
    EXPECT_EQ(SpeechLanguageOf("Bonjour", "fr"), "fr");
    EXPECT_EQ(SpeechLanguageOf("\xE3\x90\x80", "en"), "en") << "U+3400 is not counted, as everywhere";
    EXPECT_EQ(SpokenText("{\\i1}Hello{\\i0}\\Nworld\\hagain "), "Hello world again");
    EXPECT_EQ(SpokenText("{\\pos(1,2)}  "), "");

    Film film(8);
    film.Say("good morning", 1.0);
    film.Say("早上好", 3.5);
    FakeSynthesizer synth;
    AutoTimingRequest request = RequestFor(film, {Parked(0, "good morning"), Parked(1, "早上好")});
    request.language = "de";
    AutoTime(request, film.Sound(), synth);
    EXPECT_EQ(synth.languages, (std::vector<std::string>{"de", "cmn"}));
}

TEST(AutoTiming, StoppingHalfWayGivesNothingToApply) {
    Film film(8);
    film.Say("one two three", 1.0);
    FakeSynthesizer synth;
    int calls = 0;
    const AutoTimingResult r =
        AutoTime(RequestFor(film, {Parked(0, "one two three"), Parked(1, "four five")}), film.Sound(), synth,
                 [&](int) { return ++calls < 2; });
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(calls, 2);
}

TEST(AutoTiming, LinesTheSynthesizerCannotSpeakAreStillTimedButUnsure) {
    Film film(8);
    film.Say("one two three", 1.0);
    film.Say("four five", 4.0);
    FakeSynthesizer synth;
    synth.failAll = true;
    const AutoTimingResult r =
        AutoTime(RequestFor(film, {Parked(0, "one two three"), Parked(1, "♪")}), film.Sound(), synth);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.timed.size(), 2u);
    EXPECT_EQ(r.unsure, (std::vector<size_t>{0, 1}));
    for (const TSub& s : r.subs)
        EXPECT_LT(s.TimeIn, ParkingTime);
}

}  // namespace
}  // namespace tle
