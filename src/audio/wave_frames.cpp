// Frames of a WAV read with pread: no shared file position, so threads may read side by side.
#include "audio/wave_frames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "audio/wave_file.h"

namespace tle {
namespace {

// pread may hand over fewer bytes than asked, so the loop goes on from what has already arrived. A
// result below COUNT therefore means that the file ended or a real error stopped the read; an
// interrupted call is simply repeated.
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

WaveFrames::~WaveFrames() {
    if (m_fd >= 0) ::close(m_fd);
}

bool WaveFrames::Open(const std::string& fileName, int lowestRate) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) return false;
    struct stat st {};
    // Only a regular file has a size that bounds the chunk walk. Anything else gets an empty
    // layout, which fails the test below and closes the descriptor again.
    const bool sized = ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode);
    const int fd = m_fd;
    const WaveLayout layout =
        sized ? ParseWaveLayout([fd](uint64_t o, void* d, size_t c) { return ReadAt(fd, o, d, c); },
                                uint64_t(st.st_size))
              : WaveLayout{};
    const WaveFormat& f = layout.format;
    const bool usable = layout.hasFormat && layout.hasData && f.wFormatTag == 1 && f.wBitsPerSample == 16 &&
                        f.nChannels > 0 && f.nSamplesPerSec >= uint32_t(lowestRate);
    if (!usable) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    m_channels = f.nChannels;
    m_rate = int(f.nSamplesPerSec);
    // A trailing part of a frame is dropped: 1003 bytes of stereo, at 4 bytes a frame, make 250
    // frames.
    m_frames = size_t(layout.dataAvailable / (2 * uint64_t(f.nChannels)));
    m_dataOffset = layout.dataOffset;
    return true;
}

// The reader holds copies of the numbers, not this object, so a later Open does not update it.
FrameReader WaveFrames::Reader() const {
    const int fd = m_fd;
    const uint64_t frameBytes = 2 * uint64_t(m_channels);
    const uint64_t offset = m_dataOffset;
    const size_t frames = m_frames;
    return [fd, frameBytes, offset, frames](int64_t first, size_t count, int16_t* dest) -> size_t {
        // The sign is tested before the cast, and FIRST below FRAMES keeps the subtraction below
        // from wrapping. With 1000 frames, 50 asked for at 990 become 10.
        if (fd < 0 || first < 0 || size_t(first) >= frames) return 0;
        count = std::min(count, frames - size_t(first));
        return ReadAt(fd, offset + uint64_t(first) * frameBytes, dest, count * frameBytes) / frameBytes;
    };
}

}  // namespace tle
