#pragma once

#include <string>

#include "platform/sound_output.h"
#include "platform/video_player.h"

namespace tle::test {

// A player that takes no media and a sound device that opens nothing: entering editing stops with
// the player's message and nothing half-built stays behind.
class NullVideoPlayer final : public VideoPlayer {
public:
    bool Open(const std::string&) override { return false; }
    void Close() override {}
    double DurationSeconds() const override { return 0; }
    double FrameRate() const override { return 0; }
    int SourceWidth() const override { return 0; }
    int SourceHeight() const override { return 0; }
    double PositionSeconds() const override { return 0; }
    void Seek(double) override {}
    void Play() override {}
    void Pause() override {}
    void SetSpeed(double) override {}
    void SetMuted(bool) override {}
};

class NullSoundOutput final : public SoundOutput {
public:
    bool Open(PcmSound) override { return false; }
    void Close() override {}
    void Start() override {}
    void Stop() override {}
    void SetVolume(int) override {}
    void SetFrequency(double) override {}
    int64_t PositionMs() const override { return 0; }
    void SetPositionMs(int64_t) override {}
    bool Silent() const override { return true; }
};

}  // namespace tle::test
