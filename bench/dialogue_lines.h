// Recorded dialogue: whole spoken sentences with their own words, joined into a film's speech.
//
// The dubbed voices of a puzzle game ship each spoken line as a sound file and its words in the
// level's dialogue script (Czech and Dutch here, each by its own actors). A line's sound is where its
// 5 ms loudness stands within 35 dB of its loudest 5 ms, as for the recorded words; the recording
// around it (up to 30 ms before, 60 ms after) comes along. Lines follow one another after pauses of
// 0.3 to 3 s. Czech lines come from the even levels, Dutch ones from the odd levels, so that the
// two sets share neither speakers nor words. A third set is read speech: recorded Russian sentences
// with the text that was read.
#pragma once

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "voice_scenes.h"

namespace tle::bench {

inline const char* const kDialogueGame = "/usr/share/games/fillets-ng";

struct DialogueLine {
    std::string sound;  // the recording
    std::string text;   // what it says
};

// Every line of LANGUAGE that has a recording, level by level (the levels in name order; every
// other one, from the first when EVEN_LEVELS).
inline std::vector<DialogueLine> DialogueLines(const std::string& language, bool evenLevels) {
    std::vector<std::string> levels;
    std::error_code e;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(kDialogueGame) + "/script", e))
        if (entry.is_directory()) levels.push_back(entry.path().filename().string());
    std::sort(levels.begin(), levels.end());
    // dialogId("ID", "FONT", "English words")  then  dialogStr("the language's words")
    const std::regex pair(R"re(dialogId\("([^"]+)",[^\n]*\)\s*\ndialogStr\("((?:[^"\\]|\\.)*)"\))re");
    std::vector<DialogueLine> out;
    for (size_t l = evenLevels ? 0 : 1; l < levels.size(); l += 2) {
        const std::string script =
            std::string(kDialogueGame) + "/script/" + levels[l] + "/dialogs_" + language + ".lua";
        std::ifstream in(script, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), pair); it != std::sregex_iterator();
             ++it) {
            const std::string words = (*it)[2];
            // Format strings ("B%1.") and lines without a letter are not speech with known words.
            if (words.find('%') != std::string::npos || words.find('\\') != std::string::npos) continue;
            if (std::none_of(words.begin(), words.end(), [](char c) {
                    return std::isalpha(static_cast<unsigned char>(c)) || (c & 0x80);
                }))
                continue;
            const std::string sound = std::string(kDialogueGame) + "/sound/" + levels[l] + "/" + language +
                                      "/" + std::string((*it)[1]) + ".ogg";
            if (std::filesystem::exists(sound)) out.push_back({sound, words});
        }
    }
    return out;
}

inline const char* const kReadSpeech = "/usr/share/festival/voices/russian/msu_ru_nsh_clunits";

// Read speech: a speech synthesizer's recorded Russian sentences (one speaker, a quiet studio) with
// the text he read, its stress marks ("вол+ос") taken out.
inline std::vector<DialogueLine> ReadSentences() {
    std::ifstream in(std::string(kReadSpeech) + "/etc/txt.done.data", std::ios::binary);
    const std::regex entry(R"re(^\( (\S+) "(.*)" \)\s*$)re");
    std::vector<DialogueLine> out;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, entry)) continue;
        std::string words = m[2];
        words.erase(std::remove(words.begin(), words.end(), '+'), words.end());
        const std::string sound = std::string(kReadSpeech) + "/wav/" + std::string(m[1]) + ".wav";
        if (std::filesystem::exists(sound)) out.push_back({sound, words});
    }
    return out;
}

// LINES of the lines ALL picked by SEED, laid one after another from 1.5 s on, MIN_PAUSE to
// MAX_PAUSE seconds apart.
struct DialogueFilm {
    SpeechTrack speech;
    std::vector<std::string> texts;
};

inline DialogueFilm LayDialogue(std::vector<DialogueLine> all, const std::string& folder, unsigned seed,
                                int lines, double minPause = 0.3, double maxPause = 3.0) {
    DialogueFilm film;
    if (all.empty()) return film;
    std::mt19937 rng(seed);
    std::shuffle(all.begin(), all.end(), rng);
    std::uniform_real_distribution<double> between(minPause, maxPause), gainDb(-5, 2);
    size_t at = size_t(1.5 * kRate);
    double sum = 0;
    size_t spoken = 0;
    auto& samples = film.speech.samples;
    for (const DialogueLine& line : all) {
        if (int(film.texts.size()) == lines) break;
        const Word w = Measured(Decoded(line.sound, folder));
        if (w.end <= w.start) continue;
        // TLE_BENCH_DIALOGUE_DB puts the truth at another level under the line's loudest 5 ms (the
        // film stays the same): the reverberant recordings' echo fades for 0.3 to 0.5 s after the
        // voice itself has stopped, and this shows how far the out-points stand from either end.
        size_t truthStart = w.start, truthEnd = w.end;
        if (const char* db = std::getenv("TLE_BENCH_DIALOGUE_DB"); db != nullptr && std::atof(db) > 0) {
            const Word t = Measured(w.samples, std::atof(db));
            truthStart = std::max(t.start, w.start);
            truthEnd = std::max(truthStart, std::min(t.end, w.end));
        }
        const float g = float(std::pow(10.0, gainDb(rng) / 20) * 0.6);
        spoken += LayWord(w, g, at, samples, sum);
        film.speech.truths.push_back({1000.0 * double(at + truthStart - w.start) / kRate,
                                      1000.0 * double(at + truthEnd - w.start) / kRate});
        film.texts.push_back(line.text);
        at += w.end - w.start + size_t(between(rng) * kRate);
    }
    samples.resize(at + size_t(1.5 * kRate), 0.0f);
    film.speech.rms = spoken ? std::sqrt(sum / double(spoken)) : 0;
    return film;
}

}  // namespace tle::bench
