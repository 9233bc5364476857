#pragma once

#include <cstdint>
#include <vector>

namespace tle {

// The shot changes (hard cuts) of a film: where each new shot's first frame begins.
struct ShotChanges {
    double FrameMs = 0;          // one frame's duration in ms; 0 when the film has no picture
    std::vector<int64_t> Shots;  // ms of the first frame of each new shot, ascending

    bool HasFrames() const { return FrameMs > 0; }
    bool operator==(const ShotChanges&) const = default;
};

}  // namespace tle
