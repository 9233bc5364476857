// The command line starts as a small program: the player's and the sound device's libraries
// belong to the editor alone.
#include <gtest/gtest.h>

#include "cli_document_support.h"
#include "files/media_files.h"

namespace tle::test {
namespace {

// Runs the built tarvik-cli from outside to check that its dynamic section names none of three
// editor libraries and that its version agrees with HomeCaption.
TEST(CliLinking, NeedsNeitherLibmpvNorSdlNorQt) {
    const ProcessOutput needed = RunProgram("readelf", {"-d", (BinDir() / "tarvik-cli").string()});
    if (needed.status != 0) GTEST_SKIP() << "readelf cannot read tarvik-cli here";
    // Output without a single NEEDED entry would let the searches below pass while proving
    // nothing.
    ASSERT_NE(needed.out.find("(NEEDED)"), std::string::npos) << needed.out;
    for (const char* library : {"libmpv", "libSDL2", "libQt6"})
        EXPECT_EQ(needed.out.find(library), std::string::npos) << library;
}

TEST(CliProgram, VersionIsTheOneTheWindowCaptionShows) {
    const std::string caption(HomeCaption);
    // The search runs from the end and the 2 steps over the space and the V, so a caption ending
    // in " V3.2" leaves "3.2".
    const std::string version = caption.substr(caption.rfind(" V") + 2);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, std::vector<std::string>{"--version", "film.mkv"}}) {
        const ProcessOutput r = RunCli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "tarvik-cli " + version + "\n");
        EXPECT_EQ(r.err, "");
    }
    EXPECT_NE(RunCli({"--help"}).out.find("tarvik-cli --help | --version"), std::string::npos)
        << "the usage lists it";
}

}  // namespace
}  // namespace tle::test
