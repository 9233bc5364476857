#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tle {

// A program started by ProcessRunner. Destroying it neither waits for the program nor stops it.
class RunningProcess {
public:
    virtual ~RunningProcess() = default;
    // Waits at most MS milliseconds for the program to end. Its exit status once it has ended
    // (128 + the signal number when a signal ended it), nothing while it still runs.
    virtual std::optional<int> WaitFor(int ms) = 0;
    // Ends the program at once and reaps it.
    virtual void Kill() = 0;
};

// Starts outside programs with an argument list, never through a shell.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // The full path of the program NAME beside this program or else on PATH; empty when there is none.
    virtual std::string FindProgram(const std::string& name) const = 0;
    // Starts PROGRAM (a full path) with ARGS; its standard input and outputs lead nowhere.
    // Null when it cannot be started.
    virtual std::unique_ptr<RunningProcess> Start(const std::string& program,
                                                  const std::vector<std::string>& args) = 0;
};

}  // namespace tle
