#pragma once

#include <vector>

#include "audio/speech_features.h"

namespace tle {

// What tells a voice from the bed under it, frame by frame: how fast the spectrum changes, how
// strongly periodic the sound is at a voice's pitch, how much that varies over the half second
// around (a voice goes from voiced to unvoiced sounds several times a second), and how much of that
// half second holds the same pitch (a voice glides, a held note of music does not).
struct VoiceCues {
    std::vector<float> flux;     // mean change of the band levels from one frame to the next, dB
    std::vector<float> voicing;  // pitch strength over 100 ms, 0..1
    std::vector<float> swing;    // spread of the pitch strength over the half second
    std::vector<float> steady;   // share of the half second voiced at this frame's pitch, 0..1
};

VoiceCues VoiceCuesOf(const SpeechFeatures& f);

// Lowers SPEECH (how surely each frame of F is speech) on each stretch of speech that sounds like
// the bed rather than a voice: a held note or chord (one pitch all along and a spectrum that hardly
// changes), or a steady noise (no pitch, no swing, no change) lasting a fifth of a second or more.
void LowerBedCertainty(std::vector<float>& speech, const SpeechFeatures& f);

}  // namespace tle
