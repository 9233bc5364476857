// A speech synthesizer for tests: every word (every ideograph of Chinese text) becomes a voiced
// sound of its own pitch and colour, so that a film made from the same words can be matched.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/speech_synthesizer.h"

namespace tle::test {

// The words of TEXT: runs of letters, and each character of three or more UTF-8 bytes.
inline std::vector<std::string> FakeWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0xE0) {
            if (!word.empty()) words.push_back(word);
            word.clear();
            const size_t n = c >= 0xF0 ? 4 : 3;
            words.push_back(text.substr(i, n));
            i += n;
        } else if (std::isalnum(c)) {
            word += char(c);
            ++i;
        } else {
            if (!word.empty()) words.push_back(word);
            word.clear();
            ++i;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// TEXT spoken at RATE: each word SECONDS long with its pitch and its two strongest harmonics
// chosen by the word, gliding in pitch; AMPLITUDE at its loudest.
inline std::vector<float> FakeVoice(const std::string& text, int rate, double seconds = 0.22,
                                    double amplitude = 8000) {
    std::vector<float> out;
    for (const std::string& w : FakeWords(text)) {
        const size_t h = std::hash<std::string>{}(w);
        const double f0 = 110 + double(h % 9) * 18;
        const int strong = 2 + int((h / 9) % 7), second = 3 + int((h / 63) % 11);
        const size_t n = size_t(seconds * rate);
        double phase = 0;
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / double(n);
            const double f = f0 * (1.0 + 0.15 * (t - 0.5) * ((h & 1) ? 1 : -1));
            phase += 2 * M_PI * f / rate;
            const double envelope = std::min(1.0, std::min(t, 1 - t) * 12);
            double v = 0;
            for (int k = 1; k <= 12; ++k) {
                const double weight = k == strong ? 1.0 : k == second ? 0.7 : 0.12 / k;
                v += weight * std::sin(k * phase);
            }
            out.push_back(float(amplitude * envelope * v / 2));
        }
    }
    return out;
}

class FakeSynthesizer final : public SpeechSynthesizer {
public:
    bool Speak(const std::string& text, const std::string& language, SynthesizedSpeech& out) override {
        languages.push_back(language);
        if (onSpeak) onSpeak();
        out = {};
        if (failAll) return false;
        for (float v : FakeVoice(text, 22050))
            out.samples.push_back(int16_t(std::lround(v)));
        out.rate = 22050;
        return !out.samples.empty();
    }
    std::vector<std::string> languages;
    std::function<void()> onSpeak;  // what the user does meanwhile
    bool failAll = false;
};

}  // namespace tle::test
