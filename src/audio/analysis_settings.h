#pragma once

#include "files/settings.h"

namespace tle {

// The settings the sound analysis reads, as the setup window's controls hold them.
struct AnalysisSettings {
    int TrackBarVol = 2;          // 0..4, volume compensation
    int TraBarRhythm = 2;         // 0..4, speech tempo
    bool ChkBoxWavSmooth = true;  // waveform smoothing
    bool CheckBoxReduce = true;   // fewer, stronger magnets
    int TrackBarOutDelay = 3;     // 0..5, out-point magnets read this many tenths of a second later
};

inline AnalysisSettings AnalysisSettingsOf(const Settings& s) {
    return {s.Volume, s.Rhythm, s.WavSmooth, s.MagnetReduce, s.ReadDelay};
}

}  // namespace tle
