// Text spoken by espeak-ng into memory: the synchronous mode hands every block of samples to the
// callback before espeak_Synth returns.
#include "speech/espeak_speech_synthesizer.h"

#include <espeak-ng/speak_lib.h>

#include <mutex>

namespace tle {
namespace {

// espeak-ng holds its engine in the library's own globals, so the process has one engine and one
// lock around it, however many synthesizers are made.
std::mutex& EngineLock() {
    static std::mutex lock;
    return lock;
}

// The sample rate of the engine, started on first use; 0 when it cannot start.
int EngineRate() {
    static const int rate = [] {
        const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        return r > 0 ? r : 0;
    }();
    return rate;
}

int Collect(short* wav, int count, espeak_EVENT* events) {
    if (wav == nullptr || count <= 0 || events == nullptr) return 0;
    auto* out = static_cast<std::vector<int16_t>*>(events->user_data);
    if (out != nullptr) out->insert(out->end(), wav, wav + count);
    return 0;
}

}  // namespace

EspeakSpeechSynthesizer::EspeakSpeechSynthesizer() {
    std::lock_guard<std::mutex> hold(EngineLock());
    m_ready = EngineRate() > 0;
}

bool EspeakSpeechSynthesizer::Speak(const std::string& text, const std::string& language,
                                    SynthesizedSpeech& out) {
    out = {};
    if (!m_ready || text.empty()) return false;
    std::lock_guard<std::mutex> hold(EngineLock());
    if (espeak_SetVoiceByName(language.c_str()) != EE_OK) return false;
    espeak_SetSynthCallback(Collect);
    std::vector<int16_t> samples;
    const espeak_ERROR e =
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &samples);
    if (e != EE_OK || samples.empty()) return false;
    out.samples = std::move(samples);
    out.rate = EngineRate();
    return true;
}

}  // namespace tle
