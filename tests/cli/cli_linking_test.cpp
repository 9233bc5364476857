// The command line starts as a small program: the player's and the sound device's libraries
// belong to the editor alone.
#include <gtest/gtest.h>

#include "cli_document_support.h"

namespace tle::test {
namespace {

TEST(CliLinking, NeedsNeitherLibmpvNorSdlNorQt) {
    const ProcessOutput needed = RunProgram("readelf", {"-d", (BinDir() / "tarvik-cli").string()});
    if (needed.status != 0) GTEST_SKIP() << "readelf cannot read tarvik-cli here";
    ASSERT_NE(needed.out.find("(NEEDED)"), std::string::npos) << needed.out;
    for (const char* library : {"libmpv", "libSDL2", "libQt6"})
        EXPECT_EQ(needed.out.find(library), std::string::npos) << library;
}

}  // namespace
}  // namespace tle::test
