// The core must build and be tested without a window system: no Qt, mpv or SDL header may reach it,
// nor the speech synthesizer's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/test_paths.h"

namespace {

// Returns "path:line" for each hit. Only the listed folders are searched; one missing from the
// list may include anything unnoticed.
std::vector<std::string> ForbiddenIncludes(const std::filesystem::path& src) {
    static const char* kCoreDirs[] = {"document", "files", "audio",  "timing",
                                      "playback", "input", "assist", "app"};
    // Q needs a letter after it and mpv a slash, but SDL and espeak match as bare prefixes, so
    // <SDL2/SDL.h> is caught. Blanks around the # don't hide an include.
    const std::regex forbidden(R"(^\s*#\s*include\s*[<"](Q[A-Za-z]|mpv/|SDL|espeak))");
    std::vector<std::string> hits;
    for (const char* dir : kCoreDirs) {
        // Iterating a folder that doesn't exist would throw, and the small tree of the second test
        // has only two of them.
        if (!std::filesystem::exists(src / dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(src / dir)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                if (std::regex_search(line, forbidden))
                    hits.push_back(entry.path().string() + ":" + std::to_string(n));
            }
        }
    }
    return hits;
}

TEST(CoreIsolation, NoCoreFileIncludesQtMpvOrSdl) {
    const auto src = tle::test::SourceDir() / "src";
    // With a wrong source path every folder would be skipped and the empty result would look like
    // success.
    ASSERT_TRUE(std::filesystem::is_directory(src));
    EXPECT_EQ(ForbiddenIncludes(src), std::vector<std::string>{});
}

TEST(CoreIsolation, TheCheckCatchesAnOffendingInclude) {
    tle::test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "timing");
    tle::test::WriteBytes(dir.Path() / "timing" / "bad.cpp", "#include <QString>\n#include \"ok.h\"\n");
    std::filesystem::create_directories(dir.Path() / "playback");
    tle::test::WriteBytes(dir.Path() / "playback" / "bad.h",
                          "  #  include <mpv/client.h>\n#include <SDL2/SDL.h>\n");
    tle::test::WriteBytes(dir.Path() / "timing" / "speak.cpp", "#include <espeak-ng/speak_lib.h>\n");
    // One hit in bad.cpp, where "ok.h" is allowed, two in bad.h and one in speak.cpp.
    EXPECT_EQ(ForbiddenIncludes(dir.Path()).size(), 4u);
}

}  // namespace
