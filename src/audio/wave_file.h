#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace tle {

// The format record of a WAV file's "fmt " chunk (at most its first 18 bytes are read).
struct WaveFormat {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;
};

// Where the chunks of a RIFF/WAVE file lie, found by walking its chunk list.
struct WaveLayout {
    bool riffWave = false;        // "RIFF" at 0 and "WAVE" at 8
    bool hasFormatChunk = false;  // a "fmt " chunk header was found
    bool hasFormat = false;       // ... and its record of at least 16 bytes could be read
    uint32_t formatSize = 0;      // the "fmt " chunk's own size field
    WaveFormat format;
    bool hasData = false;        // a "data" chunk header was found
    uint64_t dataOffset = 0;     // byte of the first sample
    uint32_t dataSize = 0;       // as the chunk declares it
    uint64_t dataAvailable = 0;  // what the file really holds of it
};

// Reads COUNT bytes at OFFSET into DEST; returns how many it could read.
using ReadAtFn = std::function<size_t(uint64_t offset, void* dest, size_t count)>;

// Walks the chunks of a file of FILESIZE bytes. Chunk sizes that run past the end of the file are
// cut to what the file holds; a "data" chunk ends the walk.
WaveLayout ParseWaveLayout(const ReadAtFn& readAt, uint64_t fileSize);
WaveLayout ParseWaveLayout(const uint8_t* bytes, uint64_t size);

// A minimal WAV reader: finds the format and the samples so that the whole sound can be copied.
class TReadWaveFile {
public:
    TReadWaveFile() = default;
    ~TReadWaveFile();
    TReadWaveFile(const TReadWaveFile&) = delete;
    TReadWaveFile& operator=(const TReadWaveFile&) = delete;

    // True when FILENAME is a RIFF/WAVE file that could be opened; the format and the data size
    // are filled as far as found and the read position stands at the first sample.
    bool Open(const std::string& FileName);
    // Reads SIZE bytes of samples; true when exactly SIZE bytes were read (never past the data).
    bool Read(void* pDest, uint32_t Size);
    void Close();

    const WaveFormat& FFormat() const { return m_format; }
    // The data chunk's size in bytes, cut to what the file holds; 0 when there is none.
    uint32_t FSize() const { return m_size; }
    // The byte of the file where the samples begin.
    uint64_t DataOffset() const { return m_dataOffset; }

private:
    std::FILE* m_file = nullptr;
    uint64_t m_dataOffset = 0;
    WaveFormat m_format;
    uint32_t m_size = 0;
    uint64_t m_readLeft = 0;
};

}  // namespace tle
