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

private:
    ProcessRunner& m_runner;
};

}  // namespace tle
