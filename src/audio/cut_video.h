#pragma once

#include <cstdint>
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
    // Where ffmpeg writes: a name of this cut's own beside the output, its stem, a dot, TOKEN, then
    // ".part" and the extension (which tells ffmpeg the container).
    std::string staging;
    std::vector<std::string> args;
};

// Nothing when no subtitle is in focus (CursorSub below 0). ffmpeg writes over the staging file,
// which ButtonCutVideoClick creates first so that no other cut can take its name.
std::optional<CutVideoCommand> CutVideoCommandFor(const std::string& VideoFileName,
                                                  const std::string& BaseName, int CursorSub, Centis TimeIn,
                                                  Centis TimeOut, const std::string& token);

// What the progress bar and the tips line show of a cut.
struct CutProgress {
    bool Running = false;
    int Percent = 0;        // ProgressBar1, 1..99 while running
    std::string Tips;       // StaticTextTips
    bool Finished = false;  // set by the one poll that saw the end
    bool Ok = false;        // the clip is in place under its name
};

// A cut while ffmpeg works. The clip appears under its name only when ffmpeg has finished, and
// only if no file of that name exists then; a failure is told in a box.
class CutVideoJob {
public:
    CutVideoJob(std::unique_ptr<RunningProcess> process, CutVideoCommand command, UserDialogs& dialogs,
                int64_t expectedBytes);
    // A cut still running is stopped and its part file removed.
    ~CutVideoJob();
    CutVideoJob(const CutVideoJob&) = delete;
    CutVideoJob& operator=(const CutVideoJob&) = delete;

    // The window's timer polls; WAITMS lets a caller wait for the end.
    CutProgress Poll(int waitMs = 0);
    const std::string& Output() const { return m_command.output; }
    const std::string& Staging() const { return m_command.staging; }

private:
    CutProgress Finish(int status);

    std::unique_ptr<RunningProcess> m_process;
    CutVideoCommand m_command;
    UserDialogs& m_dialogs;
    int64_t m_expectedBytes;
    std::optional<CutProgress> m_end;
};

// ButtonCutVideoClick's work: starts ffmpeg on the span of subtitle CURSORSUB. An existing file of
// the output's name is never overwritten. MEDIASECONDS sizes the progress estimate (0: unknown).
// Null when nothing was started.
std::unique_ptr<CutVideoJob> ButtonCutVideoClick(ProcessRunner& runner, UserDialogs& dialogs,
                                                 const std::string& VideoFileName,
                                                 const std::string& BaseName, int CursorSub, Centis TimeIn,
                                                 Centis TimeOut, int MediaSeconds = 0);

}  // namespace tle
