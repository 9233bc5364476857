// The precise magnets of a conditioned WAV, read a window at a time.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "audio/precise_magnets.h"
#include "audio/wave_file.h"

namespace tle {
namespace {

// Repeats pread until COUNT bytes are in, since one call may return fewer or be interrupted by a
// signal. At the file's end or on an error it returns what it has, so callers must look at the
// count.
size_t ReadAt(int fd, uint64_t offset, void* dest, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, static_cast<uint8_t*>(dest) + done, count - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    return done;
}

}  // namespace

bool RefineMagnetsFromWav(const std::string& WavFileName, std::vector<uint8_t>& in,
                          std::vector<uint8_t>& out) {
    const int fd = ::open(WavFileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool sized = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const WaveLayout layout =
        sized ? ParseWaveLayout([fd](uint64_t o, void* d, size_t c) { return ReadAt(fd, o, d, c); },
                                uint64_t(st.st_size))
              : WaveLayout{};
    const WaveFormat& f = layout.format;
    // The rate must divide by 100 because RefineMagnets takes rate / 100 frames as one point:
    // 16000 gives exactly 160, while 11025 would be cut to 110 and drift.
    const bool usable = layout.hasFormat && layout.hasData && f.wFormatTag == 1 && f.wBitsPerSample == 16 &&
                        f.nChannels > 0 && f.nSamplesPerSec >= 100 && f.nSamplesPerSec % 100 == 0;
    if (usable) {
        const uint64_t frameBytes = 2 * uint64_t(f.nChannels);
        const SoundView shape{nullptr, size_t(layout.dataAvailable / frameBytes), f.nChannels,
                              int(f.nSamplesPerSec)};
        const FrameReader read = [&](int64_t first, size_t count, int16_t* dest) -> size_t {
            // FIRST counts frames from the start of the sample data: a stereo frame has 4 bytes,
            // so frame 100 lies 400 bytes past dataOffset. The division below leaves an incomplete
            // last frame out of the count.
            const uint64_t offset = layout.dataOffset + uint64_t(first) * frameBytes;
            return ReadAt(fd, offset, dest, count * frameBytes) / frameBytes;
        };
        RefineMagnets(read, shape, in, out);
    }
    ::close(fd);
    return usable;
}

}  // namespace tle
