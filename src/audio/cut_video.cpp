#include "audio/cut_video.h"

#include "audio/companion_files.h"
#include "audio/preparatory_work.h"
#include "document/exclusive_write.h"
#include "document/time_codes.h"

namespace tle {

std::optional<CutVideoCommand> CutVideoCommandFor(const std::string& VideoFileName,
                                                  const std::string& BaseName, int CursorSub, Centis TimeIn,
                                                  Centis TimeOut) {
    if (CursorSub < 0) return std::nullopt;
    CutVideoCommand cmd;
    // ffmpeg takes the two-digit hour form: the ASS time with a leading zero.
    const auto ffmpegTime = [](Centis t) { return std::string(1, '0').append(IntToTimeAssStr(t)); };
    const std::string extension =
        VideoFileName.size() > BaseName.size() ? VideoFileName.substr(BaseName.size(), 5) : std::string();
    cmd.output = BaseName + "-" + std::to_string(CursorSub + 1) + extension;
    cmd.args = {"-nostdin",
                "-ss",
                ffmpegTime(TimeIn),
                "-i",
                FfmpegFileArgument(VideoFileName),
                "-acodec",
                "copy",
                "-vcodec",
                "copy",
                "-t",
                ffmpegTime(TimeOut - TimeIn),
                FfmpegFileArgument(cmd.output)};
    return cmd;
}

std::unique_ptr<RunningProcess> ButtonCutVideoClick(ProcessRunner& runner, UserDialogs& dialogs,
                                                    const std::string& VideoFileName,
                                                    const std::string& BaseName, int CursorSub, Centis TimeIn,
                                                    Centis TimeOut) {
    const std::optional<CutVideoCommand> cmd =
        CutVideoCommandFor(VideoFileName, BaseName, CursorSub, TimeIn, TimeOut);
    if (!cmd) return nullptr;
    if (PathExists(cmd->output)) {
        dialogs.ShowError(TargetExistsMessage(cmd->output));
        return nullptr;
    }
    const std::string ffmpeg = runner.FindProgram("ffmpeg");
    if (ffmpeg.empty()) {
        dialogs.ShowError("　　没找到＂ffmpeg＂文件，无法进行自动转换，请将它放入本程序的目录中。");
        return nullptr;
    }
    return runner.Start(ffmpeg, cmd->args);
}

}  // namespace tle
