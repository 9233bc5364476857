#include "app/editing_numbers.h"

#include <algorithm>
#include <cmath>

namespace tle {

int AutosaveIntervalMs(int64_t elapsedSeconds) {
    const int64_t k = std::clamp<int64_t>(elapsedSeconds - 1, 1, 7);
    return 50 << k;
}

int64_t ElapsedSeconds(int64_t startMs, int64_t endMs) {
    // Whole-second readings, so a load from 58.9 s to 62.1 s counts 4 s like a wall clock would.
    auto seconds = [](int64_t ms) { return ms >= 0 ? ms / 1000 : (ms - 999) / 1000; };
    return std::max<int64_t>(seconds(endMs) - seconds(startMs), 0);
}

int FrameTimeFor(double framesPerSecond) {
    if (!std::isfinite(framesPerSecond) || framesPerSecond < 0) framesPerSecond = 0;
    // The rate counts whole frames per second (23.976 is 24), the frame time whole milliseconds.
    const int rate = static_cast<int>(std::nearbyint(std::min(framesPerSecond, 1000.0)));
    return std::clamp(1000 / (rate + 1), 8, 41);
}

int MouseTimerInterval(int frameTimeMs) {
    return std::clamp(frameTimeMs / 2, 10, 49);
}

bool MediaTooShort(int mediaSeconds, int screenWidth) {
    return mediaSeconds <= screenWidth / 100;
}

Centis FirstPlayPoint(const std::vector<TSub>& subs, int subCurr, Centis mediaLength) {
    if (subCurr < 0 || static_cast<size_t>(subCurr) >= subs.size()) return 0;
    const auto limit = [mediaLength](Centis t) {
        return std::clamp<Centis>(t, 0, std::max<Centis>(mediaLength, 0));
    };
    const Centis in = subs[static_cast<size_t>(subCurr)].TimeIn;
    if (in < ParkingTime) return limit(in);
    for (int i = subCurr - 1; i >= 0; --i) {
        const TSub& s = subs[static_cast<size_t>(i)];
        if (s.TimeIn < ParkingTime) return limit(s.TimeOut);
    }
    return 0;
}

}  // namespace tle
