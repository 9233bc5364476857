// Every kind of snap uses the magnets in force: moved onto the speech boundaries with precise
// snapping on, as the analysis wrote them with it off. A tone from 5.60 s to 6.50 s, analysed for
// real; the out-magnets read with the default delay of 0.3 s.
#include <gtest/gtest.h>

#include "audio/speech_signals.h"
#include "timing_rig.h"

namespace tle::test {
namespace {

constexpr Centis kStart = 560, kEnd = 650, kDelayed = kEnd + 30;

const Analysis& Magnets(bool precise) {
    static const std::pair<Analysis, Analysis> both = [] {
        SignalSpec spec;
        spec.bursts = {{3.0, 4.2}, {5.6, 6.5}, {8.0, 9.3}};
        const AnalysedSignal sound(spec);
        std::pair<Analysis, Analysis> read;
        EXPECT_TRUE(LoadAnalysis(sound.files.WsFileName, sound.files.AiFileName, 3, read.first));
        EXPECT_TRUE(LoadAnalysis(sound.files.WsFileName, sound.files.AiFileName, 3, read.second,
                                 sound.files.WavFileName));
        return read;
    }();
    return precise ? both.second : both.first;
}

struct SnapRig : TimingRig {
    explicit SnapRig(bool precise) : TimingRig(1400) {
        magnets = {Magnets(precise).MagnetsIn, Magnets(precise).MagnetsOut, Magnets(precise).Precise};
        settings.UseMagnet = true;
    }
    void One(Centis in, Centis out) {
        SetSubs({{in, out}});
        timeline.CursorSub = doc.SubCurr = 0;
    }
};

TEST(PreciseSnapping, EveryKindOfSnapUsesTheMagnetsInForce) {
    const struct {
        const char* name;
        void (*act)(SnapRig&);
        Centis (*result)(const SnapRig&);
        Centis precise;  // where it lands with precise snapping; elsewhere with the magnets as written
    } cases[] = {
        {"a cut of the in-point",
         [](SnapRig& r) {
             r.One(600, 640);
             r.engine.CutInAt(568);
         },
         [](const SnapRig& r) { return r.doc.Subs[0].TimeIn; }, kStart},
        {"a cut of the out-point",
         [](SnapRig& r) {
             r.One(600, 640);
             r.engine.CutOutAt(675);
         },
         [](const SnapRig& r) { return r.doc.Subs[0].TimeOut; }, kDelayed},
        {"a step of the whole subtitle earlier",
         [](SnapRig& r) {
             r.One(580, 640);
             r.engine.Move(1, -20);
         },
         [](const SnapRig& r) { return r.doc.Subs[0].TimeIn; }, kStart},
        {"a step of the out-point later",
         [](SnapRig& r) {
             r.One(560, 660);
             r.engine.Move(0, 12);
         },
         [](const SnapRig& r) { return r.doc.Subs[0].TimeOut; }, kDelayed},
        {"a place move",
         [](SnapRig& r) {
             r.SetSubs({{100, 200}, {1000, 1100}});
             r.place.MouseOverWave = true;
             r.engine.MoveToHere(570);
         },
         [](const SnapRig& r) { return r.doc.Subs[1].TimeIn; }, kStart},
        // The alignment lands on the onset itself.
        {"the alignment of all in-points",
         [](SnapRig& r) {
             r.One(575, 640);
             r.engine.AlignToMagnets(r.magnets.In);
         },
         [](const SnapRig& r) { return r.doc.Subs[0].TimeIn; }, kStart},
    };
    for (const auto& c : cases) {
        SnapRig precise(true), literal(false);
        c.act(precise);
        c.act(literal);
        // A tone that stops dead is heard until the point after its end.
        EXPECT_NEAR(c.result(precise), c.precise, 1) << c.name;
        EXPECT_GE(std::abs(c.result(literal) - c.precise), 5) << c.name;
    }
}

// Snaps of cuts at the play cursor on a sound analysed for real, read precisely and without the
// out-point delay; no subtitle in the way.
struct PreciseCuts {
    explicit PreciseCuts(const SignalSpec& spec) : sound(spec) {
        const Analysis a = sound.Read(true);
        EXPECT_TRUE(a.Precise);
        magnets = {a.MagnetsIn, a.MagnetsOut, a.Precise};
    }
    int64_t In(int64_t click) { return search.AiSeachBeginAt(click, 20); }
    int64_t Out(int64_t click) { return search.AiSeachEndAt(click, 20); }

    AnalysedSignal sound;
    tle::Magnets magnets;
    Timeline timeline;
    Document doc;
    TimingSettings settings;
    int64_t count = 0;
    MagnetSearch search{magnets, timeline, doc, settings, count};
};

TEST(PreciseSnapping, AClickStaysOnItsPhraseAndCrossesNoPause) {
    SignalSpec spec;  // a phrase of three words with pauses of 150 ms between them
    spec.seconds = 8;
    spec.bursts = {{3.0, 3.5}, {3.65, 4.2}, {4.35, 4.9}};
    PreciseCuts cuts(spec);
    const struct {
        const char* name;
        bool in;
        int64_t click, want;
    } cases[] = {
        {"a click on the phrase's start stays", true, 300, 300},
        {"a click on the phrase's end stays", false, 490, 490},
        {"a click a little early on the start", true, 292, 300},
        {"an in-point in the first pause goes to the next word", true, 361, 365},
        {"an out-point in the first pause goes back to the word before", false, 354, 350},
        {"an out-point late in the second pause goes to its nearer edge", false, 428, 420},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(double(c.in ? cuts.In(c.click) : cuts.Out(c.click)), double(c.want), 1.0) << c.name;
}

TEST(PreciseSnapping, BoundariesAreWhereTheVoiceIsHeard) {
    SignalSpec fading;  // a voice fading out over 30 ms under a chord that plays on
    fading.voice = Voice::Syllables, fading.bed = Bed::Chord, fading.bedDb = 14, fading.fadeOut = 0.03;
    SignalSpec breath;  // 80 ms of soft noise before each loud vowel
    breath.breath = 0.08;
    {
        PreciseCuts cuts(fading);
        for (const Span& b : fading.bursts) {
            const int64_t end = std::llround(b.end * 100);
            for (int64_t click : {end - 10, end, end + 10})
                EXPECT_NEAR(double(cuts.Out(click)), double(end), 4.0) << "the voice's end " << end;
        }
    }
    {
        PreciseCuts cuts(breath);
        for (const Span& b : breath.bursts) {
            const int64_t onset = std::llround((b.start - breath.breath) * 100);
            for (int64_t click : {onset - 10, onset, onset + 8})
                EXPECT_NEAR(double(cuts.In(click)), double(onset), 2.0) << "the breath's start " << onset;
        }
    }
}

TEST(PreciseSnapping, AClickOnTheVoiceStaysWhenTheMusicRoseBeforeIt) {
    SignalSpec spec;  // the bed rises 12 dB 150 ms before every burst
    spec.bed = Bed::Chord, spec.bedDb = 30, spec.swell = 0.15, spec.phrasedBed = true;
    PreciseCuts cuts(spec);
    for (const Span& b : spec.bursts) {
        const int64_t onset = std::llround(b.start * 100);
        for (int64_t click : {onset - 2, onset, onset + 2})
            EXPECT_NEAR(double(cuts.In(click)), double(onset), 4.0) << "the voice's onset " << onset;
    }
}

}  // namespace
}  // namespace tle::test
