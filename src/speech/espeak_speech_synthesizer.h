#pragma once

#include <string>

#include "platform/speech_synthesizer.h"

namespace tle {

// SpeechSynthesizer through the espeak-ng library, which keeps one engine per process: every call
// of every instance takes its turn on it.
class EspeakSpeechSynthesizer final : public SpeechSynthesizer {
public:
    EspeakSpeechSynthesizer();
    // False when the library or its voice data cannot be found; every Speak then fails.
    bool Ready() const { return m_ready; }
    bool Speak(const std::string& text, const std::string& language, SynthesizedSpeech& out) override;

private:
    bool m_ready = false;
};

}  // namespace tle
