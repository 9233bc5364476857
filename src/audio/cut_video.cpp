/*
 * Copies one subtitle's span of a video into a clip of its own by running ffmpeg in the
 * background. ButtonCutVideoClick builds the command, refuses a taken name, reserves the staging
 * file and starts the process, then hands process and command to a CutVideoJob. While ffmpeg runs,
 * Poll estimates progress from the staging file's size; once it exits, Finish publishes or deletes
 * that file. The stored end result lets later polls return at once and tells the destructor that
 * nothing is left to stop.
 */
#include "audio/cut_video.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "audio/companion_files.h"
#include "audio/preparatory_work.h"
#include "document/exclusive_write.h"
#include "document/time_codes.h"
#include "files/atomic_file.h"

namespace tle {
namespace {

// A size that cannot be read counts as 0, which Poll shows as 1 percent.
int64_t SizeOf(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<int64_t>(size);
}

}  // namespace

std::optional<CutVideoCommand> CutVideoCommandFor(const std::string& VideoFileName,
                                                  const std::string& BaseName, int CursorSub, Centis TimeIn,
                                                  Centis TimeOut, const std::string& token) {
    if (CursorSub < 0) return std::nullopt;
    CutVideoCommand cmd;
    // ffmpeg takes the two-digit hour form: the ASS time with a leading zero.
    const auto ffmpegTime = [](Centis t) { return std::string(1, '0').append(IntToTimeAssStr(t)); };
    // Whatever follows BaseName in the media's name, so that name is expected to begin with
    // BaseName: film.mp4 with film gives .mp4, and CursorSub 0 then makes film-1.mp4.
    const std::string extension =
        VideoFileName.size() > BaseName.size() ? VideoFileName.substr(BaseName.size(), 5) : std::string();
    const std::string stem = BaseName + "-" + std::to_string(CursorSub + 1);
    cmd.output = stem + extension;
    // The part file keeps the extension, which tells ffmpeg the container.
    cmd.staging = stem + "." + token + ".part" + extension;
    // -y is needed because the staging file already exists when ffmpeg starts. With -ss before -i
    // the seek is made in the input, and -t takes a length, not an end time: 1000 to 1500 passes
    // 500.
    cmd.args = {"-nostdin",
                "-y",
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
                FfmpegFileArgument(cmd.staging)};
    return cmd;
}

// Poll divides by the expected size, so it is raised to at least 1.
CutVideoJob::CutVideoJob(std::unique_ptr<RunningProcess> process, CutVideoCommand command,
                         UserDialogs& dialogs, int64_t expectedBytes)
    : m_process(std::move(process)),
      m_command(std::move(command)),
      m_dialogs(dialogs),
      m_expectedBytes(std::max<int64_t>(expectedBytes, 1)) {}

CutVideoJob::~CutVideoJob() {
    if (m_end || !m_process) return;
    m_process->Kill();
    ::unlink(m_command.staging.c_str());
}

CutProgress CutVideoJob::Poll(int waitMs) {
    if (m_end) return CutProgress{false, 100, m_end->Tips, false, m_end->Ok};
    if (const auto status = m_process->WaitFor(waitMs)) return Finish(*status);
    CutProgress p;
    // The percentage is held to 1..99 because the expected size is an estimate: 300 of 1200 bytes
    // gives 25, and a clip that outgrows the estimate waits at 99 until ffmpeg exits.
    p.Running = true;
    p.Percent =
        static_cast<int>(std::clamp<int64_t>(SizeOf(m_command.staging) * 100 / m_expectedBytes, 1, 99));
    p.Tips = "剪视频片断：" + m_command.output + "……";
    return p;
}

CutProgress CutVideoJob::Finish(int status) {
    CutProgress p;
    p.Finished = true;
    p.Percent = 100;
    if (status != 0) {
        ::unlink(m_command.staging.c_str());
        p.Tips = "视频片断没有剪成。";
        m_dialogs.ShowError("　　" + m_command.output + " 没能剪出来（ffmpeg 退出码 " +
                            std::to_string(status) + "），视频文件保持原样。");
    } else {
        // The name was free at the start, but another file may have taken it while ffmpeg ran, so
        // publishing has to test again.
        const CreateResult r = PublishWithoutReplacing(m_command.staging, m_command.output);
        p.Ok = r.Status == CreateStatus::kCreated;
        if (r.Status == CreateStatus::kExists) m_dialogs.ShowError(TargetExistsMessage(m_command.output));
        if (r.Status == CreateStatus::kFailed) {
            m_dialogs.ShowError("　　" + m_command.output + " 无法写入（" + r.Reason + "）。");
        }
        p.Tips = p.Ok ? "视频片断已剪好：" + m_command.output : "视频片断没有剪成。";
    }
    m_end = p;
    return p;
}

std::unique_ptr<CutVideoJob> ButtonCutVideoClick(ProcessRunner& runner, UserDialogs& dialogs,
                                                 const std::string& VideoFileName,
                                                 const std::string& BaseName, int CursorSub, Centis TimeIn,
                                                 Centis TimeOut, int MediaSeconds) {
    std::optional<CutVideoCommand> cmd =
        CutVideoCommandFor(VideoFileName, BaseName, CursorSub, TimeIn, TimeOut, RandomToken());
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
    // The staging file is made now, under a name no other file has, so that two cuts never share it.
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // A new token changes only the staging name, so the check of the output above still holds.
        // Only a taken name is retried; other errors end the loop.
        if (attempt > 0)
            cmd = CutVideoCommandFor(VideoFileName, BaseName, CursorSub, TimeIn, TimeOut, RandomToken());
        fd = ::open(cmd->staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        dialogs.ShowError("　　" + cmd->output + " 无法写入（" + std::strerror(errno) + "）。");
        return nullptr;
    }
    ::close(fd);
    auto process = runner.Start(ffmpeg, cmd->args);
    if (!process) {
        ::unlink(cmd->staging.c_str());
        dialogs.ShowError("　　ffmpeg 无法启动，视频片断没有剪成。");
        return nullptr;
    }
    // A stream copy takes about the media's bytes per second of the span.
    const int64_t span = std::max<int64_t>(int64_t{TimeOut} - TimeIn, 1);
    // Times are in hundredths of a second, hence the 100: 50,000,000 bytes lasting 100 seconds,
    // cut for 500 hundredths, gives 2,500,000. With an unknown length the whole file's size is
    // used, so the bar runs low.
    const int64_t expected = MediaSeconds > 0 ? SizeOf(VideoFileName) * span / (int64_t{MediaSeconds} * 100)
                                              : SizeOf(VideoFileName);
    return std::make_unique<CutVideoJob>(std::move(process), *cmd, dialogs, expected);
}

}  // namespace tle
