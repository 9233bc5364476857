#pragma once

#include <string>

namespace tle {

// Writes the help document from the program's resources into FOLDER (when missing or different)
// and returns its path; empty when it cannot be written.
std::string ExtractHelpFile(const std::string& folder);

}  // namespace tle
