/*
 * Converts between play time and pixels on the progress bar. Media length comes in hundredths of a
 * second and positions in milliseconds, hence the factor 10. Press and drag also move the marker
 * at once through the place they are given.
 */
#include "playback/progress_bar.h"

#include <algorithm>
#include <cmath>

namespace tle {

ProgressBarPlace PanelPlayPostResize(const ProgressBarSizes& bar, Centis mediaLength, int64_t playPos) {
    ProgressBarPlace place;
    place.TrackWidth = bar.RightCapLeft() - bar.LeftCapWidth;
    // A length of at least 1 keeps the division below defined for empty media.
    const int64_t length = std::max<int64_t>(mediaLength, 1);
    const int64_t pos = std::min(playPos, length * 10);
    // A 400 pixel track, length 6000 and position 15000 ms give 100 pixels.
    const double played =
        static_cast<double>(bar.TrackWidth()) / static_cast<double>(length) / 10.0 * static_cast<double>(pos);
    place.PlayedWidth = static_cast<int>(std::nearbyint(played));
    place.MarkerLeft = bar.LeftCapWidth + place.PlayedWidth - bar.MarkerWidth / 2;
    return place;
}

int64_t ProgressPressTarget(const ProgressBarSizes& bar, Centis mediaLength, int x, ProgressBarPlace& place) {
    const int track = bar.TrackWidth();
    place.MarkerLeft = std::max(x, bar.LeftCapWidth) - bar.MarkerWidth / 2;
    place.PlayedWidth = x - bar.LeftCapWidth;
    if (track <= 0) return 0;
    const double share =
        static_cast<double>(mediaLength) / track * 10.0 * std::min(track, x - bar.LeftCapWidth);
    return static_cast<int64_t>(std::nearbyint(share));
}

int64_t ProgressDragTarget(const ProgressBarSizes& bar, Centis mediaLength, int x, ProgressBarPlace& place) {
    const int track = bar.TrackWidth();
    // Unlike a press, a drag off the track returns -1 and leaves the place untouched.
    if (track <= 0 || x < bar.LeftCapWidth || x > bar.RightCapLeft()) return -1;
    place.PlayedWidth = std::max(x, bar.LeftCapWidth) - bar.LeftCapWidth;
    place.MarkerLeft = std::max(x, bar.LeftCapWidth) - bar.MarkerWidth / 2;
    return int64_t{std::min(track, x - bar.LeftCapWidth)} * mediaLength * 10 / track;
}

int64_t ProgressLeftCapTarget() {
    return 0;
}

int64_t ProgressRightCapTarget(Centis mediaLength) {
    // Five seconds before the end: 6000 gives 55000 ms.
    return int64_t{mediaLength} * 10 - 5000;
}

}  // namespace tle
