// A film for the auto-timing: its sound speaks a script in the fake synthesizer's voice, with
// pauses over a faint noise, and its subtitle file holds the script parked at 8:00:00.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "audio/wav_builder.h"
#include "support/editor_outside.h"
#include "support/fake_speech.h"

namespace tle::test {

struct Spoken {
    double start, end;  // seconds
};

// Writes the film into OUTSIDE's folder: LINES spoken one after another from 1 s with 1.2 s
// between them, then UNSPOKEN parked after them but never said. Returns where each line is spoken.
inline std::vector<Spoken> WriteSpokenFilm(EditorOutside& outside, const std::vector<std::string>& lines,
                                           const std::vector<std::string>& unspoken = {}) {
    constexpr int kRate = 8000;
    FilmFiles files;
    files.subs.clear();
    std::vector<std::string> script = lines;
    script.insert(script.end(), unspoken.begin(), unspoken.end());
    for (size_t k = 0; k < script.size(); ++k) {
        const Centis in = ParkingTime + Centis(300 * k);
        files.subs.push_back(TSub{int32_t(k + 1), int32_t(k + 1), in, in + 250, script[k], false});
    }
    files.wavSeconds = 4 + 3.0 * double(lines.size()) + 1.5 * double(unspoken.size());
    files.mediaPoints = int(files.wavSeconds * 100);
    outside.WriteFilm(files);
    std::mt19937 rng(1);
    std::normal_distribution<float> noise(0, 20);
    std::vector<int16_t> samples(size_t(files.wavSeconds * kRate));
    for (int16_t& s : samples)
        s = int16_t(noise(rng));
    std::vector<Spoken> spoken;
    double t = 1.0;
    for (const std::string& line : lines) {
        const std::vector<float> v = FakeVoice(line, kRate, 0.25, 6000);
        const size_t from = size_t(t * kRate);
        for (size_t i = 0; i < v.size() && from + i < samples.size(); ++i)
            samples[from + i] = int16_t(std::clamp(samples[from + i] + v[i], -32000.0f, 32000.0f));
        spoken.push_back({t, t + double(v.size()) / kRate});
        t += double(v.size()) / kRate + 1.2;
    }
    WavOptions wav;
    wav.rate = kRate;
    WriteBytes(outside.dir.File("film.wav"), MakeWav(wav, samples));
    return spoken;
}

}  // namespace tle::test
