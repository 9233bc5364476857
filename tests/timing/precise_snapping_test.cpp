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

}  // namespace
}  // namespace tle::test
