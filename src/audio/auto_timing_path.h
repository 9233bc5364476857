#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "audio/speech_features.h"

namespace tle {

// The spoken lines laid end to end as one chain of states for the film's frames to walk: a pause
// state, the first line's frames, a pause state, the next line's frames ... and a last pause state.
struct LineChain {
    std::vector<float> cep;           // kFeatureStride floats a state (zero for pause states)
    std::vector<float> speech;        // how surely each state is speech, 0 to 1 (0 for pause states)
    std::vector<int32_t> line;        // the line of each state, -1 for a pause state
    std::vector<int32_t> firstState;  // of each line

    size_t States() const { return line.size(); }
};

// The film's frames as the walk sees them.
struct FilmFrames {
    std::vector<float> cep;     // kFeatureStride floats a frame, normalised like the chain's
    std::vector<float> speech;  // how surely each frame is speech, 0 to 1

    size_t Frames() const { return speech.size(); }
};

// What each step of the walk costs.
struct PathCosts {
    float speechInPause = 3.0f;    // a frame of speech walked in a pause state, by its certainty squared
                                   // (a frame that may be music or noise costs a pause little)
    float silenceInLine = 2.5f;    // a silent frame on a line's spoken state
    float speechOnSilence = 1.2f;  // a frame of speech on a line's silent state (a comma's pause)
    float stay = 0.25f;            // staying on a line's state: the line said slower than expected
    float skip = 0.35f;            // leaving out a line's state: said faster
};

// How far ahead of or behind the best state of the frame before the walk keeps states alive.
inline constexpr int kPathBand = 600;  // 12 s

// Every film frame's state on the cheapest walk from the first pause state to the last (or to the
// last line's last state), each frame staying on its state or moving on by one or two. Empty when
// no walk gets there within the band, or when KEEPGOING answered false (asked with the share done,
// 0 to 1, every few thousand frames). COSTOF, when given, receives the cost of each frame's step.
std::vector<int32_t> CheapestWalk(const FilmFrames& film, const LineChain& chain, const PathCosts& costs,
                                  int band, const std::function<bool(double)>& keepGoing,
                                  std::vector<float>* costOf = nullptr);

}  // namespace tle
