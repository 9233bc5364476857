#pragma once

#include <string>

namespace tle {

// Writes the help document from the program's resources into FOLDER (when missing or different)
// and returns its path; empty when it cannot be written.
std::string ExtractHelpFile(const std::string& folder);

// The help document installed with the program: share/tarvik/help/ReadMe.html beside the folder
// of the executable (EXE_DIR/../share), then under each folder of XDG_DATA_DIRS (colon-separated;
// the XDG default when empty). Empty when none exists.
std::string FindInstalledHelpFile(const std::string& exeDir, const std::string& xdgDataDirs);

// The installed help document for this process, or else the copy written into SETTINGS_FOLDER.
std::string LocateHelpFile(const std::string& settingsFolder);

}  // namespace tle
