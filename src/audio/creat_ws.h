#pragma once

#include <optional>
#include <string>

#include "audio/analysis_settings.h"
#include "audio/preparation_view.h"
#include "audio/sound_analysis.h"
#include "audio/wave_file.h"
#include "platform/user_dialogs.h"

namespace tle {

// The three companion files the analysis reads and writes.
struct AnalysisFiles {
    std::string WavFileName;
    std::string WsFileName;
    std::string AiFileName;
};

// The WAV header test: empty when CreatWs can work on the file, otherwise the message that
// follows "　　" + the WAV's path. SHAPE is set as far as the tests got.
std::string CheckWaveHeader(const WaveLayout& layout, WaveShape& shape);

// Whether the WAV at WAVNAME is one that CreatWs can work on (a 16-bit PCM WAV with at least one
// block of 10 ms); the reason when it is not. HOLDSSOUND, when given, tells whether the file is still
// a WAV with at least 64 KiB of samples (in a form that CreatWs cannot use).
std::optional<std::string> UnusableWave(const std::string& wavName, bool* holdsSound = nullptr);

// Checks the WAV, measures and conditions it, rewrites it and writes the waveform summary and the
// magnets. Does nothing (and succeeds) when both companion files exist. Every failure is shown
// through DIALOGS and leaves the WAV as it was and no new companion file behind.
bool CreatWs(const AnalysisFiles& files, const AnalysisSettings& settings, UserDialogs& dialogs,
             PreparationView& view, WaveShape& shape);

}  // namespace tle
