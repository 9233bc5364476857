#include "audio/mapped_wave.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <mutex>

namespace tle {
namespace {

// A mapped file that shrinks under its mapping (ffmpeg extracting the WAV again in place, a
// truncate) makes every read of a page past its new end raise SIGBUS, which would end the program.
// The handler puts zero pages in place of the rest of such a mapping and lets the read go on: what
// lies past the end is heard as silence. The ranges live here because a signal handler can reach
// nothing else; they are the program's only such state.
struct GuardedRange {
    std::atomic<uintptr_t> Begin{0};
    std::atomic<uintptr_t> End{0};
};
constexpr size_t kGuarded = 64;
std::array<GuardedRange, kGuarded> g_ranges;
std::atomic<uint64_t> g_faults{0};
struct sigaction g_previous {};
std::once_flag g_installed;

void OnSigbus(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    for (GuardedRange& range : g_ranges) {
        const uintptr_t begin = range.Begin.load(std::memory_order_acquire);
        const uintptr_t end = range.End.load(std::memory_order_acquire);
        if (begin == 0 || address < begin || address >= end) continue;
        const uintptr_t from = address / page * page;
        void* zeros = ::mmap(reinterpret_cast<void*>(from), end - from, PROT_READ,
                             MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (zeros != MAP_FAILED) {
            g_faults.fetch_add(1, std::memory_order_relaxed);
            return;
        }
    }
    // Not one of ours: whatever handled the signal before handles it now.
    if (g_previous.sa_flags & SA_SIGINFO) {
        g_previous.sa_sigaction(signal, info, context);
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
    } else {
        ::sigaction(SIGBUS, &g_previous, nullptr);  // the fault repeats and ends the program
    }
}

void InstallGuard() {
    std::call_once(g_installed, [] {
        struct sigaction action {};
        action.sa_sigaction = OnSigbus;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &g_previous);
    });
}

GuardedRange* Guard(const void* base, size_t length) {
    InstallGuard();
    const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<uintptr_t>(base);
    for (GuardedRange& range : g_ranges) {
        uintptr_t free = 0;
        if (range.Begin.compare_exchange_strong(free, begin, std::memory_order_acq_rel)) {
            range.End.store(begin + (length + page - 1) / page * page, std::memory_order_release);
            return &range;
        }
    }
    return nullptr;
}

void Unguard(GuardedRange* range) {
    if (range == nullptr) return;
    range->End.store(0, std::memory_order_release);
    range->Begin.store(0, std::memory_order_release);
}

}  // namespace

uint64_t ShrunkMappingFaults() {
    return g_faults.load(std::memory_order_relaxed);
}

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
    GuardedRange* guard = Guard(base, length);
    if (guard == nullptr) {
        // More mappings than guards: this one is read into memory instead.
        munmap(base, length);
        return sound;
    }
    const auto* first = reinterpret_cast<const int16_t*>(static_cast<const char*>(base) + (offset - start));
    sound.Mapped = std::shared_ptr<const int16_t>(first, [base, length, guard](const int16_t*) {
        Unguard(guard);
        munmap(base, length);
    });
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
