#pragma once

#include <cstdint>
#include <string>

namespace tle {

// While Scroll Lock is on the window caption shows where the pointer, the picture and the sound are.
struct VideoStatus {
    int MouseX = 0;
    int MouseY = 0;
    int MediaSeconds = 0;
    int FrameTime = 0;
    int64_t PlayerMs = 0;  // the player's position
    int64_t PlayPos = 0;
};
std::string ScrollLockCaption(const VideoStatus& status);

}  // namespace tle
