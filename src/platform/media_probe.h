#pragma once

#include <optional>
#include <string>

namespace tle {

// A hidden, silent player that opens a media file only to learn its length.
class MediaProbe {
public:
    virtual ~MediaProbe() = default;
    // The duration in seconds the player reports once it has opened PATH and knows it (above 0);
    // nothing when the player cannot open the file or learns no duration within about ten seconds.
    virtual std::optional<double> Duration(const std::string& path) = 0;
};

}  // namespace tle
