#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "audio/wave_file.h"
#include "files/media_files.h"
#include "platform/sound_output.h"

namespace tle {

// The work of other parts of the editor that entering, using and leaving editing calls. Each
// default does nothing and succeeds, so the states can run before those parts exist.
class EditorHooks {
public:
    virtual ~EditorHooks() = default;
    // Produces the missing companion files and reads the subtitle file; false on failure (the
    // failure was already shown to the user).
    virtual bool PreparatoryWork(OpenFiles&) { return true; }
    // Reads the waveform summary and magnets of the open media.
    virtual void ReadAnalysis(const OpenFiles&) {}
    // Opens the WAV for reading; nothing when it cannot be opened at all.
    virtual std::optional<WaveFormat> OpenWaveReader(const std::string&) {
        WaveFormat pcm;
        pcm.wFormatTag = 1;
        pcm.nChannels = 2;
        pcm.nSamplesPerSec = 48000;
        return pcm;
    }
    virtual void CloseWaveReader() {}
    // The whole sound of the open WAV for the sound buffer.
    virtual PcmSound ReadWholeSound() { return {}; }
    // Playback volume from the settings, in hundredths of a decibel.
    virtual int PlaybackVolume() { return 0; }
    virtual void SubtitleSave() {}
    // The autosave tick: writes the document when it changed.
    virtual void AutosaveTick() {}
    virtual void ToleranceCreat() {}
    // Empties the tolerance chart's bars and repaints it.
    virtual void ClearTolerances() {}
    virtual void RefreshEdge() {}
    virtual void CheckEdge(int64_t /*playPosMs*/) {}
    virtual void InitializeSubCurr(int) {}
    virtual bool DialogOnly() { return false; }
    // Asks long work under way (the media preparation) to stop soon: the window is closing.
    virtual void CancelWork() {}
};

}  // namespace tle
