/*
 * Asks ffprobe for a film's length, picture size or frame duration. Each query goes through one
 * helper, which runs ffprobe with its output sent to a temporary file and returns that file's text
 * once the process has ended with status 0. The callers parse the bare values and turn missing or
 * unusable ones into an empty result. Nothing is kept between calls, so every query starts a new
 * process and blocks until it ends or times out.
 */
#include "media/ffprobe_media_probe.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace tle {
namespace {

// A private file for ffprobe's answer, removed when it goes.
class AnswerFile {
public:
    AnswerFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tle-probe-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        // Only the name is needed, as ffprobe opens the file itself; on failure the path stays
        // empty, which Ask checks.
        if (fd >= 0) {
            ::close(fd);
            m_path = pattern;
        }
    }
    ~AnswerFile() {
        if (!m_path.empty()) std::remove(m_path.c_str());
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// ffprobe's answer to ENTRIES for PATH, its values one a line; nothing when it fails.
std::optional<std::string> Ask(ProcessRunner& runner, const std::string& path,
                               const std::vector<std::string>& entries) {
    const std::string ffprobe = runner.FindProgram("ffprobe");
    AnswerFile answer;
    if (ffprobe.empty() || answer.Path().empty()) return std::nullopt;
    std::vector<std::string> args = {"-v", "error"};
    args.insert(args.end(), entries.begin(), entries.end());
    for (const char* a : {"-of", "default=noprint_wrappers=1:nokey=1", "-o"})
        args.emplace_back(a);
    args.push_back(answer.Path());
    // The file: prefix keeps a name with a colon or leading dash from being read as a protocol or
    // option.
    args.push_back("file:" + path);
    auto process = runner.Start(ffprobe, args);
    if (!process) return std::nullopt;
    const std::optional<int> status = process->WaitFor(10100);
    if (!status) process->Kill();
    // An empty status also differs from 0, so a timeout ends here too.
    if (status != 0) return std::nullopt;
    std::ifstream in(answer.Path());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::optional<double> FfprobeMediaProbe::Duration(const std::string& path) {
    const auto answer = Ask(m_runner, path, {"-show_entries", "format=duration"});
    if (!answer) return std::nullopt;
    std::istringstream in(*answer);
    double seconds = 0;
    if (!(in >> seconds) || !(seconds > 0)) return std::nullopt;
    return seconds;
}

std::optional<PictureSize> FfprobeMediaProbe::Picture(const std::string& path) {
    // Capital V leaves out attached pictures such as cover art.
    const auto answer =
        Ask(m_runner, path, {"-select_streams", "V:0", "-show_entries", "stream=width,height"});
    if (!answer) return std::nullopt;
    std::istringstream in(*answer);
    PictureSize size;
    if (!(in >> size.Width >> size.Height) || size.Width < 1 || size.Height < 1) return std::nullopt;
    return size;
}

std::optional<double> FfprobeMediaProbe::FrameMs(const std::string& path) {
    // "25/1", "24000/1001"; a still picture or a stream without a rate gives "0/0".
    const auto answer =
        Ask(m_runner, path, {"-select_streams", "V:0", "-show_entries", "stream=avg_frame_rate"});
    if (!answer) return std::nullopt;
    std::istringstream in(*answer);
    long long num = 0;
    long long den = 0;
    char slash = 0;
    if (!(in >> num >> slash >> den) || slash != '/' || num <= 0 || den <= 0) return std::nullopt;
    // 24000/1001 gives 1000 * 1001 / 24000, about 41.7 ms.
    const double ms = 1000.0 * static_cast<double>(den) / static_cast<double>(num);
    if (!(ms > 1.0 && ms < 1000.0)) return std::nullopt;
    return ms;
}

}  // namespace tle
