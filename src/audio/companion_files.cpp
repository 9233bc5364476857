/*
 * Reads whole files into memory and tracks unfinished WAVs through an empty marker file beside
 * each one. The marker's existence is the whole state, so it outlasts a program that stops midway.
 */
#include "audio/companion_files.h"

#include <cstdio>
#include <filesystem>

namespace tle {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::error_code ec;
    // This turns away directories, which fopen can open for reading on Linux.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool ok = fseeko(f, 0, SEEK_END) == 0;
    const off_t size = ok ? ftello(f) : -1;
    ok = ok && size >= 0 && fseeko(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        // A short read fails after BYTES has been resized, so its contents count only when the
        // result is true.
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    return ok;
}

std::string BusyMarkerOf(const std::string& wav) {
    return wav + ".busy";
}

bool MarkBusy(const std::string& wav) {
    std::FILE* f = std::fopen(BusyMarkerOf(wav).c_str(), "wb");
    return f && std::fclose(f) == 0;
}

void ClearBusy(const std::string& wav) {
    RemoveIfPresent(BusyMarkerOf(wav));
}

bool IsBusy(const std::string& wav) {
    return PathExists(BusyMarkerOf(wav));
}

bool RemoveIfPresent(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return !std::filesystem::exists(path, ec);
}

bool PathExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace tle
