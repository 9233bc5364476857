#pragma once

#include "platform/media_probe.h"
#include "platform/process_runner.h"

namespace tle {

// The length as ffprobe reads it from the container: the probe of builds without libmpv.
class FfprobeMediaProbe final : public MediaProbe {
public:
    explicit FfprobeMediaProbe(ProcessRunner& runner) : m_runner(runner) {}
    std::optional<double> Duration(const std::string& path) override;
    std::optional<PictureSize> Picture(const std::string& path) override;
    // The duration of one frame of the first picture stream in ms; nothing for a film without a
    // picture or when ffprobe cannot tell.
    std::optional<double> FrameMs(const std::string& path);

private:
    ProcessRunner& m_runner;
};

}  // namespace tle
