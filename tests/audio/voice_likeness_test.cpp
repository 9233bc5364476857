// The bed told from a voice: a held chord, a steady noise and a voice's own held vowel, each as loud
// as speech, and a chord just before a line that must not become the line's first word.
#include "audio/voice_likeness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "audio/auto_timing.h"
#include "support/fake_speech.h"

namespace tle {
namespace {

constexpr int kRate = 16000;

std::vector<float> Chord(double seconds) {
    std::vector<float> out(size_t(seconds * kRate));
    const double notes[] = {220.0, 330.0, 440.0};  // an open fifth and its octave
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (const double f : notes)
            for (int h = 1; h <= 6; ++h)
                v += std::sin(2 * M_PI * f * h * t) / h;
        out[i] = float(3000 * std::min(1.0, t / 0.01) * v);
    }
    return out;
}

std::vector<float> Noise(double seconds) {
    std::mt19937 rng(9);
    std::normal_distribution<float> white(0, 4000);
    std::vector<float> out(size_t(seconds * kRate));
    for (float& v : out)
        v = white(rng);
    return out;
}

// One vowel held by a voice: its pitch glides from 140 to 170 Hz.
std::vector<float> HeldVowel(double seconds) {
    std::vector<float> out(size_t(seconds * kRate));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / double(out.size());
        phase += 2 * M_PI * (140 + 30 * t) / kRate;
        double v = 0;
        for (int k = 1; k <= 12; ++k)
            v += (k == 3 ? 1.0 : k == 7 ? 0.7 : 0.12 / k) * std::sin(k * phase);
        out[i] = float(6000 * v);
    }
    return out;
}

std::vector<float> Words(double) {
    return test::FakeVoice("one small garden behind the house", kRate, 0.25, 6000);
}

// SOUND between quiet noise, every frame of it as sure to be speech as can be; how sure each of its
// frames is after the bed was taken out.
std::vector<float> CertaintyLeft(const std::vector<float>& sound, size_t& first, size_t& last) {
    std::mt19937 rng(3);
    std::normal_distribution<float> quiet(0, 30);
    std::vector<int16_t> film(size_t(3 * kRate) + sound.size());
    for (int16_t& s : film)
        s = int16_t(quiet(rng));
    const size_t at = size_t(1.5 * kRate);
    for (size_t i = 0; i < sound.size(); ++i)
        film[at + i] = int16_t(std::clamp(film[at + i] + sound[i], -32000.0f, 32000.0f));
    const SpeechFeatures f = FeaturesOfSamples(film.data(), film.size(), kRate);
    const size_t frameSamples = size_t(kRate) * kFeatureHopMs / 1000;
    first = at / frameSamples + 1;
    last = (at + sound.size()) / frameSamples - 1;
    std::vector<float> speech(f.Frames(), 0.0f);
    for (size_t k = first; k <= last; ++k)
        speech[k] = 1.0f;
    LowerBedCertainty(speech, f);
    return speech;
}

TEST(VoiceLikeness, HeldNotesAndSteadyNoiseAreTheBedAndAVoiceIsNot) {
    struct Case {
        const char* name;
        std::function<std::vector<float>(double)> make;
        double seconds;
        bool bed;
    };
    const Case cases[] = {{"a held chord", Chord, 1.2, true},
                          {"a steady noise", Noise, 0.6, true},
                          {"words", Words, 0, false},
                          {"a voice's held vowel", HeldVowel, 0.8, false}};
    for (const Case& c : cases) {
        size_t first = 0, last = 0;
        const std::vector<float> speech = CertaintyLeft(c.make(c.seconds), first, last);
        for (size_t k = first; k <= last; ++k)
            ASSERT_EQ(speech[k] < 0.5f, c.bed) << c.name << ", frame " << k - first;
    }
}

TEST(VoiceLikeness, AChordJustBeforeALineIsNotItsFirstWord) {
    const int rate = 48000;
    std::mt19937 rng(3);
    std::normal_distribution<float> quiet(0, 30);
    std::vector<int16_t> film(size_t(8 * rate));
    for (int16_t& s : film)
        s = int16_t(quiet(rng));
    const auto lay = [&](const std::vector<float>& v, double at) {
        for (size_t i = 0; i < v.size(); ++i)
            film[size_t(at * rate) + i] =
                int16_t(std::clamp(film[size_t(at * rate) + i] + v[i], -32000.0f, 32000.0f));
    };
    // The chord, made at the film's rate, ends 0.25 s before the line begins.
    const std::vector<float> made = Chord(1.0);
    std::vector<float> chord;
    for (size_t i = 0; i < size_t(1.0 * rate); ++i)
        chord.push_back(made[i * kRate / rate]);
    lay(chord, 0.85);
    const std::string text = "one small garden behind the house";
    lay(test::FakeVoice(text, rate, 0.22 * 1.15, 6000), 2.1);
    TSub s;
    s.TimeIn = ParkingTime;
    s.TimeOut = s.TimeIn + 250;
    s.Dialogue = text;
    AutoTimingRequest request;
    request.subs = {s};
    request.mediaLength = Centis(film.size() / (rate / 100));
    request.minDuration = 30;
    const FilmSound sound{[&](int64_t from, size_t count, int16_t* dest) -> size_t {
                              if (from < 0 || size_t(from) >= film.size()) return 0;
                              count = std::min(count, film.size() - size_t(from));
                              std::copy_n(film.begin() + from, count, dest);
                              return count;
                          },
                          1, rate, film.size()};
    test::FakeSynthesizer synth;
    const AutoTimingResult r = AutoTime(request, sound, synth);
    ASSERT_TRUE(r.finished);
    EXPECT_NEAR(r.subs[0].TimeIn / 100.0, 2.1, 0.06);
}

}  // namespace
}  // namespace tle
