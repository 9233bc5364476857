#pragma once

#include <string>

#include "platform/sound_output.h"
#include "platform/video_player.h"
#include "support/fake_clock.h"

namespace tle::test {

// A player that opens anything and reports a film of DURATION seconds at FPS.
class FakePlayer final : public VideoPlayer {
public:
    bool Open(const std::string& path) override {
        opened = path;
        isOpen = true;
        return true;
    }
    void Close() override { isOpen = false; }
    double DurationSeconds() const override { return duration; }
    double FrameRate() const override { return fps; }
    int SourceWidth() const override { return 1920; }
    int SourceHeight() const override { return 1080; }
    double PositionSeconds() const override { return position; }
    void Seek(double seconds) override { position = seconds; }
    void Play() override {}
    void Pause() override {}
    void SetSpeed(double) override {}
    void SetMuted(bool m) override { muted = m; }

    std::string opened;
    bool isOpen = false;
    bool muted = false;
    double duration = 600;
    double fps = 25;
    double position = 0;
};

// A sound device that takes any sound; taking it lasts OPENMS on CLOCK, as a long film's does.
class FakeSound final : public SoundOutput {
public:
    bool Open(PcmSound sound) override {
        if (clock != nullptr) clock->Advance(openMs);
        ++opens;
        samples = sound.Data().size();
        held = std::move(sound);
        return isOpen = true;
    }
    void Close() override { isOpen = false; }
    void Start() override { playing = true; }
    void Stop() override { playing = false; }
    void SetVolume(int v) override { volume = v; }
    void SetFrequency(double) override {}
    int64_t PositionMs() const override { return position; }
    void SetPositionMs(int64_t ms) override { position = ms; }
    bool Silent() const override { return silent; }

    FakeClock* clock = nullptr;
    bool silent = false;
    int64_t openMs = 0;
    int opens = 0;
    size_t samples = 0;
    PcmSound held;  // what the device plays from
    bool isOpen = false;
    bool playing = false;
    int volume = 1;
    int64_t position = -1;
};

}  // namespace tle::test
