// The precise magnets of a conditioned WAV, read a window at a time.
#include "audio/precise_magnets.h"
#include "audio/wave_frames.h"

namespace tle {

bool RefineMagnetsFromWav(const std::string& WavFileName, std::vector<uint8_t>& in,
                          std::vector<uint8_t>& out) {
    WaveFrames wav;
    if (!wav.Open(WavFileName, 100) || wav.Rate() % 100 != 0) return false;
    const SoundView shape{nullptr, wav.Frames(), wav.Channels(), wav.Rate()};
    RefineMagnets(wav.Reader(), shape, in, out);
    return true;
}

}  // namespace tle
