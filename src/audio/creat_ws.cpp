#include "audio/creat_ws.h"

#include "audio/companion_files.h"
#include "files/media_files.h"

namespace tle {
namespace {

constexpr const char* kIndent = "　　";
constexpr const char* kNotWave = " 文件不对，请重新转换。";
constexpr const char* kUnsupported = " 的格式不支持，请重新转换。";
constexpr const char* kNotPcm = " 请转换成非压缩式的windows PCM格式。";
constexpr const char* kNot16Bit = " 请转换成16位的格式。";
constexpr const char* kBadRate = " 的采样率不能被100整除。";
constexpr const char* kCannotWrite = " 无法写入，请检查文件夹是否可写、磁盘空间是否足够。";

WaveLayout ReadLayout(const std::string& path) {
    std::vector<uint8_t> head;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    fseeko(f, 0, SEEK_END);
    const off_t size = ftello(f);
    const WaveLayout layout = ParseWaveLayout(
        [f](uint64_t offset, void* dest, size_t count) -> size_t {
            if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) return 0;
            return std::fread(dest, 1, count, f);
        },
        size < 0 ? 0 : uint64_t(size));
    std::fclose(f);
    return layout;
}

bool WriteAll(const AnalysisFiles& files, const ConditionedSound& sound, const std::vector<uint8_t>& wav) {
    if (!WritePart(files.WsFileName, sound.summary.data(), sound.summary.size()) ||
        !WritePart(files.AiFileName, sound.magnets.data(), sound.magnets.size()) ||
        !WritePart(files.WavFileName, wav.data(), wav.size())) {
        return false;
    }
    // The WAV comes last: should it fail, the companion files go again and the WAV is untouched.
    if (CommitPart(files.WsFileName) && CommitPart(files.AiFileName) && CommitPart(files.WavFileName))
        return true;
    RemoveIfPresent(files.WsFileName);
    RemoveIfPresent(files.AiFileName);
    return false;
}

void DropParts(const AnalysisFiles& files) {
    DropPart(files.WsFileName);
    DropPart(files.AiFileName);
    DropPart(files.WavFileName);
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

ConditionedSound ConditionSound(const SampleData& data, WaveShape shape, const AnalysisSettings& settings,
                                PreparationView& view) {
    ProgressRatchet progress(view);
    const size_t N = WholeBlocks(data.size, shape);
    const size_t A = CapacityFor(N);
    ConditionedSound out;

    view.ShowTips("由WAV生成WS。WAV文件较大，存盘时短暂失去响应属正常现象。");
    progress.Start(66);
    const std::vector<int32_t> peak = MeasurePeaks(data, shape, N, A, progress);

    view.ShowTips("测算音量动态……");
    std::vector<float> gain = VolumeDynamics(peak, N, settings);
    const std::vector<int32_t> level = LevelsOf(peak, gain);
    out.summary = MakeWaveSummary(level, N, settings);
    progress.Start(69);

    view.ShowTips("预防爆音……");
    PreventClipping(data, shape, gain, progress);
    view.ShowTips("调整WAV音量。WAV文件较大，存盘时不要强制关闭程序。");
    ApplyGain(data, shape, gain, progress);

    view.ShowTips("生成磁石……");
    out.magnets = FindMagnets(level, N, settings, progress);
    return out;
}

bool CreatWs(const AnalysisFiles& files, const AnalysisSettings& settings, UserDialogs& dialogs,
             PreparationView& view, WaveShape& shape) {
    const std::string wav = files.WavFileName;
    const std::string refusal = CheckWaveHeader(ReadLayout(wav), shape);
    if (!refusal.empty()) {
        dialogs.ShowError(kIndent + wav + refusal);
        return false;
    }
    if (PathExists(files.WsFileName) && PathExists(files.AiFileName)) return true;

    std::vector<uint8_t> bytes;
    WaveLayout layout;
    const bool read = ReadWholeFile(wav, bytes);
    if (read) layout = ParseWaveLayout(bytes.data(), bytes.size());
    if (!read || !CheckWaveHeader(layout, shape).empty()) {
        dialogs.ShowError(kIndent + wav + kNotWave);
        return false;
    }
    const SampleData data{bytes.data() + layout.dataOffset, layout.dataAvailable};
    const ConditionedSound sound = ConditionSound(data, shape, settings, view);

    view.ShowTips("WAV文件存盘。若强制关闭程序，请删除WAV文件重新开始。");
    if (!WriteAll(files, sound, bytes)) {
        DropParts(files);
        dialogs.ShowError(kIndent + wav + kCannotWrite);
        return false;
    }
    view.SetCaption(std::string(HomeCaption));
    return true;
}

}  // namespace tle
