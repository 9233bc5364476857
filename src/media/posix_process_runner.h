#pragma once

#include <string>
#include <vector>

#include "platform/process_runner.h"

namespace tle {

// Starts programs with posix_spawn and an argument list; stdin, stdout and stderr lead to /dev/null.
class PosixProcessRunner final : public ProcessRunner {
public:
    // Looks for programs in this program's own folder, then on the PATH of the environment.
    PosixProcessRunner();
    // Looks in PROGRAMDIR, then in the folders of PATHVALUE (a PATH-style list).
    PosixProcessRunner(std::string programDir, std::string pathValue);

    std::string FindProgram(const std::string& name) const override;
    std::unique_ptr<RunningProcess> Start(const std::string& program,
                                          const std::vector<std::string>& args) override;

private:
    std::string m_programDir;
    std::string m_path;
};

}  // namespace tle
