// The settings store on any file: reads never fail, a write that succeeds reads back and changes no
// other key, a refused write leaves the file as it was.
#include <cstdio>
#include <string>

#include "document/text_utils.h"
#include "files/ini_file.h"
#include "fuzz_support.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::string bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "<missing>";
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

// A value to store: one of a few kinds, or a piece of the input when it is a line of UTF-8 text.
std::string ValueFor(const uint8_t* data, size_t size) {
    static const char* const kValues[] = {"5", "中文", " padded ", "\"quoted\"", "/films/🎬.mkv", ""};
    const std::string piece(reinterpret_cast<const char*>(data), std::min<size_t>(size, 12));
    if (size % 7 == 0 && tle::IsValidUtf8(piece) &&
        piece.find_first_of(std::string("\r\n\0", 3)) == std::string::npos)
        return piece;
    return kValues[size % (sizeof kValues / sizeof kValues[0])];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tle;
    const std::string path = fuzz::WorkFolder() + "/TarvikTLE.ini";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);

    IniFile ini(path, fuzz::CodePageFor(size));
    const std::string rhythm = ini.ReadString("Setup", "Rhythm", "<none>");
    const int keyStep = ini.ReadInteger("setup", "KEYSTEP", -99);
    const std::string before = ReadAll(path);
    const std::string value = ValueFor(data, size);
    if (ini.WriteString("File", "File1", value)) {
        fuzz::Require(ini.ReadString("File", "File1", "<none>") == value, "a written value reads back");
        fuzz::Require(ini.ReadString("Setup", "Rhythm", "<none>") == rhythm, "a write changes no other key");
        fuzz::Require(ini.ReadInteger("setup", "KEYSTEP", -99) == keyStep, "a write changes no other number");
    } else {
        fuzz::Require(ReadAll(path) == before, "a refused write leaves the file as it was");
    }
    return 0;
}
