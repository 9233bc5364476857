// Calls go down: a folder of src/ includes only from the folders below it, never from its own level
// or above, so that no lower room has to know the rooms built on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/test_paths.h"

namespace {

// The floors, lowest first. Folders on one floor do not include each other.
const std::map<std::string, int>& Floors() {
    static const std::map<std::string, int> floors = {
        {"platform", 0},
        {"files", 1},
        {"document", 2},
        {"audio", 3},
        {"timing", 3},
        {"playback", 4},
        {"assist", 4},
        {"input", 5},
        {"media", 5},
        // The speech synthesiser's adapter sits beside the other adapters (tarvik-cli links it too).
        {"speech", 5},
        {"espeak", 5},
        {"app", 6},
        {"ui", 7},
        {"cli", 7},
    };
    return floors;
}

// Every include that runs sideways or up, as "file:line: folder -> folder", and every folder of SRC
// that has no floor (it must be given one).
std::vector<std::string> OrderFaults(const std::filesystem::path& src) {
    const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/)");
    std::vector<std::string> faults;
    for (const auto& folder : std::filesystem::directory_iterator(src)) {
        if (!folder.is_directory()) continue;
        const std::string from = folder.path().filename().string();
        const auto fromFloor = Floors().find(from);
        if (fromFloor == Floors().end()) {
            faults.push_back(from + ": a folder with no place in the order");
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            for (int n = 1; std::getline(in, line); ++n) {
                if (!std::regex_search(line, m, include)) continue;
                const std::string to = m[1];
                if (to == from) continue;
                const auto toFloor = Floors().find(to);
                if (toFloor != Floors().end() && toFloor->second < fromFloor->second) continue;
                faults.push_back(std::filesystem::relative(entry.path(), src).string() + ":" +
                                 std::to_string(n) + ": " + from + " -> " + to);
            }
        }
    }
    std::sort(faults.begin(), faults.end());
    return faults;
}

TEST(FolderOrder, EveryIncludeRunsDown) {
    const auto src = tle::test::SourceDir() / "src";
    ASSERT_TRUE(std::filesystem::is_directory(src));
    EXPECT_EQ(OrderFaults(src), std::vector<std::string>{});
}

TEST(FolderOrder, TheCheckCatchesIncludesThatRunUpOrSideways) {
    tle::test::TempDir dir;
    const auto write = [&](const std::string& folder, const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir.Path() / folder);
        tle::test::WriteBytes(dir.Path() / folder / name, text);
    };
    write("files", "ok.cpp", "#include \"files/ok.h\"\n#include \"platform/clock.h\"\n#include <vector>\n");
    write("files", "up.cpp", "#include \"platform/clock.h\"\n  #  include \"document/text_file.h\"\n");
    write("timing", "side.h", "#include \"document/document.h\"\n#include \"audio/magnets.h\"\n");
    write("input", "up.h", "#include \"app/editor.h\"\n");
    write("ui", "top.cpp", "#include \"app/editor.h\"\n#include \"media/a.h\"\n#include \"cli/cli.h\"\n");
    write("gadgets", "new.cpp", "#include \"files/ok.h\"\n");
    EXPECT_EQ(OrderFaults(dir.Path()), (std::vector<std::string>{
                                           "files/up.cpp:2: files -> document",
                                           "gadgets: a folder with no place in the order",
                                           "input/up.h:1: input -> app",
                                           "timing/side.h:2: timing -> audio",
                                           "ui/top.cpp:3: ui -> cli",
                                       }));
}

}  // namespace
