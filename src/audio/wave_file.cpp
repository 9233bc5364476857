/*
 * Finds the format record and the sample bytes of a RIFF/WAVE sound by walking its chunk list
 * through a read function, so one walk serves both an open file and a block of memory.
 * TReadWaveFile::Open runs that walk over a stdio handle and keeps what it found. Read then hands
 * out the samples in sequence from the handle's own position, counting down the bytes left, so a
 * successful Open has to come first.
 */
#include "audio/wave_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace tle {
namespace {

// Built low byte first, as RIFF stores numbers, so host byte order and the alignment of P do not
// matter: 10 00 00 00 gives 16.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

WaveFormat DecodeFormat(const uint8_t* p, size_t size) {
    uint8_t record[18] = {};
    // The zeroed record makes up for missing bytes: a 16-byte format decodes with cbSize 0.
    std::memcpy(record, p, std::min<size_t>(size, sizeof record));
    WaveFormat f;
    f.wFormatTag = U16(record);
    f.nChannels = U16(record + 2);
    f.nSamplesPerSec = U32(record + 4);
    f.nAvgBytesPerSec = U32(record + 8);
    f.nBlockAlign = U16(record + 12);
    f.wBitsPerSample = U16(record + 14);
    f.cbSize = U16(record + 16);
    return f;
}

}  // namespace

WaveLayout ParseWaveLayout(const ReadAtFn& readAt, uint64_t fileSize) {
    WaveLayout layout;
    uint8_t head[12];
    if (fileSize < 12 || readAt(0, head, 12) != 12) return layout;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return layout;
    layout.riffWave = true;
    // The RIFF size is not trusted: streaming writers leave it 0 or -1.
    uint64_t pos = 12;
    // Each round moves on by at least the 8 header bytes, so chunks of size 0 cannot stall the
    // walk.
    while (pos + 8 <= fileSize) {
        uint8_t chunk[8];
        if (readAt(pos, chunk, 8) != 8) break;
        const uint32_t size = U32(chunk + 4);
        const uint64_t body = pos + 8;
        if (std::memcmp(chunk, "data", 4) == 0) {
            layout.hasData = true;
            layout.dataOffset = body;
            layout.dataSize = size;
            // The loop condition keeps body within fileSize, so the subtraction cannot wrap. A
            // declared 1000 bytes with 600 left gives 600.
            layout.dataAvailable = std::min<uint64_t>(size, fileSize - body);
            break;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !layout.hasFormatChunk) {
            layout.hasFormatChunk = true;
            layout.formatSize = size;
            const size_t want = std::min<uint32_t>(size, 18);
            uint8_t record[18] = {};
            // A format record cut short by the end of the file is no format at all.
            if (size >= 16 && readAt(body, record, want) == want) {
                layout.hasFormat = true;
                layout.format = DecodeFormat(record, want);
            }
        }
        // An odd-sized chunk is followed by a pad byte: body 20 and size 5 lead to 26. The 64-bit
        // sum keeps huge sizes from wrapping backwards.
        pos = body + uint64_t(size) + (size & 1u);
    }
    return layout;
}

WaveLayout ParseWaveLayout(const uint8_t* bytes, uint64_t size) {
    return ParseWaveLayout(
        [bytes, size](uint64_t offset, void* dest, size_t count) -> size_t {
            if (offset >= size) return 0;
            const size_t n = static_cast<size_t>(std::min<uint64_t>(count, size - offset));
            std::memcpy(dest, bytes + offset, n);
            return n;
        },
        size);
}

TReadWaveFile::~TReadWaveFile() {
    Close();
}

// Clears only the handle, which makes a second call harmless; format and size stay readable.
void TReadWaveFile::Close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
}

bool TReadWaveFile::Open(const std::string& FileName) {
    Close();
    m_format = WaveFormat{};
    m_size = 0;
    m_readLeft = 0;
    m_dataOffset = 0;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(FileName, ec)) return false;
    const uint64_t fileSize = std::filesystem::file_size(FileName, ec);
    if (ec) return false;
    m_file = std::fopen(FileName.c_str(), "rb");
    if (!m_file) return false;
    std::FILE* file = m_file;
    const WaveLayout layout = ParseWaveLayout(
        [file](uint64_t offset, void* dest, size_t count) -> size_t {
            if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return 0;
            return std::fread(dest, 1, count, file);
        },
        fileSize);
    if (!layout.riffWave) {
        Close();
        return false;
    }
    if (layout.hasFormat) m_format = layout.format;
    if (layout.hasData) {
        // Nothing is lost in the cast, as dataAvailable is at most the chunk's 32-bit size.
        m_size = static_cast<uint32_t>(layout.dataAvailable);
        m_readLeft = layout.dataAvailable;
        m_dataOffset = layout.dataOffset;
        fseeko(m_file, static_cast<off_t>(layout.dataOffset), SEEK_SET);
    }
    return true;
}

bool TReadWaveFile::Read(void* pDest, uint32_t Size) {
    // A request beyond the remaining bytes is refused whole and moves nothing: with 100 left, 101
    // fails and 100 still succeeds afterwards.
    if (!m_file || Size > m_readLeft) return false;
    const size_t got = std::fread(pDest, 1, Size, m_file);
    m_readLeft -= got;
    return got == Size;
}

}  // namespace tle
