/*
 * Gives the fuzz targets a private scratch folder, a code page picked by input length, and a check
 * that aborts. The folder is created at the first WorkFolder call and kept for later inputs of the
 * process, so a target overwrites its own files.
 */
#include "fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace tle::fuzz {
namespace {

// The folder, removed with everything in it when the process ends.
struct Folder {
    Folder() {
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        path = std::string(base) + "/tle-fuzz-XXXXXX";
        // mkdtemp replaces the six X in place, so it needs the string's own writable buffer.
        if (!::mkdtemp(path.data())) std::abort();
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

}  // namespace

const std::string& WorkFolder() {
    static const Folder folder;
    return folder.path;
}

std::string CodePageFor(size_t size) {
    static const char* const kPages[] = {"GBK",  "GBK",   "UTF-8",    "CP1251",
                                         "BIG5", "CP932", "UTF-16LE", "SHIFT_JIS"};
    return kPages[size % (sizeof kPages / sizeof kPages[0])];
}

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

}  // namespace tle::fuzz
