#include "audio/mapped_wave.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace tle {

PcmSound MapWaveSamples(const std::string& fileName, uint64_t offset, uint64_t bytes, int channels,
                        int sampleRate) {
    PcmSound sound;
    // The samples must lie on a 2-byte boundary to be read as they are.
    if (bytes < 2 || offset % 2 != 0 || channels <= 0 || sampleRate <= 0) return sound;
    const int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return sound;
    const auto page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    const uint64_t start = offset / page * page;
    const size_t length = static_cast<size_t>(offset - start + bytes);
    // Populated at once, so that playback never waits for the disk. The file stays ours while
    // editing: it is only made again after editing has left and the mapping is gone.
    void* base = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, static_cast<off_t>(start));
    close(fd);
    if (base == MAP_FAILED) return sound;
    const auto* first = reinterpret_cast<const int16_t*>(static_cast<const char*>(base) + (offset - start));
    sound.Mapped =
        std::shared_ptr<const int16_t>(first, [base, length](const int16_t*) { munmap(base, length); });
    sound.MappedCount = static_cast<size_t>(bytes / 2);
    sound.Channels = channels;
    sound.SampleRate = sampleRate;
    return sound;
}

PcmSound ReadWaveSamples(TReadWaveFile& wave) {
    PcmSound sound;
    sound.Channels = wave.FFormat().nChannels;
    sound.SampleRate = static_cast<int>(wave.FFormat().nSamplesPerSec);
    sound.Samples.resize(wave.FSize() / 2);
    if (!wave.Read(sound.Samples.data(), static_cast<uint32_t>(sound.Samples.size() * 2)))
        sound.Samples.clear();
    return sound;
}

}  // namespace tle
