#include "audio/creat_ws.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <utility>

#include "audio/companion_files.h"
#include "files/atomic_file.h"
#include "files/media_files.h"

namespace tle {
namespace {

template <typename Bytes>
std::string_view AsBytes(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

constexpr const char* kIndent = "　　";
constexpr const char* kNotWave = " 文件不对，请重新转换。";
constexpr const char* kUnsupported = " 的格式不支持，请重新转换。";
constexpr const char* kNotPcm = " 请转换成非压缩式的windows PCM格式。";
constexpr const char* kNot16Bit = " 请转换成16位的格式。";
constexpr const char* kBadRate = " 的采样率不能被100整除。";
constexpr const char* kCannotWrite = " 无法写入，请检查文件夹是否可写、磁盘空间是否足够。";

// A file opened with POSIX calls, closed when it goes.
class Fd {
public:
    Fd(const std::string& path, int flags) : m_fd(::open(path.c_str(), flags | O_CLOEXEC, 0644)) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    bool Ok() const { return m_fd >= 0; }
    uint64_t Size() const {
        struct stat st {};
        return ::fstat(m_fd, &st) == 0 ? uint64_t(st.st_size) : 0;
    }
    size_t ReadAt(uint64_t offset, void* dest, size_t count) const {
        size_t done = 0;
        while (done < count) {
            const ssize_t n =
                ::pread(m_fd, static_cast<uint8_t*>(dest) + done, count - done, off_t(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += size_t(n);
        }
        return done;
    }
    bool WriteAt(uint64_t offset, const void* bytes, size_t count) {
        size_t done = 0;
        while (done < count) {
            const ssize_t n =
                ::pwrite(m_fd, static_cast<const uint8_t*>(bytes) + done, count - done, off_t(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    }
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

WaveLayout ReadLayout(const Fd& file) {
    return ParseWaveLayout(
        [&file](uint64_t offset, void* dest, size_t count) { return file.ReadAt(offset, dest, count); },
        file.Size());
}

// The sound is worked on a chunk of blocks at a time, so that a film of any length needs little
// memory. A chunk holds at least 128 blocks: more than the 99 blocks by which the clipping
// prevention reaches back, so a chunk's gains are final once the next chunk has been tested.
// Chunks of about 512 KiB keep both in the processor's cache between reading, testing, scaling
// and writing, and spare the thousands of page faults that fresh megabytes would cost.
class WaveChunks {
public:
    WaveChunks(uint64_t blockBytes, size_t N)
        : m_blocks(std::min<size_t>(std::max<size_t>(128, size_t((512u << 10) / blockBytes)),
                                    std::max<size_t>(N, 1))),
          m_memory(2 * m_blocks * blockBytes / 2),
          m_current(m_memory.data()),
          m_previous(m_memory.data() + m_blocks * blockBytes / 2) {}
    size_t Blocks() const { return m_blocks; }
    int16_t* Current() { return m_current; }
    int16_t* Previous() { return m_previous; }
    void Swap() { std::swap(m_current, m_previous); }

private:
    size_t m_blocks;
    BlockList<int16_t> m_memory;
    int16_t* m_current;
    int16_t* m_previous;
};

struct Sound {
    WaveLayout layout;
    WaveShape shape;
    size_t N = 0;
    uint64_t blockBytes = 0;

    uint64_t OffsetOf(size_t block) const { return layout.dataOffset + block * blockBytes; }
    size_t BytesOf(size_t blocks) const { return size_t(blocks * blockBytes); }
};

bool Measure(const Fd& wav, const Sound& s, WaveChunks& chunks, BlockList<int32_t>& peak,
             ProgressRatchet& progress) {
    for (size_t b0 = 0; b0 < s.N; b0 += chunks.Blocks()) {
        const size_t count = std::min(chunks.Blocks(), s.N - b0);
        if (wav.ReadAt(s.OffsetOf(b0), chunks.Current(), s.BytesOf(count)) != s.BytesOf(count)) return false;
        MeasureBlocks(chunks.Current(), b0, count, s.shape, s.N, peak, progress);
    }
    return true;
}

// Rewrites the WAV in place: each block is tested for clipping and, once the gains around it are
// final, scaled. The header and everything after the blocks stay as they are.
bool RewriteConditioned(Fd& wav, const Sound& s, BlockList<float>& gain, WaveChunks& chunks,
                        PreparationView& view, ProgressRatchet& progress) {
    const ConditionSpan span = ConditionSpanOf(s.layout.dataAvailable, s.shape);
    const int64_t wordsPerBlock = int64_t(s.blockBytes / 2);
    auto applyAndWrite = [&](int16_t* samples, size_t b0, size_t count) {
        for (size_t l = b0; l < b0 + count && int64_t(l) <= span.L; ++l) {
            ApplyGainToBlock(samples + int64_t(l - b0) * wordsPerBlock, int64_t(l), span, gain[l]);
        }
        return wav.WriteAt(s.OffsetOf(b0), samples, s.BytesOf(count));
    };
    size_t previous = 0, previousCount = 0;
    for (size_t b0 = 0; b0 < s.N; b0 += chunks.Blocks()) {
        const size_t count = std::min(chunks.Blocks(), s.N - b0);
        int16_t* samples = chunks.Current();
        if (wav.ReadAt(s.OffsetOf(b0), samples, s.BytesOf(count)) != s.BytesOf(count)) return false;
        for (size_t l = b0; l < b0 + count && int64_t(l) <= span.L; ++l) {
            PreventClippingInBlock(samples + int64_t(l - b0) * wordsPerBlock, int64_t(l), span, gain);
            if (span.L > 0) progress.Advance(71 + int((28 * int64_t(l)) / span.L));
        }
        if (previousCount > 0 && !applyAndWrite(chunks.Previous(), previous, previousCount)) return false;
        if (previousCount == 0) view.ShowTips("调整WAV音量。WAV文件较大，存盘时不要强制关闭程序。");
        chunks.Swap();
        previous = b0;
        previousCount = count;
    }
    return previousCount == 0 || applyAndWrite(chunks.Previous(), previous, previousCount);
}

}  // namespace

std::string CheckWaveHeader(const WaveLayout& layout, WaveShape& shape) {
    const WaveFormat& f = layout.format;
    if (!layout.riffWave || !layout.hasFormatChunk) return kNotWave;
    if (layout.formatSize != 16 && layout.formatSize != 18) return kUnsupported;
    if (!layout.hasFormat) return kNotWave;
    if (f.wFormatTag != 1) return kNotPcm;
    shape.Channels = f.nChannels;
    if (f.wBitsPerSample != 16) return kNot16Bit;
    // Without a channel or at a rate below 100 Hz there is no block of 10 ms to work on.
    if (f.nChannels == 0 || f.nSamplesPerSec == 0) return kUnsupported;
    if (f.nSamplesPerSec % 100 != 0) return kBadRate;
    shape.SamplesPer10ms = int(f.nSamplesPerSec / 100);
    if (!layout.hasData || WholeBlocks(layout.dataAvailable, shape) == 0) return kNotWave;
    return {};
}

std::optional<std::string> UnusableWave(const std::string& wavName, bool* holdsSound) {
    if (holdsSound) *holdsSound = false;
    Fd wav(wavName, O_RDONLY);
    if (!wav.Ok()) return std::string(kNotWave);
    WaveShape shape;
    const WaveLayout layout = ReadLayout(wav);
    if (holdsSound) *holdsSound = layout.riffWave && layout.hasData && layout.dataAvailable >= 64 * 1024;
    std::string refusal = CheckWaveHeader(layout, shape);
    if (refusal.empty()) return std::nullopt;
    return refusal;
}

bool CreatWs(const AnalysisFiles& files, const AnalysisSettings& settings, UserDialogs& dialogs,
             PreparationView& view, WaveShape& shape) {
    const std::string& wavName = files.WavFileName;
    // One analysis of a film at a time: a second one waits for the first and then finds its files.
    FileWriteLock analysing;
    if (auto busy = LockForWriting(wavName, analysing)) {
        dialogs.ShowError(kIndent + wavName + "：" + *busy);
        return false;
    }
    Fd wav(wavName, O_RDONLY);
    Sound s;
    if (wav.Ok()) s.layout = ReadLayout(wav);
    const std::string refusal = CheckWaveHeader(s.layout, shape);
    if (!refusal.empty()) {
        dialogs.ShowError(kIndent + wavName + refusal);
        return false;
    }
    if (PathExists(files.WsFileName) && PathExists(files.AiFileName)) return true;

    s.shape = shape;
    s.N = WholeBlocks(s.layout.dataAvailable, shape);
    s.blockBytes = uint64_t(shape.SamplesPer10ms) * uint64_t(shape.Channels) * 2;
    WaveChunks chunks(s.blockBytes, s.N);
    ProgressRatchet progress(view);

    view.ShowTips("由WAV生成WS。WAV文件较大，存盘时短暂失去响应属正常现象。");
    progress.Start(66);
    BlockList<int32_t> peak(2 * CapacityFor(s.N), 0);
    if (!Measure(wav, s, chunks, peak, progress)) {
        dialogs.ShowError(kIndent + wavName + kNotWave);
        return false;
    }
    view.ShowTips("测算音量动态……");
    BlockList<float> gain = VolumeDynamics(peak, s.N, settings);
    BlockList<int32_t> level = LevelsOf(std::move(peak), gain);
    const BlockList<int8_t> summary = MakeWaveSummary(level, s.N, settings);
    progress.Start(69);
    view.ShowTips("生成磁石……");
    // The magnets are found before the rewrite, so the bar moves on from the rewrite's steps.
    SilentPreparationView silent;
    ProgressRatchet magnetProgress(silent);
    const BlockList<uint8_t> magnets = FindMagnets(std::move(level), s.N, settings, magnetProgress);

    // Nothing has changed yet when the companion files or the WAV cannot be written. Each file is
    // staged beside its name, and put in place only once the WAV is rewritten; what an analysis that
    // was stopped left there goes first.
    RemoveStaleWorkFiles({files.WsFileName, files.AiFileName});
    Fd rewrite(wavName, O_RDWR);
    StagedFile ws;
    StagedFile ai;
    if (!rewrite.Ok() || ws.Write(files.WsFileName, AsBytes(summary)) ||
        ai.Write(files.AiFileName, AsBytes(magnets)) || !MarkBusy(wavName)) {
        dialogs.ShowError(kIndent + wavName + kCannotWrite);
        return false;
    }
    view.ShowTips("预防爆音……");
    progress.Advance(71);
    const bool rewritten = RewriteConditioned(rewrite, s, gain, chunks, view, progress) && rewrite.Close();
    view.ShowTips("WAV文件存盘。若强制关闭程序，请删除WAV文件重新开始。");
    if (!rewritten || ws.Commit() || ai.Commit()) {
        // A WAV rewritten only in part is of no use: it is extracted again at the next open.
        ws.Drop();
        ai.Drop();
        RemoveIfPresent(files.WsFileName);
        RemoveIfPresent(files.AiFileName);
        RemoveIfPresent(wavName);
        ClearBusy(wavName);
        dialogs.ShowError(kIndent + wavName + kCannotWrite);
        return false;
    }
    ClearBusy(wavName);
    view.SetCaption(std::string(HomeCaption));
    view.ShowProgress(100);
    return true;
}

}  // namespace tle
