#pragma once

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "media/posix_process_runner.h"
#include "support/test_paths.h"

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

// Polls DONE every 10 ms until it holds; false when LIMIT passed first.
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// What the device really played, its left channel without the silences: SDL's disk driver writes
// its output to the file RAW.
inline std::vector<int16_t> PlayedLeft(const std::string& raw) {
    const std::string bytes = ReadBytes(raw);
    std::vector<int16_t> left;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        int16_t v = 0;
        std::memcpy(&v, bytes.data() + i, sizeof v);
        if (v != 0) left.push_back(v);
    }
    return left;
}

}  // namespace tle::test
