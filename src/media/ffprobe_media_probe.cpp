#include "media/ffprobe_media_probe.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tle {
namespace {

// A private file for ffprobe's answer, removed when it goes.
class AnswerFile {
public:
    AnswerFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tle-probe-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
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

// ffprobe's answer to ENTRIES (with SELECT, a stream choice, when not empty), or nothing.
std::optional<std::string> Ask(ProcessRunner& runner, const std::string& path, const std::string& select,
                               const std::string& entries) {
    const std::string ffprobe = runner.FindProgram("ffprobe");
    AnswerFile answer;
    if (ffprobe.empty() || answer.Path().empty()) return std::nullopt;
    std::vector<std::string> args = {"-v", "error"};
    if (!select.empty()) args.insert(args.end(), {"-select_streams", select});
    args.insert(args.end(), {"-show_entries", entries, "-of", "default=noprint_wrappers=1:nokey=1", "-o",
                             answer.Path(), "file:" + path});
    auto process = runner.Start(ffprobe, args);
    if (!process) return std::nullopt;
    const std::optional<int> status = process->WaitFor(10100);
    if (!status) process->Kill();
    if (status != 0) return std::nullopt;
    std::ifstream in(answer.Path());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::optional<double> FfprobeMediaProbe::Duration(const std::string& path) {
    const auto answer = Ask(m_runner, path, "", "format=duration");
    if (!answer) return std::nullopt;
    std::istringstream in(*answer);
    double seconds = 0;
    if (!(in >> seconds) || !(seconds > 0)) return std::nullopt;
    return seconds;
}

std::optional<double> FfprobeMediaProbe::FrameMs(const std::string& path) {
    // "25/1", "24000/1001"; a still picture or a stream without a rate gives "0/0".
    const auto answer = Ask(m_runner, path, "v:0", "stream=avg_frame_rate");
    if (!answer) return std::nullopt;
    std::istringstream in(*answer);
    long long num = 0;
    long long den = 0;
    char slash = 0;
    if (!(in >> num >> slash >> den) || slash != '/' || num <= 0 || den <= 0) return std::nullopt;
    const double ms = 1000.0 * static_cast<double>(den) / static_cast<double>(num);
    if (!(ms > 1.0 && ms < 1000.0)) return std::nullopt;
    return ms;
}

}  // namespace tle
