#pragma once

#include <filesystem>
#include <string>

namespace tle {

inline constexpr const char* kSettingsFileName = "TarvikTLE.ini";

// Where the settings file is looked for, as given by the environment.
struct SettingsPlaces {
    std::filesystem::path ExeDir;  // the folder of the running program
    std::string TarvikConfigDir;   // $TARVIK_CONFIG_DIR
    std::string XdgConfigHome;     // $XDG_CONFIG_HOME
    std::string Home;              // $HOME
};

// TARVIK_CONFIG_DIR when set; else TarvikTLE.ini beside the program when that file exists there
// (portable use); else $XDG_CONFIG_HOME/tarvik (only an absolute XDG_CONFIG_HOME counts), else
// ~/.config/tarvik; with no home at all, beside the program.
std::filesystem::path SettingsFilePath(const SettingsPlaces& places);

// The same for the running program and its real environment.
std::filesystem::path SettingsFilePathFromEnvironment();

}  // namespace tle
