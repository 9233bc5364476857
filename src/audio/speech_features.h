#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/speech_boundaries.h"

namespace tle {

// The sound as the auto-timing compares it: one frame every kFeatureHopMs, each with its
// cepstrum (the shape of the spectrum from 100 Hz to 3.8 kHz, loudness left out) and its loudness.
inline constexpr int kFeatureHopMs = 20;
inline constexpr int kCepstra = 12;
inline constexpr int kFeatureStride = 16;  // floats per frame: the cepstra, then padding
inline constexpr int kFeatureBands = 24;   // mel bands from 100 Hz to 3.8 kHz
// The speech certainty (0..1) from which a frame counts as speech.
inline constexpr float kSpeechFrame = 0.5f;

struct SpeechFeatures {
    std::vector<float> cep;      // kFeatureStride floats a frame
    std::vector<float> db;       // loudness of each frame in dB (0 for digital silence)
    std::vector<float> bands;    // kFeatureBands floats a frame: each mel band's level in dB
    std::vector<float> voicing;  // how periodic each frame is at a voice's pitch (80-400 Hz), 0..1
    std::vector<float> pitch;    // the period of that pitch, in ms

    size_t Frames() const { return db.size(); }
    const float* Cep(size_t frame) const { return cep.data() + frame * kFeatureStride; }
    const float* Bands(size_t frame) const { return bands.data() + frame * kFeatureBands; }
};

// The features of COUNT mono samples at RATE (at least 8000 a second); frame k is centred on
// k x kFeatureHopMs ms.
SpeechFeatures FeaturesOfSamples(const int16_t* mono, size_t count, int rate);

// The features of frames [FIRSTFRAME, FIRSTFRAME + FRAMES) of a sound of CHANNELS channels at RATE
// read through READ (the channels summed); frame k is centred on FIRSTFRAME x kFeatureHopMs + k x
// kFeatureHopMs ms. Long stretches are measured on two threads.
SpeechFeatures FeaturesOfSound(const FrameReader& read, int channels, int rate, size_t soundFrames,
                               int64_t firstFrame, int64_t frames);

}  // namespace tle
