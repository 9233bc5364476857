#include "media/ffmpeg_picture_frames.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace tle {
namespace {

// A private folder for ffprobe's answer and the frame pipe, removed with everything in it.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tle-shots-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~WorkFolder() {
        std::error_code e;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, e);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    bool Ok() const { return !m_path.empty(); }
    std::string File(const char* name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// What ffprobe printed in its flat form (streams.stream.0.start_time="0.023000"), quotes taken off.
std::map<std::string, std::string> ReadAnswer(const std::string& path) {
    std::map<std::string, std::string> entries;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string value = line.substr(eq + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        entries.emplace(line.substr(0, eq), value);
    }
    return entries;
}

double SecondsOr(const std::string& text, double fallback) {
    try {
        const double v = std::stod(text);
        return std::isfinite(v) ? v : fallback;
    } catch (...) {
        return fallback;
    }
}

std::optional<int> Finish(RunningProcess& process) {
    std::optional<int> status = process.WaitFor(10000);
    if (!status) {
        process.Kill();
        status = process.WaitFor(1000);
    }
    return status;
}

}  // namespace

double FrameMsOfRate(const std::string& rate) {
    double num = 0, den = 1;
    const size_t slash = rate.find('/');
    try {
        num = std::stod(rate.substr(0, slash));
        if (slash != std::string::npos) den = std::stod(rate.substr(slash + 1));
    } catch (...) {
        return 0;
    }
    if (!(num > 0) || !(den > 0)) return 0;
    const double fps = num / den;
    // Rates beyond these are time bases, not frame rates.
    return fps >= 1 && fps <= 300 ? 1000.0 / fps : 0;
}

PictureOutcome FfmpegPictureFrames::Probe(const std::string& path, FilmPicture& picture, std::string& rate,
                                          std::string& error) {
    if (m_runner.FindProgram("ffprobe").empty() || m_runner.FindProgram("ffmpeg").empty()) {
        error = "找不到 ffmpeg 或 ffprobe。";
        return PictureOutcome::Failed;
    }
    WorkFolder work;
    if (!work.Ok()) {
        error = "无法创建临时文件夹。";
        return PictureOutcome::Failed;
    }
    const std::string answer = work.File("probe.txt");
    auto probe =
        m_runner.Start(m_runner.FindProgram("ffprobe"),
                       {"-v", "error", "-select_streams", "v:0", "-show_entries",
                        "stream=r_frame_rate,avg_frame_rate,start_time:stream_disposition=attached_pic:"
                        "format=duration,start_time",
                        "-of", "flat", "-o", answer, "file:" + path});
    if (!probe || Finish(*probe) != 0) {
        error = "ffprobe 无法读取此文件。";
        return PictureOutcome::Failed;
    }
    auto entries = ReadAnswer(answer);
    const std::string stream = "streams.stream.0.";
    if (!entries.count(stream + "r_frame_rate") || entries[stream + "disposition.attached_pic"] == "1")
        return PictureOutcome::NoPicture;
    picture = {};
    rate = entries[stream + "avg_frame_rate"];
    picture.FrameMs = FrameMsOfRate(rate);
    if (picture.FrameMs == 0) {
        rate = entries[stream + "r_frame_rate"];
        picture.FrameMs = FrameMsOfRate(rate);
    }
    if (picture.FrameMs == 0) return PictureOutcome::NoPicture;
    picture.Seconds = std::max(0.0, SecondsOr(entries["format.duration"], 0));
    // The player counts time from the file's start; the picture may begin a little later (a
    // container that starts the sound first). Whole frames of that count; a part of one does not
    // change which frames a time on the film's frame grid shows.
    const double late =
        SecondsOr(entries[stream + "start_time"], 0) - SecondsOr(entries["format.start_time"], 0);
    picture.StartSeconds = std::max(0.0, late);
    if (late > 0)
        picture.FirstFrame = static_cast<int64_t>(std::floor(late * 1000.0 / picture.FrameMs + 1e-6));
    return PictureOutcome::Done;
}

PictureOutcome FfmpegPictureFrames::Run(const std::vector<std::string>& args, int width, int height,
                                        const std::function<bool(const uint8_t* rgb)>& onFrame,
                                        std::string& error) {
    WorkFolder work;
    if (!work.Ok()) {
        error = "无法创建临时文件夹。";
        return PictureOutcome::Failed;
    }
    const std::string pipe = work.File("frames");
    if (::mkfifo(pipe.c_str(), 0600) != 0) {
        error = "无法创建管道。";
        return PictureOutcome::Failed;
    }
    // Opened before ffmpeg starts, without waiting for a writer; reads then wait for data by poll.
    Descriptor in(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.Get() < 0) {
        error = "无法打开管道。";
        return PictureOutcome::Failed;
    }
    std::vector<std::string> all = args;
    all.insert(all.end(), {"-f", "rawvideo", "-y", "file:" + pipe});
    auto decoder = m_runner.Start(m_runner.FindProgram("ffmpeg"), all);
    if (!decoder) {
        error = "无法启动 ffmpeg。";
        return PictureOutcome::Failed;
    }
    const size_t frameBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    std::vector<uint8_t> frame(frameBytes);
    size_t filled = 0;
    bool connected = false;
    for (;;) {
        const ssize_t got = ::read(in.Get(), frame.data() + filled, frameBytes - filled);
        if (got > 0) {
            connected = true;
            filled += static_cast<size_t>(got);
            if (filled == frameBytes) {
                filled = 0;
                if (!onFrame(frame.data())) {
                    decoder->Kill();
                    return PictureOutcome::Stopped;
                }
            }
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) {
            connected = true;
            pollfd p{in.Get(), POLLIN, 0};
            ::poll(&p, 1, 200);
            continue;
        }
        if (got < 0) break;
        // No writer: not there yet, or gone.
        if (connected || decoder->WaitFor(5)) break;
    }
    const std::optional<int> status = Finish(*decoder);
    if (status != 0) {
        error = "ffmpeg 解码画面失败。";
        return PictureOutcome::Failed;
    }
    return PictureOutcome::Done;
}

namespace {

// ffmpeg's arguments that decode the film at PATH (from START seconds on, when above 0) to
// WIDTH x HEIGHT RGB; the output is added by the caller.
std::vector<std::string> DecodeArguments(const std::string& path, int width, int height, double start,
                                         const std::vector<std::string>& decoderOptions,
                                         const std::string& lastFilter) {
    // The loop filter only polishes the picture, which is looked at small.
    std::vector<std::string> args = {"-nostdin", "-v", "error", "-skip_loop_filter", "all"};
    args.insert(args.end(), decoderOptions.begin(), decoderOptions.end());
    if (start > 0) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.6f", start);
        args.insert(args.end(), {"-ss", seconds});
    }
    // A large picture is first thinned quickly to 256x144, then averaged down: as good as averaging
    // it whole, and cheaper.
    std::string filters =
        "setpts=PTS-STARTPTS,scale=w=min(iw\\,256):h=min(ih\\,144):flags=fast_bilinear,scale=" +
        std::to_string(width) + ":" + std::to_string(height) + ":flags=area";
    if (!lastFilter.empty()) filters += "," + lastFilter;
    args.insert(args.end(), {"-i", "file:" + path, "-map", "0:v:0", "-an", "-sn", "-dn", "-vf", filters});
    args.insert(args.end(), {"-pix_fmt", "rgb24"});
    return args;
}

}  // namespace

PictureOutcome FfmpegPictureFrames::DecodeAll(const std::string& path, int width, int height, bool quickly,
                                              const std::function<void(const FilmPicture&)>& onStart,
                                              const std::function<bool(const uint8_t* rgb)>& onFrame,
                                              std::string& error) {
    FilmPicture picture;
    std::string rate;
    const PictureOutcome probed = Probe(path, picture, rate, error);
    if (probed != PictureOutcome::Done) return probed;
    // Frames no other frame refers to are not decoded at all when asked (a B-frame that is a
    // reference is, so that every decoded picture stays whole); the frame-rate filter then puts each
    // decoded frame on its own place of the constant-rate grid and repeats it over the gaps.
    std::vector<std::string> args = DecodeArguments(
        path, width, height, 0,
        quickly ? std::vector<std::string>{"-skip_frame", "noref"} : std::vector<std::string>{},
        "fps=" + rate);
    args.insert(args.end(), {"-fps_mode", "passthrough"});
    onStart(picture);
    return Run(args, width, height, onFrame, error);
}

PictureOutcome FfmpegPictureFrames::Decode(const std::string& path, int width, int height,
                                           const std::function<void(const FilmPicture&)>& onStart,
                                           const std::function<bool(const uint8_t* rgb)>& onFrame,
                                           std::string& error) {
    return DecodeAll(path, width, height, false, onStart, onFrame, error);
}

PictureOutcome FfmpegPictureFrames::DecodeQuickly(const std::string& path, int width, int height,
                                                  const std::function<void(const FilmPicture&)>& onStart,
                                                  const std::function<bool(const uint8_t* rgb)>& onFrame,
                                                  std::string& error) {
    return DecodeAll(path, width, height, true, onStart, onFrame, error);
}

PictureOutcome FfmpegPictureFrames::DecodeSpan(const std::string& path, int width, int height,
                                               const FilmPicture& picture, int64_t first, int64_t count,
                                               const std::function<bool(const uint8_t* rgb)>& onFrame,
                                               std::string& error) {
    if (m_runner.FindProgram("ffmpeg").empty()) {
        error = "找不到 ffmpeg 或 ffprobe。";
        return PictureOutcome::Failed;
    }
    // An exact seek: ffmpeg decodes from the key frame before and hands over the frames from half a
    // frame before FIRST's time on, so rounded times still find it.
    const double start =
        first > 0 ? picture.StartSeconds + (static_cast<double>(first) - 0.5) * picture.FrameMs / 1000.0 : 0;
    std::vector<std::string> args = DecodeArguments(path, width, height, start, {}, "");
    args.insert(args.end(), {"-fps_mode", "passthrough", "-frames:v", std::to_string(count)});
    return Run(args, width, height, onFrame, error);
}

}  // namespace tle
