#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tle::test {

// A WAV file as bytes, with the header variations the reader must cope with.
struct WavOptions {
    int channels = 1;
    int rate = 48000;
    int bits = 16;
    int formatTag = 1;
    int fmtSize = 16;            // 16 or 18 (an 18-byte record ends with a zero extra size)
    bool listChunk = false;      // a LIST chunk between "fmt " and "data", as ffmpeg writes
    int64_t dataSizeField = -1;  // the data chunk's size field; -1: the real size
};

inline void PutU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += char((v >> (8 * i)) & 0xff);
}
inline void PutU16(std::string& s, uint16_t v) {
    s += char(v & 0xff);
    s += char(v >> 8);
}

inline std::string MakeWav(const WavOptions& options, const std::vector<int16_t>& samples) {
    std::string body = "WAVE";
    body += "fmt ";
    PutU32(body, uint32_t(options.fmtSize));
    PutU16(body, uint16_t(options.formatTag));
    PutU16(body, uint16_t(options.channels));
    PutU32(body, uint32_t(options.rate));
    PutU32(body, uint32_t(options.rate * options.channels * options.bits / 8));
    PutU16(body, uint16_t(options.channels * options.bits / 8));
    PutU16(body, uint16_t(options.bits));
    for (int i = 16; i < options.fmtSize; ++i)
        body += '\0';
    if (options.listChunk) {
        static const char kInfo[] = "INFOISFT\x0e\0\0\0Lavf59.27.100\0";
        const std::string info(kInfo, sizeof kInfo - 1);
        body += "LIST";
        PutU32(body, uint32_t(info.size()));
        body += std::string(info.data(), info.size());
    }
    const uint32_t dataSize = uint32_t(samples.size() * 2);
    body += "data";
    PutU32(body, options.dataSizeField < 0 ? dataSize : uint32_t(options.dataSizeField));
    std::string data(dataSize, '\0');
    std::memcpy(data.data(), samples.data(), dataSize);
    body += data;
    std::string wav = "RIFF";
    PutU32(wav, uint32_t(body.size()));
    return wav + body;
}

// SECONDS of a sine of PEAK at FREQ Hz, the same on every channel.
inline std::vector<int16_t> Tone(int rate, int channels, double seconds, double peak, double freq = 441.0) {
    const size_t frames = size_t(seconds * rate);
    std::vector<int16_t> s(frames * size_t(channels));
    for (size_t f = 0; f < frames; ++f) {
        const auto v = int16_t(std::lround(peak * std::sin(2 * M_PI * freq * double(f) / rate)));
        for (int c = 0; c < channels; ++c)
            s[f * size_t(channels) + size_t(c)] = v;
    }
    return s;
}

inline std::vector<int16_t> Silence(int rate, int channels, double seconds) {
    return std::vector<int16_t>(size_t(seconds * rate) * size_t(channels), 0);
}

inline std::vector<int16_t> Concat(std::vector<int16_t> a, const std::vector<int16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace tle::test
