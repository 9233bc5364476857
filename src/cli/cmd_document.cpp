#include "cli/cli.h"

namespace tle::cli {

int CmdLoad(const std::vector<std::string>&) { return UsageError("this command is not available yet"); }

int CmdSave(const std::vector<std::string>&) { return UsageError("this command is not available yet"); }

}  // namespace tle::cli
