#pragma once

#include <SDL2/SDL_audio.h>

#include <chrono>

#include "platform/sound_output.h"
#include "playback/sound_buffer.h"

namespace tle {

// The sound buffer played through one SDL2 audio device at 48 kHz stereo. The device thread
// reads the buffer in its callback; every call from the window's thread holds the device lock.
class SdlSoundOutput final : public SoundOutput {
public:
    SdlSoundOutput() = default;
    SdlSoundOutput(const SdlSoundOutput&) = delete;
    SdlSoundOutput& operator=(const SdlSoundOutput&) = delete;
    ~SdlSoundOutput() override;

    bool Open(PcmSound sound) override;
    void Close() override;
    void Start() override;
    void Stop() override;
    void SetVolume(int hundredthsDb) override;
    void SetFrequency(double framesPerSecond) override;
    int64_t PositionMs() const override;
    void SetPositionMs(int64_t ms) override;
    // The silent driver stands in, or nothing is open.
    bool Silent() const override;

    // True while the buffer is being read; it stops by itself at either end.
    bool Playing() const;
    // The audio driver in use, "" when no device is open.
    const char* DriverName() const;

private:
    static void Callback(void* self, Uint8* stream, int bytes);
    bool OpenDevice();

    SoundBuffer m_buffer;
    std::chrono::steady_clock::time_point m_mixedAt;  // when the callback last filled a block
    SDL_AudioDeviceID m_device = 0;
    bool m_audioInit = false;
};

}  // namespace tle
