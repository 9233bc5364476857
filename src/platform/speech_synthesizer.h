#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tle {

// Speech made from text, to be matched against the film's own sound.
struct SynthesizedSpeech {
    std::vector<int16_t> samples;  // one channel
    int rate = 0;                  // samples a second
};

// A text-to-speech engine. LANGUAGE names a voice of the engine by its language code ("cmn" for
// Mandarin, "en" for English, or another code the user chose). It may be called from any thread,
// one call at a time or several: the adapter keeps its engine safe.
class SpeechSynthesizer {
public:
    virtual ~SpeechSynthesizer() = default;
    // Speaks TEXT (UTF-8) into OUT; false, with OUT empty, when the engine cannot speak it.
    virtual bool Speak(const std::string& text, const std::string& language, SynthesizedSpeech& out) = 0;
};

}  // namespace tle
