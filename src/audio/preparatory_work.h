#pragma once

#include <functional>
#include <string>
#include <vector>

#include "audio/analysis_settings.h"
#include "audio/creat_ws.h"
#include "audio/preparation_view.h"
#include "files/media_files.h"
#include "platform/media_probe.h"
#include "platform/process_runner.h"
#include "platform/user_dialogs.h"

namespace tle {

// The WAV size limit in thousands of bytes (the system counts as version 6.1).
inline constexpr int kWavSizeLimit = 268000;

struct ExtractionFormat {
    int channels;
    int rate;
};
// The first format whose WAV of MEDIASECONDS stays below LIMIT; the smallest when none does.
ExtractionFormat ChooseExtractionFormat(int MediaSeconds, int limit = kWavSizeLimit);

// ffmpeg's arguments that extract the sound of VIDEO into WAV in FORMAT.
std::vector<std::string> ExtractionArguments(const std::string& VideoFileName, const std::string& WavFileName,
                                             ExtractionFormat format);

// A path as an argument ffmpeg takes for a file whatever its name: a name that begins with "-" or
// holds a ":" would otherwise read as an option or a protocol.
std::string FfmpegFileArgument(const std::string& path);

struct PreparationResult {
    bool ok = false;                 // every companion file was made or found, and the subtitles read
    bool FilesReadyCleared = false;  // a failure that sets FilesReady to false
    int MediaSeconds = 0;            // from the probe, when it ran
    WaveShape shape;                 // from the WAV header, when CreatWs ran
};

// Prepares a media for editing: extracts its sound when the WAV is missing, analyses it when the
// .ws or .ai is missing or damaged, then reads the subtitles through SUBTITLELOAD (which returns
// false when that failed). Runs start to end on the calling thread; the window runs it on a
// worker thread, with drops off and AppState 4, so that it never freezes.
class MediaPreparation {
public:
    MediaPreparation(UserDialogs& dialogs, PreparationView& view, ProcessRunner& runner, MediaProbe& probe)
        : m_dialogs(dialogs), m_view(view), m_runner(runner), m_probe(probe) {}

    PreparationResult PreparatoryWork(const OpenFiles& files, const AnalysisSettings& settings,
                                      const std::function<bool()>& subtitleLoad);

private:
    bool Extract(const OpenFiles& files, PreparationResult& result);
    bool RunFfmpeg(const std::string& ffmpeg, const OpenFiles& files, ExtractionFormat format,
                   int expectedWaits);
    bool WaitForWav(RunningProcess& process, const std::string& wav);
    bool WaitForExit(RunningProcess& process, int expectedWaits);
    void Fail(const std::string& text);

    UserDialogs& m_dialogs;
    PreparationView& m_view;
    ProcessRunner& m_runner;
    MediaProbe& m_probe;
};

}  // namespace tle
