#pragma once

#include <string>
#include <vector>

#include "media/posix_process_runner.h"

namespace tle::test {

// Runs ffmpeg quietly with ARGS; true when it succeeded.
inline bool Ffmpeg(const std::vector<std::string>& args) {
    PosixProcessRunner runner;
    std::vector<std::string> all = {"-nostdin", "-v", "error", "-y"};
    all.insert(all.end(), args.begin(), args.end());
    auto p = runner.Start(runner.FindProgram("ffmpeg"), all);
    return p && p->WaitFor(60000) == 0;
}

// A film of SECONDS: a test picture and a tone, in PATH (the container follows its extension).
inline bool MakeFilm(const std::string& path, double seconds) {
    const std::string d = std::to_string(seconds);
    return Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=" + d, "-f", "lavfi", "-i",
                   "sine=frequency=300:duration=" + d, "-shortest", "-c:v", "mpeg4", "-g", "1", "-c:a", "aac",
                   "file:" + path});
}

// One second of red, then one of blue, ten frames a second, every frame a key frame.
inline bool MakeRedThenBlue(const std::string& path) {
    return Ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=64x48:r=10:d=1", "-f", "lavfi", "-i",
                   "color=c=blue:s=64x48:r=10:d=1", "-filter_complex", "[0:v][1:v]concat=n=2:v=1:a=0[v]",
                   "-map", "[v]", "-c:v", "mpeg4", "-q:v", "1", "-g", "1", "file:" + path});
}

}  // namespace tle::test
