#include "cli/cli.h"

namespace tle::cli {

int CmdAnalyse(const std::vector<std::string>&) { return UsageError("this command is not available yet"); }

}  // namespace tle::cli
