/*
 * Formats one snapshot of pointer, picture and sound as caption text.
 */
#include "playback/video_status.h"

#include <cstdlib>

namespace tle {

std::string ScrollLockCaption(const VideoStatus& s) {
    // Negative when the picture is ahead; the minus then trails the digits.
    const int64_t drift = s.PlayPos - s.PlayerMs;
    // The two spaces let substr always take three characters: 7 becomes "  7", but 1234 shows as
    // 234.
    const std::string magnitude = "  " + std::to_string(std::llabs(drift));
    const int h = s.MediaSeconds / 3600;
    const int m = s.MediaSeconds / 60 % 60;
    const int sec = s.MediaSeconds % 60;
    return "x" + std::to_string(s.MouseX) + " y" + std::to_string(s.MouseY) + " 片长" + std::to_string(h) +
           ":" + std::to_string(m) + ":" + std::to_string(sec) + " 帧长" + std::to_string(s.FrameTime) +
           " 现在" + std::to_string(s.PlayerMs) + " 目标" + std::to_string(s.PlayPos) + " 偏差" +
           magnitude.substr(magnitude.size() - 3) + (drift < 0 ? "-" : "");
}

}  // namespace tle
