#pragma once

// Small sounds with known boundaries: bursts of a voice-like tone or of syllable-like noise, laid
// over silence, a steady chord or noise, and run through the real analysis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "audio/analysis.h"
#include "audio/creat_ws.h"
#include "fake_view.h"
#include "support/fake_dialogs.h"
#include "support/test_paths.h"
#include "wav_builder.h"

namespace tle::test {

enum class Voice { Tone, Syllables };
enum class Bed { None, Chord, Noise };

// Where a burst of sound starts and ends, in seconds.
struct Span {
    double start, end;
};

struct SignalSpec {
    int rate = 48000;
    int channels = 2;
    double seconds = 14;
    Voice voice = Voice::Tone;
    std::vector<Span> bursts = {{3.0, 4.2}, {5.6, 6.5}, {8.0, 9.3}, {10.9, 12.1}};
    Bed bed = Bed::None;
    double bedDb = 14;        // the bed this far below the voice's level
    double fadeIn = 0;        // seconds of a linear fade at the start of every burst
    double fadeOut = 0;       // and at its end
    double breath = 0;        // seconds of soft noise (a fricative, a breath) before every burst, 16 dB down
    double clickAt = -1;      // a 3 ms click this many seconds before every burst
    double swell = 0;         // the bed rises 12 dB this many seconds before every burst, to its end
    bool phrasedBed = false;  // the bed's notes change level (0, -2.5, -5 dB) every 125 ms, as music does
    double bedAfter = 0;      // the bed only for this many seconds after every burst, silence elsewhere
};

// A voice at 140 Hz with its first harmonics; Syllables chops it at 4 Hz and adds breath noise, so
// that the level moves as speech does without ever falling silent inside a burst.
inline double VoiceAt(const SignalSpec& s, double t, double local, std::mt19937& rng) {
    double v = 0;
    for (int h = 1; h <= 6; ++h)
        v += std::sin(2 * M_PI * 140 * h * t) / h;
    if (s.voice == Voice::Tone) return v;
    std::normal_distribution<double> white(0, 1);
    const double syllable = 0.35 + 0.65 * std::pow(std::sin(M_PI * 4 * local), 2);
    return syllable * (v + 0.3 * white(rng));
}

inline double BedAt(const SignalSpec& s, double t, std::mt19937& rng) {
    if (s.bed == Bed::Chord) {
        const double notes[] = {196.0, 246.9, 293.7, 98.0};
        double v = 0;
        for (double f : notes)
            for (int h = 1; h <= 5; ++h)
                v += std::sin(2 * M_PI * f * h * t + h) / h;
        return v / 2.4;
    }
    if (s.bed == Bed::Noise) return std::normal_distribution<double>(0, 1)(rng);
    return 0;
}

// The samples of SPEC, every channel the same, the voice peaking near 12000.
inline std::vector<int16_t> Signal(const SignalSpec& s) {
    std::mt19937 rng(7);
    const size_t frames = size_t(s.seconds * s.rate);
    const double bedGain = 4000 * std::pow(10.0, -s.bedDb / 20);
    std::vector<int16_t> out(frames * size_t(s.channels));
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / s.rate;
        double gain = bedGain;
        for (const Span& b : s.bursts)
            if (t >= b.start - s.swell && t < b.end) gain = s.swell > 0 ? bedGain * 4 : bedGain;
        if (s.phrasedBed) gain *= std::pow(10.0, -2.5 * double(int64_t(t / 0.125) % 3) / 20);
        if (s.bedAfter > 0 && std::none_of(s.bursts.begin(), s.bursts.end(), [&](const Span& b) {
                return t >= b.end && t < b.end + s.bedAfter;
            }))
            gain = 0;
        double v = gain * BedAt(s, t, rng);
        for (const Span& b : s.bursts) {
            if (t >= b.start && t < b.end) {
                const double local = t - b.start;
                double fade = s.fadeIn > 0 ? std::min(1.0, local / s.fadeIn) : 1.0;
                if (s.fadeOut > 0) fade = std::min(fade, (b.end - t) / s.fadeOut);
                v += 5500 * fade * VoiceAt(s, t, local, rng);
            }
            if (t >= b.start - s.breath && t < b.start)
                v += 5500 * 0.16 * std::normal_distribution<double>(0, 1)(rng);
            if (s.clickAt > 0 && t >= b.start - s.clickAt && t < b.start - s.clickAt + 0.003) v += 20000;
        }
        const auto sample = int16_t(std::clamp(std::lround(v), -32767L, 32767L));
        for (int c = 0; c < s.channels; ++c)
            out[i * size_t(s.channels) + size_t(c)] = sample;
    }
    return out;
}

// SPEC written as a WAV beside a film and analysed as opening the film would.
struct AnalysedSignal {
    explicit AnalysedSignal(const SignalSpec& spec, bool listChunk = false) {
        WavOptions options;
        options.rate = spec.rate;
        options.channels = spec.channels;
        options.listChunk = listChunk;
        WriteBytes(files.WavFileName, MakeWav(options, Signal(spec)));
        FakeView view;
        FakeDialogs dialogs;
        WaveShape shape;
        EXPECT_TRUE(CreatWs(files, AnalysisSettings{}, dialogs, view, shape));
    }
    // The magnets with no out-point delay: precise when PRECISE.
    Analysis Read(bool precise) const {
        Analysis a;
        EXPECT_TRUE(LoadAnalysis(files.WsFileName, files.AiFileName, 0, a, precise ? files.WavFileName : ""));
        return a;
    }

    TempDir dir;
    AnalysisFiles files{dir.File("film.wav"), dir.File("film.ws"), dir.File("film.ai")};
};

}  // namespace tle::test
