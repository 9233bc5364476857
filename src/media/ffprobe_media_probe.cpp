/*
 * Gets the length of a media file by running ffprobe as a child process that writes the bare
 * number of seconds to a temporary file, then parsing that file. The temporary file is removed on
 * every return path, and a missing program, a failed run or an unusable number gives an empty
 * result.
 */
#include "media/ffprobe_media_probe.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tle {
namespace {

// A private file for ffprobe's answer, removed when it goes.
class AnswerFile {
public:
    AnswerFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tle-probe-XXXXXX").string();
        // mkstemp writes the name it created over the X's in place, so pattern then holds the real
        // path.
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

}  // namespace

std::optional<double> FfprobeMediaProbe::Duration(const std::string& path) {
    const std::string ffprobe = m_runner.FindProgram("ffprobe");
    AnswerFile answer;
    if (ffprobe.empty() || answer.Path().empty()) return std::nullopt;
    auto process =
        m_runner.Start(ffprobe, {"-v", "error", "-show_entries", "format=duration", "-of",
                                 "default=noprint_wrappers=1:nokey=1", "-o", answer.Path(), "file:" + path});
    if (!process) return std::nullopt;
    const std::optional<int> status = process->WaitFor(10100);
    if (!status) process->Kill();
    // An empty status also differs from 0, so a probe killed after 10.1 seconds leaves here too.
    if (status != 0) return std::nullopt;
    std::ifstream in(answer.Path());
    double seconds = 0;
    if (!(in >> seconds) || !(seconds > 0)) return std::nullopt;
    return seconds;
}

}  // namespace tle
