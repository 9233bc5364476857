// The espeak-ng adapter speaks real Mandarin and English into memory, from several threads at once.
#include "speech/espeak_speech_synthesizer.h"

#include <gtest/gtest.h>

#include <thread>

#include "audio/speech_features.h"

namespace tle {
namespace {

// Seconds of sound louder than a whisper.
double SpokenSeconds(const SynthesizedSpeech& s) {
    size_t loud = 0;
    for (int16_t v : s.samples)
        loud += std::abs(v) > 300;
    return s.rate > 0 ? double(loud) / s.rate : 0;
}

TEST(EspeakSpeechSynthesizer, SpeaksMandarinAndEnglish) {
    EspeakSpeechSynthesizer synth;
    ASSERT_TRUE(synth.Ready()) << "libespeak-ng and espeak-ng-data are installed";
    SynthesizedSpeech zh, en, longer;
    ASSERT_TRUE(synth.Speak("我们明天早上八点出发。", "cmn", zh));
    ASSERT_TRUE(synth.Speak("We leave at eight.", "en", en));
    ASSERT_TRUE(synth.Speak("We leave at eight tomorrow morning, and nobody may be late.", "en", longer));
    EXPECT_GE(zh.rate, 16000);
    EXPECT_GT(SpokenSeconds(zh), 0.8);
    EXPECT_GT(SpokenSeconds(en), 0.4);
    EXPECT_GT(SpokenSeconds(longer), 1.5 * SpokenSeconds(en));
    // The features see speech in it.
    const SpeechFeatures f = FeaturesOfSamples(en.samples.data(), en.samples.size(), en.rate);
    EXPECT_GT(*std::max_element(f.db.begin(), f.db.end()), 50.0f);
}

TEST(EspeakSpeechSynthesizer, RefusesAnUnknownVoiceAndEmptyText) {
    EspeakSpeechSynthesizer synth;
    SynthesizedSpeech out;
    EXPECT_FALSE(synth.Speak("hello", "no-such-language", out));
    EXPECT_TRUE(out.samples.empty());
    EXPECT_FALSE(synth.Speak("", "en", out));
    EXPECT_TRUE(synth.Speak("hello", "en", out)) << "and it still speaks afterwards";
}

TEST(EspeakSpeechSynthesizer, ThreadsTakeTurns) {
    EspeakSpeechSynthesizer a, b;
    SynthesizedSpeech alone;
    ASSERT_TRUE(a.Speak("The same words every time.", "en", alone));
    std::vector<SynthesizedSpeech> out(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < out.size(); ++i)
        threads.emplace_back([&, i] { (i % 2 ? a : b).Speak("The same words every time.", "en", out[i]); });
    for (std::thread& t : threads)
        t.join();
    // Each gets the whole of its words, none a mix of two (espeak-ng varies its sound a little from
    // call to call, so the lengths are compared, not the samples).
    for (const SynthesizedSpeech& s : out) {
        EXPECT_EQ(s.rate, alone.rate);
        EXPECT_NEAR(SpokenSeconds(s), SpokenSeconds(alone), 0.1 * SpokenSeconds(alone));
    }
}

}  // namespace
}  // namespace tle
