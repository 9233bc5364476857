#pragma once

#include <cstddef>
#include <string>

#include "audio/speech_boundaries.h"

namespace tle {

// A 16-bit PCM WAV open for reading frames anywhere in it, from several threads at once.
class WaveFrames {
public:
    WaveFrames() = default;
    ~WaveFrames();
    WaveFrames(const WaveFrames&) = delete;
    WaveFrames& operator=(const WaveFrames&) = delete;

    // False when the file cannot be read as 16-bit PCM of at least LOWESTRATE frames a second.
    bool Open(const std::string& fileName, int lowestRate = 8000);
    int Channels() const { return m_channels; }
    int Rate() const { return m_rate; }
    size_t Frames() const { return m_frames; }
    // Reads frames of the open file; valid while this stays open.
    FrameReader Reader() const;

private:
    int m_fd = -1;
    int m_channels = 0;
    int m_rate = 0;
    size_t m_frames = 0;
    uint64_t m_dataOffset = 0;
};

}  // namespace tle
