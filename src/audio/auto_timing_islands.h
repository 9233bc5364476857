#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tle {

// The film's speech as islands: stretches of frames that are speech, cut where the sound dips
// between syllables, with the pause before each.
struct SpeechIslands {
    std::vector<int64_t> begin;  // first frame of each island
    std::vector<int64_t> end;    // one past its last frame
    std::vector<int64_t> gap;    // frames of pause before it (0 at a dip)

    size_t Count() const { return begin.size(); }
};

// SPEECH: how surely each frame is speech; DB: each frame's loudness; QUIET: the quiet of the sound
// around each frame. A pause counts only the frames that sink near that quiet.
SpeechIslands IslandsOf(const std::vector<float>& speech, const std::vector<float>& db,
                        const std::vector<float>& quiet);

// Where a line lies on the islands: [first, last] islands, or none (FIRST = -1) when no speech was
// left for it.
struct IslandSpan {
    int64_t first = -1, last = -1;
    // How much dearer the best placing of all the lines is that lays this one clearly elsewhere
    // (its start or end 0.3 s away, or without speech instead of with): small when doubtful.
    double margin = 0;
};

// The lines (their expected lengths in frames, in order) laid onto the islands in order, each on a
// run of consecutive islands: lengths near the expected ones, long pauses between lines and short
// ones inside them, as little speech as possible left over. Empty when KEEPGOING said stop. The
// margins are only worked out WITHMARGINS (it takes twice as long again).
std::vector<IslandSpan> PlaceOnIslands(const SpeechIslands& islands, const std::vector<double>& expected,
                                       const std::function<bool(double)>& keepGoing, bool withMargins = true);

}  // namespace tle
