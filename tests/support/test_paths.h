#pragma once

#include <filesystem>
#include <string>

namespace tle::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// ../shared/corpus beside the project; empty when it is absent.
std::filesystem::path CorpusDir();
std::filesystem::path SourceDir();
// build/bin, where tarvik and tarvik-cli are.
std::filesystem::path BinDir();

}  // namespace tle::test
