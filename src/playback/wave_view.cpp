#include "playback/wave_view.h"

#include <algorithm>

namespace tle {

namespace {

int64_t DownToEven(int64_t point) {
    return point - point % 2;
}

}  // namespace

WaveWindow WaveWindowAround(int64_t playPosMs, int width, Centis mediaLength) {
    const int64_t cursor = DownToEven(std::max<int64_t>(playPosMs / 5, 0));
    int64_t begin = std::min<int64_t>(cursor - width, (int64_t{mediaLength} - width) * 2);
    begin = DownToEven(std::max<int64_t>(begin, 0));
    return {static_cast<int>(begin), static_cast<int>(begin + 2 * int64_t{width}), static_cast<int>(cursor)};
}

}  // namespace tle
