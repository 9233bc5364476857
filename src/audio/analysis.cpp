/*
 * Turns a film's summary and magnet files into the lists that editing uses. Both are read whole
 * and checked by size, the interleaved magnet bytes are split into in and out lists, optionally
 * refined from a WAV, and the out list is delayed last. The result replaces the caller's only on
 * success.
 */
#include "audio/analysis.h"

#include <algorithm>
#include <filesystem>

#include "audio/companion_files.h"
#include "audio/precise_magnets.h"

namespace tle {
namespace {

bool PairSizesFit(uintmax_t ws, uintmax_t ai) {
    // Loading takes one .ai byte for each .ws byte, so a shorter .ai would be read past its end.
    return ws > 0 && ws % 2 == 0 && ai % 2 == 0 && ai >= ws;
}

// Every end-of-speech magnet moves D points later, so that subtitles snapped to it stay up longer.
void DelayOut(std::vector<uint8_t>& out, size_t d) {
    if (d == 0 || d > out.size()) return;
    // Going from the end down reads each value before it is overwritten.
    for (size_t k = out.size() - 1; k >= d; --k)
        out[k] = out[k - d];
    std::fill(out.begin(), out.begin() + static_cast<long>(d), uint8_t(0));
}

}  // namespace

bool CompanionFilesUsable(const std::string& WsFileName, const std::string& AiFileName) {
    std::error_code e1, e2;
    const uintmax_t ws = std::filesystem::file_size(WsFileName, e1);
    const uintmax_t ai = std::filesystem::file_size(AiFileName, e2);
    return !e1 && !e2 && PairSizesFit(ws, ai);
}

bool LoadAnalysis(const std::string& WsFileName, const std::string& AiFileName, int TrackBarOutDelay,
                  Analysis& analysis, const std::string& PreciseWav) {
    std::vector<uint8_t> ws, ai;
    if (!ReadWholeFile(WsFileName, ws) || !ReadWholeFile(AiFileName, ai) ||
        !PairSizesFit(ws.size(), ai.size())) {
        return false;
    }
    const size_t n = ws.size() / 2;
    Analysis a;
    a.WaveSummary.assign(ws.begin(), ws.end());
    for (int i = 0; i < 1000; ++i) {
        a.WaveSummary.push_back(0);
        a.WaveSummary.push_back(-1);
    }
    a.MagnetsIn.assign(n + 500, 0);
    a.MagnetsOut.assign(n + 500, 0);
    for (size_t k = 0; k < n; ++k) {
        a.MagnetsIn[k] = ai[2 * k];
        a.MagnetsOut[k] = ai[2 * k + 1];
    }
    a.Precise = !PreciseWav.empty() && RefineMagnetsFromWav(PreciseWav, a.MagnetsIn, a.MagnetsOut);
    // The delay counts from the refined places: a setting of 3 gives 30 points, and 9 is held to
    // 50.
    DelayOut(a.MagnetsOut, size_t(10 * std::clamp(TrackBarOutDelay, 0, 5)));
    analysis = std::move(a);
    return true;
}

}  // namespace tle
