#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tle {

// The analysis as editing uses it, read from the .ws and .ai files each time editing starts.
struct Analysis {
    std::vector<int8_t> WaveSummary;  // 2n bytes of the .ws, then 1000 pairs (0, -1)
    std::vector<uint8_t> MagnetsIn;   // n + 500 strengths, zero beyond the sound
    std::vector<uint8_t> MagnetsOut;  // likewise, moved later by the out-point delay
    bool Precise = false;             // the magnets sit on the speech boundaries heard in the WAV
};

// True when the pair can be read: a .ws of even, non-zero size and a .ai of even size holding at
// least as many bytes. A damaged pair counts as missing and is made again.
bool CompanionFilesUsable(const std::string& WsFileName, const std::string& AiFileName);

// Reads both files; the out-point magnets sit 10 x TRACKBAROUTDELAY points later than found.
// Given PRECISEWAV, the conditioned WAV, the magnets are first moved onto the speech boundaries
// heard in it (RefineMagnets); without it, or when that WAV cannot be read, they stay as the .ai
// has them. False (and ANALYSIS untouched) when the pair is damaged.
bool LoadAnalysis(const std::string& WsFileName, const std::string& AiFileName, int TrackBarOutDelay,
                  Analysis& analysis, const std::string& PreciseWav = {});

}  // namespace tle
