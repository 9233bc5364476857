/*
 * Gives the tests scratch folders, whole-file byte access and the project's own folders. A TempDir
 * creates its folder in the constructor and deletes it in the destructor, so paths taken from
 * File() are good for ReadBytes and WriteBytes while the object lives. The three folder functions
 * return paths set by macros at build time.
 */
#include "support/test_paths.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tle::test {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("tle-test-" + std::to_string(rd()));
        // False means the name is already taken, so another number is tried; other failures throw.
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests may leave read-only folders behind; make everything writable before removing it.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // This has to come before increment() enters the folder, which needs read and search
        // permission on it.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream out;
    // For an empty file this sets the fail bit of out, and the result is still an empty string.
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path.string());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path CorpusDir() {
    std::filesystem::path dir = TLE_CORPUS_DIR;
    std::error_code ec;
    // The error_code overload turns a missing path into an empty result instead of an exception.
    return std::filesystem::is_directory(dir, ec) ? dir : std::filesystem::path();
}

std::filesystem::path SourceDir() {
    return TLE_SOURCE_DIR;
}
std::filesystem::path BinDir() {
    return TLE_BIN_DIR;
}

}  // namespace tle::test
