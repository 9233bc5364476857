#pragma once

#include "platform/media_probe.h"

namespace tle {

// A hidden, silent libmpv instance (vo=null, ao=null, paused) made for one probe and destroyed after it.
class MpvMediaProbe final : public MediaProbe {
public:
    std::optional<double> Duration(const std::string& path) override;
    std::optional<PictureSize> Picture(const std::string& path) override;
};

}  // namespace tle
