/*
 * Plays a loaded sound through an SDL audio device whose thread pulls blocks from the shared
 * buffer in Callback. Open loads the buffer, opens the device and unpauses it; from then on the
 * callback runs continually, and Start and Stop act on the buffer rather than on the device. Both
 * threads touch the buffer and the time of the last block, so the control methods take the device
 * lock, which SDL also holds around the callback.
 */
#include "media/sdl_sound_output.h"

#include <SDL2/SDL.h>

#include <string_view>
#include <utility>

namespace tle {

namespace {

constexpr int kOutputRate = 48000;
// 1024 frames at 48000 a second make a block of about 21 ms.
constexpr Uint16 kOutputFrames = 1024;

// Holds the device lock for one call from the window's thread.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : m_device(device) {
        if (m_device != 0) SDL_LockAudioDevice(m_device);
    }
    ~DeviceLock() {
        if (m_device != 0) SDL_UnlockAudioDevice(m_device);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID m_device;
};

SDL_AudioDeviceID OpenOutput(void* self, void (*callback)(void*, Uint8*, int)) {
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kOutputFrames;
    want.callback = callback;
    want.userdata = self;
    SDL_AudioSpec have{};
    // The last 0 allows no change of format, so SDL converts where the hardware differs and
    // Callback can count on 16-bit stereo at kOutputRate.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

}  // namespace

SdlSoundOutput::~SdlSoundOutput() {
    Close();
}

void SdlSoundOutput::Callback(void* self, Uint8* stream, int bytes) {
    auto* output = static_cast<SdlSoundOutput*>(self);
    // A stereo frame is two 16-bit samples, 4 bytes, so a block of 4096 bytes holds 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(int16_t));
    output->m_buffer.Mix(reinterpret_cast<int16_t*>(stream), frames, kOutputRate);
    output->m_mixedAt = std::chrono::steady_clock::now();
}

bool SdlSoundOutput::OpenDevice() {
    // The audio part of SDL alone: this object is its only user in the program. Without a sound
    // card the silent driver still moves the position in real time, so the editor's clock runs.
    for (const char* driver : {static_cast<const char*>(nullptr), "dummy"}) {
        if (SDL_AudioInit(driver) != 0) continue;
        m_audioInit = true;
        m_device = OpenOutput(this, &SdlSoundOutput::Callback);
        if (m_device != 0) return true;
        // Undoes the init so that the next driver in the list starts afresh.
        SDL_AudioQuit();
        m_audioInit = false;
    }
    return false;
}

bool SdlSoundOutput::Open(PcmSound sound) {
    Close();
    // No lock is needed here: Close has ended the callback and the new device is not open yet.
    m_buffer.Load(std::move(sound));
    if (m_buffer.Empty() || !OpenDevice()) {
        Close();
        return false;
    }
    // SDL opens a device paused; the callback begins to run only after this.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlSoundOutput::Close() {
    // Closing the device ends its callback, so it must come before the buffer is cleared without a
    // lock.
    if (m_device != 0) SDL_CloseAudioDevice(m_device);
    m_device = 0;
    if (m_audioInit) SDL_AudioQuit();
    m_audioInit = false;
    m_buffer.Clear();
}

void SdlSoundOutput::Start() {
    DeviceLock lock(m_device);
    m_buffer.Start();
}

void SdlSoundOutput::Stop() {
    DeviceLock lock(m_device);
    m_buffer.Stop();
}

void SdlSoundOutput::SetVolume(int hundredthsDb) {
    DeviceLock lock(m_device);
    m_buffer.SetVolume(hundredthsDb);
}

void SdlSoundOutput::SetFrequency(double framesPerSecond) {
    DeviceLock lock(m_device);
    m_buffer.SetFrequency(framesPerSecond);
}

// Where the sound being heard is, which moves smoothly between the device's block requests.
int64_t SdlSoundOutput::PositionMs() const {
    DeviceLock lock(m_device);
    // Read under the lock so that the time and the buffer's position belong to the same block; the
    // time since that block lets the position advance between callbacks.
    const std::chrono::duration<double> since = std::chrono::steady_clock::now() - m_mixedAt;
    return m_buffer.HeardPositionMs(since.count());
}

void SdlSoundOutput::SetPositionMs(int64_t ms) {
    DeviceLock lock(m_device);
    m_buffer.SetPositionMs(ms);
}

bool SdlSoundOutput::Playing() const {
    DeviceLock lock(m_device);
    return m_buffer.Playing();
}

bool SdlSoundOutput::Silent() const {
    return m_device == 0 || std::string_view(DriverName()) == "dummy";
}

const char* SdlSoundOutput::DriverName() const {
    if (m_device == 0) return "";
    const char* name = SDL_GetCurrentAudioDriver();
    return name != nullptr ? name : "";
}

}  // namespace tle
