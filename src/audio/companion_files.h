#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tle {

// Whole-file reads of the companion files and the marker of a WAV being written (the companion files
// are written through the atomic writer).

// Reads all of PATH; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

// A WAV being written (by ffmpeg or rewritten in place) has a marker beside it until it is complete;
// a WAV found with its marker was interrupted and is made again.
std::string BusyMarkerOf(const std::string& wav);
bool MarkBusy(const std::string& wav);
void ClearBusy(const std::string& wav);
bool IsBusy(const std::string& wav);

// Removes PATH when it exists; false only when it exists and stays.
bool RemoveIfPresent(const std::string& path);
bool PathExists(const std::string& path);

}  // namespace tle
