// A voice under a music or noise bed: the bed's loud moments stand as far above the quiet as speech
// does, so loudness alone makes them islands of speech that become a line's first or last word or
// shift a chain of lines. Held notes and steady noise are told apart from a voice by their pitch
// and how little their spectrum changes, measured on whole stretches of speech so that a voice's
// own long vowel (whose spectrum still moves) keeps its certainty.
#include "audio/voice_likeness.h"

#include <algorithm>
#include <cmath>

namespace tle {
namespace {

constexpr int kFluxReach = 2;          // frames either side the spectral change is averaged over
constexpr int kReach = 13;             // frames either side: about half a second in all
constexpr float kVoiced = 0.5f;        // pitch strength of a voiced frame
constexpr float kSamePitch = 0.02f;    // relative difference of periods that counts as one pitch
constexpr float kPitchStepMs = 0.13f;  // and the period's own step at 8 kHz
// A held note: its spectrum changes less than this (dB a frame, voices 4-8) ...
constexpr double kBedFlux = 3.3;
// ... and more than this share of the half second around each frame holds its pitch (voices 0.15-0.35,
// a synthetic voice up to 0.6).
constexpr double kBedSteady = 0.6;
// A steady noise: unvoiced, with an even pitch strength, for at least a fifth of a second.
constexpr double kNoiseVoicing = 0.35;
constexpr double kNoiseSwing = 0.14;
constexpr size_t kNoiseFrames = 10;
constexpr float kBedShare = 0.3f;  // what is left of the certainty of a stretch that sounds like the bed

}  // namespace

VoiceCues VoiceCuesOf(const SpeechFeatures& f) {
    const size_t n = f.Frames();
    VoiceCues out;
    out.flux.assign(n, 0.0f);
    out.voicing.assign(n, 0.0f);
    out.swing.assign(n, 0.0f);
    out.steady.assign(n, 0.0f);
    if (f.bands.size() < n * kFeatureBands || f.voicing.size() < n || f.pitch.size() < n) return out;
    std::vector<float> change(n, 0.0f);
    for (size_t k = 1; k < n; ++k) {
        double d = 0;
        for (int m = 0; m < kFeatureBands; ++m)
            d += std::fabs(f.Bands(k)[m] - f.Bands(k - 1)[m]);
        change[k] = float(d / kFeatureBands);
    }
    const int64_t last = int64_t(n) - 1;
    for (size_t k = 0; k < n; ++k) {
        const int64_t at = int64_t(k);
        double flux = 0, voicing = 0;
        int count = 0;
        for (int64_t t = std::max<int64_t>(at - kFluxReach, 1); t <= std::min(last, at + kFluxReach);
             ++t, ++count) {
            flux += change[size_t(t)];
            voicing += f.voicing[size_t(t)];
        }
        out.flux[k] = count ? float(flux / count) : 0.0f;
        out.voicing[k] = count ? float(voicing / count) : 0.0f;
        double sum = 0, squares = 0;
        int frames = 0, same = 0;
        const bool voiced = f.voicing[k] >= kVoiced;
        for (int64_t t = std::max<int64_t>(at - kReach, 0); t <= std::min(last, at + kReach); ++t, ++frames) {
            const double v = f.voicing[size_t(t)];
            sum += v;
            squares += v * v;
            if (voiced && v >= kVoiced)
                same += std::fabs(f.pitch[size_t(t)] - f.pitch[k]) <= kSamePitch * f.pitch[k] + kPitchStepMs;
        }
        const double mean = sum / frames;
        out.swing[k] = float(std::sqrt(std::max(0.0, squares / frames - mean * mean)));
        out.steady[k] = float(same) / float(frames);
    }
    return out;
}

void LowerBedCertainty(std::vector<float>& speech, const SpeechFeatures& f) {
    const VoiceCues cues = VoiceCuesOf(f);
    const size_t n = std::min(speech.size(), cues.flux.size());
    for (size_t t = 0; t < n;) {
        if (speech[t] < kSpeechFrame) {
            ++t;
            continue;
        }
        size_t e = t;
        double steady = 0, voicing = 0, swing = 0;
        for (; e < n && speech[e] >= kSpeechFrame; ++e) {
            steady += cues.steady[e];
            voicing += cues.voicing[e];
            swing += cues.swing[e];
        }
        const double frames = double(e - t);
        // The step into the stretch and out of it is not the stretch's own change.
        const size_t edge = e - t > 4 * size_t(kFluxReach + 1) ? size_t(kFluxReach + 1) : 0;
        double flux = 0;
        for (size_t k = t + edge; k < e - edge; ++k)
            flux += cues.flux[k];
        flux /= double(e - t - 2 * edge);
        const bool note = flux < kBedFlux && steady / frames > kBedSteady;
        const bool noise = e - t >= kNoiseFrames && flux < kBedFlux && voicing / frames < kNoiseVoicing &&
                           swing / frames < kNoiseSwing;
        if (note || noise)
            for (size_t k = t; k < e; ++k)
                speech[k] *= kBedShare;
        t = e;
    }
}

}  // namespace tle
