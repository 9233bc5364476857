/*
 * Brings a film's companion files up to date: its sound is extracted to a WAV by ffmpeg and
 * analysed, then the subtitles are loaded. PreparatoryWork runs these steps in order and skips
 * extraction or analysis when their results are already there and usable. Extract chooses a sound
 * format from the probed length and passes it to RunFfmpeg, which waits first for the WAV to
 * appear and then for the process to end. State between two opens lives on disk: a busy mark set
 * around the extraction shows the next open that a WAV was left half made.
 */
#include "audio/preparatory_work.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "audio/analysis.h"
#include "audio/companion_files.h"
#include "audio/creat_ws.h"
#include "files/atomic_file.h"

namespace tle {
namespace {

constexpr const char* kIndent = "　　";

struct FormatTry {
    int channels;
    int rate;
};
// Ordered from the most data per second to the least, because ChooseExtractionFormat takes the
// first entry that fits; a new entry must keep that order. The last one is also the fallback.
constexpr FormatTry kTries[18] = {{2, 48000}, {2, 44100}, {2, 38000}, {2, 32000}, {2, 24000}, {2, 20000},
                                  {2, 16000}, {1, 24000}, {1, 20000}, {1, 16000}, {1, 13000}, {1, 10000},
                                  {1, 8000},  {1, 6000},  {1, 4000},  {1, 3000},  {1, 2000},  {1, 2000}};

std::string NoFfmpegMessage() {
    return std::string(kIndent) + "没找到＂ffmpeg＂文件，无法进行自动转换，请将它放入本程序的目录中。\n\n" +
           kIndent + "或者请手工生成WAV文件。";
}
std::string CannotOpenMessage(const std::string& path) {
    return kIndent + path + " 是否在播放器中打开了？\n" + kIndent + "请关闭播放器再重试。";
}
// The limits named in the text are those Extract tests, so the two change together.
std::string UnknownFormatMessage(const std::string& path) {
    return std::string(kIndent) + "libmpv 无法识别 " + path +
           " 的格式，请安装通用解码器FFmpeg（libavcodec），官网 https://ffmpeg.org/ 。"
           "只能打开长度在2秒到16777秒之间的媒体。";
}
std::string NoWavMessage(const std::string& path) {
    return kIndent + path + " 无法抠出声音文件，请手工转换。";
}
std::string TooSmallMessage(const std::string& path) {
    return kIndent + path + " 无法抠出声音WAV文件，请手工转换。!";
}

// In bytes; a WAV of exactly this size still passes both tests that use it.
constexpr uint64_t kSmallestWav = 64 * 1024;

std::optional<uint64_t> ReadableSize(const std::string& path);

bool WavUsable(const std::string& wav) {
    const std::optional<uint64_t> size = ReadableSize(wav);
    return size && *size >= kSmallestWav && !UnusableWave(wav);
}

// An unusable WAV that holds sound in a form we cannot use (one the user may have made) stays beside
// the film under another name; anything else is nothing worth keeping.
void SetAside(const std::string& wav) {
    bool holdsSound = false;
    UnusableWave(wav, &holdsSound);
    std::error_code ec;
    if (holdsSound) {
        // When the rename fails, control falls through to the removal: the path has to be free,
        // since PreparatoryWork extracts only when no WAV is there.
        std::filesystem::rename(wav, SideFileName(wav, ".unusable"), ec);
        if (!ec) return;
    }
    RemoveIfPresent(wav);
}

// The media's size in bytes; nothing when it cannot be opened for reading.
std::optional<uint64_t> ReadableSize(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    const bool ok = fseeko(f, 0, SEEK_END) == 0;
    // A failed seek gives -1, the value ftello itself returns on error, so one test covers both.
    const off_t size = ok ? ftello(f) : -1;
    std::fclose(f);
    if (size < 0) return std::nullopt;
    return uint64_t(size);
}

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // equivalent also catches links and other spellings of one path. With EC it does not throw,
    // and a WAV that does not exist yet counts as a different file.
    return a == b || std::filesystem::equivalent(a, b, ec);
}

}  // namespace

ExtractionFormat ChooseExtractionFormat(int MediaSeconds, int limit) {
    for (const FormatTry& t : kTries) {
        // In thousands of bytes, at two bytes a sample. For 7200 seconds, mono 20000 gives 200 *
        // 7200 * 2 / 10 = 288000, too much for the default limit; mono 16000 gives 230400 and is
        // taken.
        const int64_t estimate = (int64_t(t.rate / 100) * MediaSeconds * t.channels * 2) / 10;
        if (estimate < limit) return {t.channels, t.rate};
    }
    return {kTries[17].channels, kTries[17].rate};
}

std::string FfmpegFileArgument(const std::string& path) {
    return "file:" + path;
}

std::vector<std::string> ExtractionArguments(const std::string& VideoFileName, const std::string& WavFileName,
                                             ExtractionFormat format) {
    // With -nostdin ffmpeg cannot ask whether to overwrite, so the WAV must not exist when it
    // starts. The options after -i apply to the output.
    return {"-nostdin",
            "-i",
            FfmpegFileArgument(VideoFileName),
            "-f",
            "wav",
            "-ac",
            std::to_string(format.channels),
            "-ar",
            std::to_string(format.rate),
            FfmpegFileArgument(WavFileName)};
}

void MediaPreparation::Fail(const std::string& text) {
    m_dialogs.ShowError(text);
    m_view.HideProgress();
}

PreparationResult MediaPreparation::PreparatoryWork(const OpenFiles& files, const AnalysisSettings& settings,
                                                    const std::function<bool()>& subtitleLoad) {
    PreparationResult result;
    // Ends silently with both flags false: neither ready nor a failure that clears FilesReady.
    if (!IsRegularFile(files.VideoFileName)) return result;
    // The conditioning rewrites the WAV: it must never be the user's own media.
    if (SameFile(files.VideoFileName, files.WavFileName)) {
        result.FilesReadyCleared = true;
        Fail(NoWavMessage(files.VideoFileName));
        return result;
    }
    // A WAV left behind by an interrupted extraction or rewrite is made again.
    if (IsBusy(files.WavFileName)) {
        // The WAV goes before its mark: if the program stops between the two, the mark still
        // stands and the next open repeats the cleanup.
        RemoveIfPresent(files.WavFileName);
        ClearBusy(files.WavFileName);
    }
    // The conditioned WAV is ours: one that cannot serve (empty, cut short, random bytes, not a
    // 16-bit PCM WAV) is made again from the film.
    if (PathExists(files.WavFileName) && !WavUsable(files.WavFileName)) SetAside(files.WavFileName);
    if (!PathExists(files.WavFileName) && !Extract(files, result)) return result;

    // The extracted sound is what must be there: a small media (a short compressed sound) is fine.
    const std::optional<uint64_t> size = ReadableSize(files.WavFileName);
    // A freshly extracted WAV has so far been judged only by ffmpeg's exit status, so its size is
    // tested here.
    if (!size || *size < kSmallestWav) {
        // Nothing to keep: the next open extracts it again.
        RemoveIfPresent(files.WavFileName);
        result.FilesReadyCleared = true;
        Fail(TooSmallMessage(files.VideoFileName));
        return result;
    }

    // A damaged pair counts as missing.
    if (!CompanionFilesUsable(files.WsFileName, files.AiFileName)) {
        // Both go even if one is good, as CreatWs is given both paths and makes them from the same
        // sound.
        RemoveIfPresent(files.WsFileName);
        RemoveIfPresent(files.AiFileName);
    }
    if (!PathExists(files.WsFileName) || !PathExists(files.AiFileName)) {
        m_view.ShowProgress(66);
        const AnalysisFiles analysisFiles{files.WavFileName, files.WsFileName, files.AiFileName};
        if (!CreatWs(analysisFiles, settings, m_dialogs, m_view, result.shape)) {
            // The subtitles are not read after a failed analysis: the open ends here.
            m_view.HideProgress();
            result.FilesReadyCleared = true;
            return result;
        }
    }

    // An empty function counts as loaded, so a caller without subtitles still gets ok.
    const bool loaded = subtitleLoad ? subtitleLoad() : true;
    m_view.HideProgress();
    result.ok = loaded;
    result.FilesReadyCleared = !loaded;
    return result;
}

bool MediaPreparation::Extract(const OpenFiles& files, PreparationResult& result) {
    const std::string& video = files.VideoFileName;
    // Stale analysis files belong to another sound.
    RemoveIfPresent(files.WsFileName);
    RemoveIfPresent(files.AiFileName);
    m_view.ShowProgress(1);

    const std::string ffmpeg = m_runner.FindProgram("ffmpeg");
    if (ffmpeg.empty()) {
        Fail(NoFfmpegMessage());
        return false;
    }
    m_view.ShowTips("检查视频文件，请不要结束ffmpeg进程，不要干预WAV文件的处理。");
    const std::optional<uint64_t> size = ReadableSize(video);
    if (!size) {
        m_dialogs.ShowError(CannotOpenMessage(video));
        m_view.HideTips();
        m_view.HideProgress();
        return false;
    }
    const uint64_t sixteenMiB = *size >> 24;

    const std::optional<double> duration = m_probe.Duration(video);
    // The cap keeps the conversion within int. The fraction is dropped: 1.9 seconds becomes 1 and
    // is refused, 16777.9 is accepted.
    result.MediaSeconds = duration ? static_cast<int>(std::min(*duration, 1e9)) : 0;
    if (!duration || result.MediaSeconds < 2 || result.MediaSeconds > 16777) {
        result.FilesReadyCleared = true;
        Fail(UnknownFormatMessage(video));
        return false;
    }
    // Estimates the polling rounds from length and size. 7200 seconds and 4 GiB give 3600 * 256 =
    // 921600, whose root 960 makes 961 rounds. A file under 16 MiB counts as one unit, and the
    // added 1 keeps the divisor in WaitForExit above zero.
    const double product = double(result.MediaSeconds / 2) * double(std::max<uint64_t>(sixteenMiB, 1));
    const int expectedWaits = std::min(static_cast<int>(std::sqrt(product)) + 1, 20000);

    const ExtractionFormat format = ChooseExtractionFormat(result.MediaSeconds);
    if (!RunFfmpeg(ffmpeg, files, format, expectedWaits)) {
        result.FilesReadyCleared = true;
        return false;
    }
    return true;
}

bool MediaPreparation::RunFfmpeg(const std::string& ffmpeg, const OpenFiles& files, ExtractionFormat format,
                                 int expectedWaits) {
    // Set before ffmpeg starts, so that no partial WAV can exist without the mark.
    MarkBusy(files.WavFileName);
    std::unique_ptr<RunningProcess> process =
        m_runner.Start(ffmpeg, ExtractionArguments(files.VideoFileName, files.WavFileName, format));
    m_view.ShowTips("等待WAV生成……");
    m_view.ShowProgress(2);
    // A process that could not be started is null and goes straight to the cleanup below.
    bool done = process && WaitForWav(*process, files.WavFileName);
    if (done) {
        m_view.ShowProgress(4);
        done = WaitForExit(*process, expectedWaits);
    }
    if (done) {
        ClearBusy(files.WavFileName);
        return true;
    }
    // A WAV that ffmpeg did not finish would be taken unchanged at the next open: it goes.
    if (process) process->Kill();
    RemoveIfPresent(files.WavFileName);
    ClearBusy(files.WavFileName);
    // A cancelled wait is no error to report, so only the bar is hidden.
    if (!m_view.CancelRequested()) {
        Fail(NoWavMessage(files.VideoFileName));
    } else {
        m_view.HideProgress();
    }
    return false;
}

bool MediaPreparation::WaitForWav(RunningProcess& process, const std::string& wav) {
    for (int attempt = 0; attempt < 301; ++attempt) {
        if (PathExists(wav)) return true;
        if (m_view.CancelRequested()) return false;
        // A short media may be finished before its WAV is first seen. WaitForExit then asks the
        // ended process again and relies on getting its status once more.
        if (const std::optional<int> status = process.WaitFor(100)) return *status == 0 && PathExists(wav);
    }
    // The file may have appeared during the last wait.
    return PathExists(wav);
}

// Only exit status 0 is success; after 10000 rounds it gives up and RunFfmpeg kills the process.
bool MediaPreparation::WaitForExit(RunningProcess& process, int expectedWaits) {
    for (int t = 0; t < 10000; ++t) {
        if (m_view.CancelRequested()) return false;
        if (const std::optional<int> status = process.WaitFor(200)) return *status == 0;
        // Starts at the 4 RunFfmpeg has shown and stops at the 66 where the analysis takes over.
        // With 961 expected rounds it reaches 44 at t = 423 and 66 at t = 635, then holds there
        // however long ffmpeg still runs.
        const int position = std::clamp(t * 100 / expectedWaits, 4, 66);
        m_view.ShowProgress(position);
        if (position == 44) m_view.ShowTips("等待WAV生成。若强制结束ffmpeg进程，请删除WAV文件重新开始。");
    }
    return false;
}

}  // namespace tle
