#pragma once

#include <optional>
#include <string>

namespace tle {

// A film's picture size in pixels, as the file gives it.
struct PictureSize {
    int Width = 0;
    int Height = 0;
};

// A hidden, silent player that opens a media file only to learn its length or picture size.
class MediaProbe {
public:
    virtual ~MediaProbe() = default;
    // The duration in seconds the player reports once it has opened PATH and knows it (above 0);
    // nothing when the player cannot open the file or learns no duration within about ten seconds.
    virtual std::optional<double> Duration(const std::string& path) = 0;
    // The size of the first video stream's picture; nothing for a sound file or a file the player
    // cannot open.
    virtual std::optional<PictureSize> Picture(const std::string& path) = 0;
};

}  // namespace tle
