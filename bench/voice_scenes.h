// Recorded human voices joined into short spoken phrases with known boundaries, over real music or
// noise, delivered as a film's AAC sound: the material the snapping benchmark measures on.
//
// The words come from game voice packs (many speakers, several languages); each phrase is two to
// four words of one speaker with 80 to 250 ms pauses inside, phrases 0.3 to 2.5 s apart. A word's
// sound is where its 5 ms loudness stands within 35 dB of its loudest 5 ms; a phrase starts where
// its first word's sound starts and ends where its last word's ends. The voices and the music are
// split in two: a development set and a held-out set whose speakers and music the first never
// hears.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "speech_scenes.h"

namespace tle::bench {

inline const char* const kVoicePacks = "/usr/share/games/hedgewars/Data/Sounds/voices";

// The words of the packs that are spoken words (not cries, coughs, laughs or grunts).
inline const std::vector<std::string>& SpokenWords() {
    static const std::vector<std::string> words = {
        "Amazing",    "Boring",    "Brilliant",     "Bugger",      "Byebye",          "Comeonthen",
        "Coward",     "Cutitout",  "Drat",          "Enemydown",   "Excellent",       "Fire",
        "Firstblood", "Flawless",  "Flyaway",       "Gonnagetyou", "Grenade",         "Hello",
        "Hurry",      "Illgetyou", "Incoming",      "Justyouwait", "Kamikaze",        "Leavemealone",
        "Melon",      "Missed",    "Nutter",        "Oops",        "Reinforcements",  "Sameteam",
        "Stupid",     "Takecover", "Thisoneismine", "Traitor",     "Uh-oh",           "Victory",
        "Watchthis",  "Watchit",   "Whatthe",       "Yessir",      "Youllregretthat", "Solong",
        "Runaway",    "Ohdear",    "Revenge"};
    return words;
}

struct VoiceSet {
    const char* name;
    std::vector<std::string> voices;  // folders of kVoicePacks
    std::vector<std::string> music;   // music files for the beds
};

inline std::vector<std::string> FilesIn(const std::string& folder, const std::string& ext) {
    std::vector<std::string> out;
    std::error_code e;
    for (const auto& entry : std::filesystem::directory_iterator(folder, e))
        if (entry.path().extension() == ext) out.push_back(entry.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The development voices and music, and the held-out ones: other speakers (British, Russian,
// Spanish, Polish and Ukrainian among them in both), other music.
inline const VoiceSet& DevelopmentSet() {
    static const VoiceSet set{"dev",
                              {"Default", "British", "Pirate", "Default_ru", "Default_es", "HillBilly"},
                              FilesIn("/usr/share/games/hedgewars/Data/Music", ".ogg")};
    return set;
}
inline const VoiceSet& HeldOutSet() {
    static const VoiceSet set{
        "held-out",
        {"Classic", "Mobster", "Russian", "Surfer", "Default_pl", "Default_uk", "Russian_pl"},
        FilesIn("/usr/share/games/neverball/bgm", ".ogg")};
    return set;
}

// A sound file decoded to mono at kRate (kept in FOLDER between runs).
inline std::vector<float> Decoded(const std::string& file, const std::string& folder) {
    std::string key = file;
    std::replace(key.begin(), key.end(), '/', '_');
    const std::string wav = folder + "/" + key + ".wav";
    if (!std::filesystem::exists(wav)) {
        const std::string part = wav + ".part.wav";
        if (Run("ffmpeg", {"-nostdin", "-v", "error", "-y", "-i", file, "-ac", "1", "-ar",
                           std::to_string(kRate), "-c:a", "pcm_s16le", part}) != 0)
            return {};
        std::filesystem::rename(part, wav);
    }
    return ReadMonoWav(wav);
}

// One recorded word and where its sound lies (samples).
struct Word {
    std::vector<float> samples;
    size_t start = 0, end = 0;
    std::string name;  // the file's name in its pack: what the word says
};

inline Word Measured(std::vector<float> samples, double belowPeakDb = 35) {
    Word w;
    constexpr size_t kFrame = kRate / 200;  // 5 ms
    std::vector<double> db;
    for (size_t i = 0; i + kFrame <= samples.size(); i += kFrame / 2) {
        double sum = 0;
        for (size_t k = i; k < i + kFrame; ++k)
            sum += double(samples[k]) * samples[k];
        db.push_back(10 * std::log10(sum / kFrame + 1));
    }
    if (db.empty()) return w;
    const double threshold = *std::max_element(db.begin(), db.end()) - belowPeakDb;
    size_t first = 0, last = db.size() - 1;
    while (first < db.size() && db[first] < threshold)
        ++first;
    while (last > first && db[last] < threshold)
        --last;
    // The first and last sample above the threshold's amplitude inside those frames.
    const float amp = float(std::pow(10.0, threshold / 20));
    w.start = first * kFrame / 2;
    while (w.start < samples.size() && std::fabs(samples[w.start]) < amp)
        ++w.start;
    w.end = std::min(samples.size(), last * kFrame / 2 + kFrame);
    while (w.end > w.start && std::fabs(samples[w.end - 1]) < amp)
        --w.end;
    w.samples = std::move(samples);
    return w;
}

// Where each phrase of a track starts and ends, in ms, and where each of its words does.
struct Phrase {
    double startMs = 0, endMs = 0;
};

struct VoiceTrack {
    SpeechTrack speech;                           // samples, one truth per phrase, rms
    std::vector<std::vector<Phrase>> words;       // per phrase, its words
    std::vector<std::vector<std::string>> names;  // per phrase, its words' names
};

// Phrases of two to four words of one speaker, laid out with random pauses (SEED fixes them).
// Adds word W at gain G into SAMPLES so that its sound begins at sample AT, with the recording around
// it as it was recorded (up to 30 ms before, 60 after); adds its sound's energy to SUM and returns its
// length in samples.
inline size_t LayWord(const Word& w, float g, size_t at, std::vector<float>& samples, double& sum) {
    const size_t from = w.start - std::min<size_t>(w.start, kRate * 30 / 1000);
    const size_t to = std::min(w.samples.size(), w.end + kRate * 60 / 1000);
    const size_t place = at - (w.start - from);
    samples.resize(std::max(samples.size(), place + (to - from)), 0.0f);
    for (size_t i = from; i < to; ++i)
        samples[place + i - from] += g * w.samples[i];
    for (size_t i = w.start; i < w.end; ++i)
        sum += double(g * w.samples[i]) * (g * w.samples[i]);
    return w.end - w.start;
}

inline VoiceTrack LayPhrases(const VoiceSet& set, const std::string& folder, unsigned seed, int phrases) {
    std::vector<std::vector<Word>> byVoice;
    for (const std::string& v : set.voices) {
        std::vector<Word> words;
        for (const std::string& w : SpokenWords()) {
            const std::string file = std::string(kVoicePacks) + "/" + v + "/" + w + ".ogg";
            if (!std::filesystem::exists(file)) continue;
            Word m = Measured(Decoded(file, folder));
            m.name = w;
            if (m.end > m.start) words.push_back(std::move(m));
        }
        if (!words.empty()) byVoice.push_back(std::move(words));
    }
    VoiceTrack t;
    if (byVoice.empty()) return t;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> inner(0.080, 0.250), between(0.3, 2.5), gainDb(-5, 2);
    std::uniform_int_distribution<int> count(2, 4);
    size_t at = size_t(1.5 * kRate);
    double sum = 0;
    size_t spoken = 0;
    auto& samples = t.speech.samples;
    for (int p = 0; p < phrases; ++p) {
        const auto& words = byVoice[size_t(p) % byVoice.size()];
        const int n = count(rng);
        const float g = float(std::pow(10.0, gainDb(rng) / 20) * 0.6);
        std::vector<Phrase> laid;
        std::vector<std::string> names;
        for (int k = 0; k < n; ++k) {
            const Word& w = words[std::uniform_int_distribution<size_t>(0, words.size() - 1)(rng)];
            spoken += LayWord(w, g, at, samples, sum);
            laid.push_back({1000.0 * double(at) / kRate, 1000.0 * double(at + w.end - w.start) / kRate});
            names.push_back(w.name);
            at += w.end - w.start;
            if (k + 1 < n) at += size_t(inner(rng) * kRate);
        }
        t.speech.truths.push_back({laid.front().startMs, laid.back().endMs});
        t.words.push_back(std::move(laid));
        t.names.push_back(std::move(names));
        at += size_t(between(rng) * kRate);
    }
    samples.resize(at + size_t(1.5 * kRate), 0.0f);
    t.speech.rms = spoken ? std::sqrt(sum / double(spoken)) : 0;
    return t;
}

// The set's music, one piece after another from a place SEED picks, as long as N samples.
inline std::vector<float> MusicOf(const VoiceSet& set, const std::string& folder, size_t n, unsigned seed) {
    std::vector<float> all;
    for (const std::string& m : set.music) {
        std::vector<float> piece = Decoded(m, folder);
        all.insert(all.end(), piece.begin(), piece.end());
    }
    std::vector<float> out(n, 0.0f);
    if (all.empty()) return out;
    size_t from = std::mt19937(seed)() % all.size();
    for (size_t i = 0; i < n; ++i)
        out[i] = all[(from + i) % all.size()];
    return out;
}

}  // namespace tle::bench
