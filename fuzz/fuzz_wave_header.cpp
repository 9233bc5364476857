// The WAV chunk walk on any bytes, in memory and through the file reader: what it finds lies inside
// the file, and reading all of it succeeds.
#include <cstdio>
#include <string>
#include <vector>

#include "audio/wave_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tle;
    const WaveLayout layout = ParseWaveLayout(data, size);
    if (layout.hasData) {
        fuzz::Require(layout.dataOffset <= size, "the samples begin inside the file");
        fuzz::Require(layout.dataAvailable <= size - layout.dataOffset, "the samples end inside the file");
        fuzz::Require(layout.dataAvailable <= layout.dataSize, "no more samples than the chunk declares");
    }
    fuzz::Require(layout.riffWave || !layout.hasData, "no samples outside a RIFF/WAVE file");

    const std::string path = fuzz::WorkFolder() + "/film.wav";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    TReadWaveFile wave;
    if (!wave.Open(path)) return 0;
    fuzz::Require(wave.FSize() == layout.dataAvailable, "the reader finds what the walk finds");
    std::vector<uint8_t> samples(wave.FSize());
    fuzz::Require(samples.empty() || wave.Read(samples.data(), wave.FSize()), "all the samples read");
    fuzz::Require(!wave.Read(samples.data(), 1), "nothing reads past the samples");
    return 0;
}
