#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "timing/timeline.h"

namespace tle {

// T x FACTOR truncated towards zero, the product formed with a 64-bit mantissa (1000 x 0.7 gives 699).
Centis ScaledTime(Centis t, double factor);

// The factor EditConvert's text gives when ButtonConvert may be enabled: FILESREADY, a decimal
// number with 0.5 < f < 1.5 and f != 1. Nothing otherwise.
std::optional<double> UsableConvertFactor(const std::string& text, bool filesReady);

// Why the waveform summary and the magnet file cannot serve, found from their sizes before either is
// read, naming the file at fault: a summary that is empty or longer than the media (MEDIAPOINTS
// points when known, else the longest media a film may be), a magnet file shorter than the summary;
// with EVENSIZES (as the editor reads them) either file of an odd size. Nothing when they fit.
std::optional<std::string> CompanionPairProblem(const std::string& wsFileName, const std::string& aiFileName,
                                                std::optional<int64_t> mediaPoints, bool evenSizes);

// The in-magnets the alignment reads afresh: one per point of the .ws (its size div 2) and 500
// more, entry k being byte 2k of the .ai. Nothing, with the reason in ERROR, when a file cannot be
// read or the pair does not fit (CompanionPairProblem).
std::optional<std::vector<uint8_t>> ReadInMagnets(const std::string& wsFileName,
                                                  const std::string& aiFileName, std::string& error,
                                                  std::optional<int64_t> mediaPoints = std::nullopt);

// The engine's tolerances leave the dots' columns to the chart, which knows its width.
inline constexpr int kNoChartWidth = 32;

// One entry per subtitle: where it lies on a chart of CHARTWIDTH pixels and how far its in-point is
// from the nearest in-magnet of strength 2 or more; with PRECISE magnets, from the onset a snap of
// the in-point lands on (NearestBoundary). With MEDIASECONDS 0 every subtitle sits at 0.
std::vector<TTolerance> ComputeTolerances(const std::vector<TSub>& subs,
                                          const std::vector<uint8_t>& magnetsIn, int mediaSeconds,
                                          int chartWidth, bool precise = false);

}  // namespace tle
