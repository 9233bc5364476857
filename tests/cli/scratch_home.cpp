// The programs these tests start never touch the user's own folders: a film whose folder cannot be
// written keeps its companions in $XDG_CACHE_HOME and its subtitle in $HOME, so both point into a
// folder of this test run (a test may point them elsewhere while it runs).
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class ScratchHome final : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tle-home-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        m_folder = pattern;
        ::setenv("HOME", m_folder.c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (m_folder + "/cache").c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ec);
    }

private:
    std::string m_folder;
};

const auto* const kScratchHome = ::testing::AddGlobalTestEnvironment(new ScratchHome);

}  // namespace
