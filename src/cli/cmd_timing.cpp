#include "cli/cli.h"

namespace tle::cli {

int CmdAlign(const std::vector<std::string>&) { return UsageError("this command is not available yet"); }

int CmdShift(const std::vector<std::string>&) { return UsageError("this command is not available yet"); }

int CmdScale(const std::vector<std::string>&) { return UsageError("this command is not available yet"); }

int CmdTolerances(const std::vector<std::string>&) { return UsageError("this command is not available yet"); }

}  // namespace tle::cli
