#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "platform/process_runner.h"
#include "platform/user_dialogs.h"

namespace tle {

// ffmpeg's command that copies the span of the subtitle in focus out of the media, streams unchanged.
struct CutVideoCommand {
    std::string output;  // BaseName + "-" + number + the media's own extension (five characters at most)
    std::vector<std::string> args;
};

// Nothing when no subtitle is in focus (CursorSub below 0).
std::optional<CutVideoCommand> CutVideoCommandFor(const std::string& VideoFileName,
                                                  const std::string& BaseName, int CursorSub, Centis TimeIn,
                                                  Centis TimeOut);

// ButtonCutVideoClick's work: starts ffmpeg on the span of subtitle CURSORSUB without waiting for it.
// An existing file of the output's name is never overwritten. Null when nothing was started.
std::unique_ptr<RunningProcess> ButtonCutVideoClick(ProcessRunner& runner, UserDialogs& dialogs,
                                                    const std::string& VideoFileName,
                                                    const std::string& BaseName, int CursorSub, Centis TimeIn,
                                                    Centis TimeOut);

}  // namespace tle
