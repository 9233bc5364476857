/*
 * Picks the path of the settings file by trying places in a fixed order, and gathers those places
 * from the environment of the running program.
 */
#include "files/settings_location.h"

#include <cstdlib>
#include <system_error>

namespace tle {
namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

fs::path SettingsFilePath(const SettingsPlaces& places) {
    if (!places.TarvikConfigDir.empty()) return fs::path(places.TarvikConfigDir) / kSettingsFileName;
    const fs::path portable = places.ExeDir / kSettingsFileName;
    std::error_code ec;
    // An empty ExeDir would turn portable into a bare relative name tested against the current
    // directory, hence the first check; ec keeps a failed file test from throwing.
    if (!places.ExeDir.empty() && fs::is_regular_file(portable, ec)) return portable;
    if (!places.XdgConfigHome.empty() && fs::path(places.XdgConfigHome).is_absolute())
        return fs::path(places.XdgConfigHome) / "tarvik" / kSettingsFileName;
    if (!places.Home.empty()) return fs::path(places.Home) / ".config" / "tarvik" / kSettingsFileName;
    return portable;
}

fs::path SettingsFilePathFromEnvironment() {
    SettingsPlaces places;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If the link can't be read, ExeDir stays empty and the search skips the portable file.
    if (!ec) places.ExeDir = exe.parent_path();
    places.TarvikConfigDir = Env("TARVIK_CONFIG_DIR");
    places.XdgConfigHome = Env("XDG_CONFIG_HOME");
    places.Home = Env("HOME");
    return SettingsFilePath(places);
}

}  // namespace tle
