#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tle {

// The PCM of the conditioned WAV as one buffer in memory.
struct PcmSound {
    int Channels = 0;
    int SampleRate = 0;
    std::vector<int16_t> Samples;  // interleaved
    // Or the samples where they already lie, a WAV file mapped into memory: a long film's sound is
    // then neither copied nor held twice. The owner keeps the mapping alive.
    std::shared_ptr<const int16_t> Mapped{};
    size_t MappedCount{};

    std::span<const int16_t> Data() const {
        return Mapped ? std::span<const int16_t>(Mapped.get(), MappedCount)
                      : std::span<const int16_t>(Samples);
    }
};

// The sound device with one buffer that holds the whole WAV. The position moves by itself while
// playing at the set frequency; the play step reads and moves it.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Opens the device and takes the whole sound; false when no device can be opened.
    virtual bool Open(PcmSound sound) = 0;
    // Stops playing and releases the buffer and the device; harmless when nothing is open.
    virtual void Close() = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    // Volume in hundredths of a decibel, 0 (full) down to -10000 (silent).
    virtual void SetVolume(int hundredthsDb) = 0;
    // Source frames per second; the sample rate plays at normal speed, negative plays backwards.
    virtual void SetFrequency(double framesPerSecond) = 0;
    virtual int64_t PositionMs() const = 0;
    virtual void SetPositionMs(int64_t ms) = 0;
    // True when what plays reaches no one: the silent driver stands in for a missing device.
    virtual bool Silent() const = 0;
};

}  // namespace tle
