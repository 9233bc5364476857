#pragma once

#include <string>
#include <vector>

namespace tle {

enum class CreateStatus { kCreated, kExists, kFailed };

struct CreateResult {
    CreateStatus Status = CreateStatus::kFailed;
    std::string Reason;  // kFailed: why (strerror text or the line that cannot be written)
};

// The message that a file was not made because one of its name exists.
std::string TargetExistsMessage(const std::string& target);

// Gives the finished file STAGING the name TARGET unless a file of that name exists. The check and
// the naming are one step, so a file that appears meanwhile is never replaced. STAGING is gone
// afterwards in every case.
CreateResult PublishWithoutReplacing(const std::string& staging, const std::string& target);

// Writes LINES (UTF-8 with the byte-order mark, each line ended by CR LF) as the new file TARGET,
// only if no file of that name exists: the text is finished and flushed in a working file of its own
// beside it and then published without replacing. TARGET is never left half-written.
CreateResult CreateTextFileExclusively(const std::vector<std::string>& lines, const std::string& target);

}  // namespace tle
