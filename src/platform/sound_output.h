#pragma once

#include <cstdint>
#include <vector>

namespace tle {

// The PCM of the conditioned WAV as one buffer in memory.
struct PcmSound {
    int Channels = 0;
    int SampleRate = 0;
    std::vector<int16_t> Samples;  // interleaved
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
