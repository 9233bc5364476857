// Spoken sentences with known boundaries, laid over low noise, louder noise or a music bed, for
// measuring how close snapping lands to where speech really starts and ends. espeak-ng speaks,
// sox resamples; the beds are made here so that every run hears the same sound.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern char** environ;

#include "bench_support.h"

namespace tle::bench {

constexpr int kRate = 48000;

// Runs PROGRAM with ARGS, its stdout and stderr into OUTPUT when given; the exit status.
inline int Run(const std::string& program, const std::vector<std::string>& args,
               const std::string& output = "") {
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string sink = output.empty() ? "/dev/null" : output;
    posix_spawn_file_actions_addopen(&actions, 1, sink.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes interleaved 16-bit samples as a plain PCM WAV.
inline void WriteWav(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate) {
    std::ofstream out(path, std::ios::binary);
    const uint32_t data = uint32_t(samples.size() * 2);
    WritePcmHeader(out, channels, rate, data);
    out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(data));
}

// The samples of a mono 16-bit WAV as sox writes it (a 44-byte header).
inline std::vector<float> ReadMonoWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> out;
    if (bytes.size() < 44) return out;
    // Find the data chunk.
    size_t p = 12;
    while (p + 8 <= bytes.size()) {
        uint32_t size = 0;
        std::memcpy(&size, &bytes[p + 4], 4);
        if (std::string(&bytes[p], 4) == "data") {
            const size_t n = std::min<size_t>(size, bytes.size() - p - 8) / 2;
            out.resize(n);
            for (size_t i = 0; i < n; ++i) {
                int16_t v = 0;
                std::memcpy(&v, &bytes[p + 8 + 2 * i], 2);
                out[i] = float(v);
            }
            break;
        }
        p += 8 + size + (size & 1);
    }
    return out;
}

struct Sentence {
    std::string voice;
    int speed = 175;
    std::string text;
};

inline std::vector<Sentence> Sentences() {
    const char* zh[] = {"你好，欢迎使用塔维克时间轴。",
                        "字幕的入点和出点会吸附到语音的起止。",
                        "所有的台词都要在正确的时刻出现。",
                        "他说明天早上八点出发，不要迟到。",
                        "请把这一段再听一遍。",
                        "我们已经等了很久了。",
                        "开始吧。",
                        "这部电影讲述了一个普通人的故事。",
                        "是谁在外面敲门？",
                        "发生了什么事情，你怎么哭了？",
                        "好的，我马上就来。",
                        "三个人一起走进了房间。",
                        "快跑！",
                        "天气越来越冷了，记得多穿衣服。",
                        "飞机晚点了两个小时。",
                        "也许我们应该换一种方法。"};
    const char* en[] = {"Every line appears and disappears on time.",
                        "Press F to move the in-point later.",
                        "She said she would be here by seven.",
                        "Where did you put the keys?",
                        "Hold on, I think I heard something.",
                        "The train leaves at half past nine, so hurry up.",
                        "Fine.",
                        "Nobody told me about the meeting.",
                        "Thank you for coming all this way.",
                        "Could you say that again, please?",
                        "Stop right there!",
                        "He never came back from the war.",
                        "Seventy six people were waiting outside.",
                        "I'm not sure this is a good idea.",
                        "Perhaps we should try a different approach.",
                        "Keep the change."};
    const char* zhVoices[] = {"cmn", "cmn+f3", "cmn+m3"};
    const char* enVoices[] = {"en-us", "en-gb+f2", "en-us+m4"};
    const int speeds[] = {140, 175, 215};
    std::vector<Sentence> out;
    for (int i = 0; i < 16; ++i) {
        out.push_back({zhVoices[i % 3], speeds[(i + 1) % 3], zh[i]});
        out.push_back({enVoices[i % 3], speeds[i % 3], en[i]});
    }
    return out;
}

// One spoken sentence at kRate and where its sound starts and ends (samples above -40 dB of its
// peak).
struct Spoken {
    std::vector<float> samples;
    size_t start = 0;
    size_t end = 0;
};

// TEXT spoken by espeak-ng with ARGS (its voice, speed, ...) into WAV at kRate, kept there between
// runs (RAW is the file espeak-ng writes before sox resamples it), cut to its sound.
inline Spoken SpeakInto(std::vector<std::string> args, const std::string& text, const std::string& raw,
                        const std::string& wav) {
    Spoken out;
    if (!std::filesystem::exists(wav)) {
        args.insert(args.end(), {"-w", raw, text});
        if (Run("espeak-ng", args) != 0) return out;
        if (Run("sox", {"-D", raw, "-r", std::to_string(kRate), "-c", "1", "-b", "16", wav}) != 0) return out;
        std::filesystem::remove(raw);
    }
    out.samples = ReadMonoWav(wav);
    float peak = 0;
    for (float v : out.samples)
        peak = std::max(peak, std::fabs(v));
    const float threshold = peak / 100;
    size_t first = 0;
    while (first < out.samples.size() && std::fabs(out.samples[first]) < threshold)
        ++first;
    size_t last = out.samples.size();
    while (last > first && std::fabs(out.samples[last - 1]) < threshold)
        --last;
    out.start = first;
    out.end = last;
    return out;
}

inline Spoken Speak(const Sentence& s, const std::string& folder, int index) {
    return SpeakInto({"-v", s.voice, "-s", std::to_string(s.speed)}, s.text,
                     folder + "/raw" + std::to_string(index) + ".wav",
                     folder + "/s" + std::to_string(index) + ".wav");
}

// Where each sentence of a scene starts and ends, in milliseconds.
struct Truth {
    double startMs = 0;
    double endMs = 0;
};

// The sentences one after the other with random pauses, every third one a little louder or softer.
struct SpeechTrack {
    std::vector<float> samples;
    std::vector<Truth> truths;
    double rms = 0;  // over the spoken stretches
};

// How sentences are laid: the pauses between them, their gains, the silence before the first and
// after the last.
struct Spacing {
    double shortestPauseS = 0.45, longestPauseS = 2.0;
    double lowestGainDb = -6, highestGainDb = 3;
    double edgeS = 1.5;
};

inline SpeechTrack LaySentences(const std::vector<Spoken>& spoken, unsigned seed,
                                const Spacing& spacing = {}) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pause(spacing.shortestPauseS, spacing.longestPauseS),
        gainDb(spacing.lowestGainDb, spacing.highestGainDb);
    SpeechTrack t;
    size_t at = size_t(spacing.edgeS * kRate);
    double sum = 0;
    size_t count = 0;
    for (const Spoken& s : spoken) {
        if (s.end <= s.start) continue;
        const float g = float(std::pow(10.0, gainDb(rng) / 20) * 0.55);
        const size_t length = s.end - s.start;
        t.samples.resize(at + length, 0.0f);
        for (size_t i = 0; i < length; ++i) {
            const float v = g * s.samples[s.start + i];
            t.samples[at + i] = v;
            sum += double(v) * v;
        }
        count += length;
        t.truths.push_back({1000.0 * double(at) / kRate, 1000.0 * double(at + length) / kRate});
        at += length + size_t(pause(rng) * kRate);
    }
    t.samples.resize(at + size_t(spacing.edgeS * kRate), 0.0f);
    t.rms = count ? std::sqrt(sum / double(count)) : 0;
    return t;
}

// The median of V (of its two middle values when they are even), 0 for none.
inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Where ffmpeg's silencedetect (-40 dB, 150 ms) hears the sound of MEDIA start and end after a
// silence, in ms; its log goes to LOG.
struct Silences {
    std::vector<double> starts, ends;
};

inline Silences Silencedetect(const std::string& media, const std::string& log) {
    Run("ffmpeg",
        {"-nostdin", "-hide_banner", "-i", media, "-vn", "-af", "silencedetect=noise=-40dB:d=0.15", "-f",
         "null", "-"},
        log);
    Silences found;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (auto p = line.find("silence_end: "); p != std::string::npos)
            found.starts.push_back(1000 * std::atof(line.c_str() + p + 13));
        if (auto p = line.find("silence_start: "); p != std::string::npos)
            found.ends.push_back(1000 * std::atof(line.c_str() + p + 15));
    }
    return found;
}

// Pink-ish noise (white noise through three one-pole filters).
inline std::vector<float> PinkNoise(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<float> white(0, 1);
    std::vector<float> out(n);
    float b0 = 0, b1 = 0, b2 = 0;
    for (size_t i = 0; i < n; ++i) {
        const float w = white(rng);
        b0 = 0.99765f * b0 + w * 0.0990460f;
        b1 = 0.96300f * b1 + w * 0.2965164f;
        b2 = 0.57000f * b2 + w * 1.0526913f;
        out[i] = b0 + b1 + b2 + w * 0.1848f;
    }
    return out;
}

// A band playing: struck chords with harmonics over a bass line, kick, snare and hi-hat, at 100
// beats a minute, so that the bed is loud, pitched and rhythmic rather than steady.
inline std::vector<float> MusicBed(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<float> white(0, 1);
    const double beat = 0.6;
    // I - V - vi - IV in C, as frequencies of the chord tones and the bass.
    const double chords[4][4] = {{261.63, 329.63, 392.00, 65.41},
                                 {246.94, 293.66, 392.00, 98.00},
                                 {261.63, 329.63, 440.00, 110.00},
                                 {261.63, 349.23, 440.00, 87.31}};
    std::vector<float> out(n, 0.0f);
    const size_t beatSamples = size_t(beat * kRate);
    for (size_t b = 0; b * beatSamples < n; ++b) {
        const double* chord = chords[(b / 2) % 4];
        const size_t from = b * beatSamples;
        const size_t to = std::min(n, from + beatSamples);
        for (size_t i = from; i < to; ++i) {
            const double t = double(i - from) / kRate;
            const double strike = std::min(1.0, t / 0.008) * std::exp(-t / 0.35);
            double v = 0;
            for (int k = 0; k < 4; ++k) {
                const double f = chord[k];
                const double amp = k == 3 ? 1.4 : 1.0;
                for (int h = 1; h <= 8; ++h)
                    v += amp / h * std::sin(2 * M_PI * f * h * double(i) / kRate + k);
            }
            out[i] += float(0.25 * (0.35 + 0.65 * strike) * v);
            // Kick on beats 1 and 3, snare on 2 and 4.
            if (b % 2 == 0) {
                const double phase = 2 * M_PI * (45 * t + (110 - 45) * 0.03 * (1 - std::exp(-t / 0.03)));
                out[i] += float(1.6 * std::exp(-t / 0.12) * std::sin(phase));
            } else {
                out[i] += float(0.5 * std::exp(-t / 0.09) * white(rng) +
                                0.5 * std::exp(-t / 0.06) * std::sin(2 * M_PI * 190 * t));
            }
        }
        // Hi-hat on every eighth.
        for (int e = 0; e < 2; ++e) {
            const size_t at = from + size_t(e) * beatSamples / 2;
            float prev = 0;
            for (size_t i = at; i < std::min(n, at + size_t(0.05 * kRate)); ++i) {
                const float w = white(rng);
                out[i] += float(0.25 * std::exp(-double(i - at) / kRate / 0.012)) * (w - prev);
                prev = w;
            }
        }
    }
    return out;
}

inline double Rms(const std::vector<float>& x) {
    double sum = 0;
    for (float v : x)
        sum += double(v) * v;
    return x.empty() ? 0 : std::sqrt(sum / double(x.size()));
}

// SPEECH with BED mixed in DB below the speech, as a stereo WAV at kRate (the bed a little wider
// on the right, as a mix would have it).
inline void WriteScene(const std::string& path, const SpeechTrack& speech, const std::vector<float>& bed,
                       double db) {
    const double g = speech.rms * std::pow(10.0, -db / 20) / std::max(Rms(bed), 1e-9);
    std::vector<int16_t> out(2 * speech.samples.size());
    for (size_t i = 0; i < speech.samples.size(); ++i) {
        const double b = i < bed.size() ? g * bed[i] : 0;
        const double prevB = i >= 7 && i - 7 < bed.size() ? g * bed[i - 7] : 0;
        out[2 * i] = int16_t(std::clamp(std::lround(speech.samples[i] + b), -32767L, 32767L));
        out[2 * i + 1] =
            int16_t(std::clamp(std::lround(speech.samples[i] + 0.8 * b + 0.2 * prevB), -32767L, 32767L));
    }
    WriteWav(path, out, 2, kRate);
}

}  // namespace tle::bench
