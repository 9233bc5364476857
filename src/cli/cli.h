#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user_dialogs.h"

namespace tle::cli {

// Exit statuses of tarvik-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

struct ParsedArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>> options;  // "--layer" -> {"1"}
    bool quiet = false;                                       // -q, --quiet

    bool Has(const std::string& name) const { return options.count(name) != 0; }
    const std::string& Value(const std::string& name, size_t i = 0) const { return options.at(name).at(i); }
};

// Parses ARGS (everything after the command name) with getopt_long: --name VALUE and --name=VALUE
// (an option of two values: --name A B or --name=AxB), options anywhere, -- ends them, a negative
// number is a value. SPEC maps each accepted long option to the number of values it takes; -q,
// --quiet and -h, --help are accepted by every command. Returns nothing and sets ERROR on a usage
// error.
std::optional<ParsedArgs> ParseArgs(const std::vector<std::string>& args,
                                    const std::map<std::string, int>& spec, std::string& error);

// Integer option values; nothing when the text is not a whole decimal number.
std::optional<long long> ParseInteger(const std::string& text);

// A number of seconds ("2", "-1", "+0.5", ".25") in centiseconds, rounded to the nearest (halves to
// the even neighbour); nothing when the text is no such number.
std::optional<long long> SecondsToCentis(const std::string& text);

// Prints a usage error on stderr and returns kExitUsage.
int UsageError(const std::string& message);
// The exit status of a command that ended with STATUS, once what it printed has reached standard
// output: a failed write there (a full disk, a closed pipe) is a failure, told on stderr.
int FinishOutput(int status);
// The length of the conditioned WAV in points (10 ms), from its header; nothing when it cannot say.
std::optional<int64_t> SoundPoints(const std::string& wavFileName);

// JSON string literal of UTF-8 text (quotes included).
std::string JsonString(std::string_view text);

// A message of the system's boxes as a shell tool says it: each line begins with "tarvik-cli: ",
// without the boxes' full-width indent and blank lines.
std::string TerminalMessage(std::string_view text);

// The system's messages go to stderr; questions are answered Yes (a batch run applies what it asked
// for).
class StderrDialogs final : public UserDialogs {
public:
    void ShowError(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& caption, const std::string& text) override;
    int errorCount = 0;
};

// The commands; each takes the arguments after its name and returns the exit status.
int CmdLoad(const std::vector<std::string>& args);
int CmdSave(const std::vector<std::string>& args);
int CmdAnalyse(const std::vector<std::string>& args);
int CmdAlign(const std::vector<std::string>& args);
int CmdShift(const std::vector<std::string>& args);
int CmdScale(const std::vector<std::string>& args);
int CmdTolerances(const std::vector<std::string>& args);
int CmdSnap(const std::vector<std::string>& args);
int CmdShots(const std::vector<std::string>& args);
int CmdExportTxt(const std::vector<std::string>& args);
int CmdReloadTxt(const std::vector<std::string>& args);
int CmdSplitBilingual(const std::vector<std::string>& args);
int CmdConvert(const std::vector<std::string>& args);
int CmdBalance(const std::vector<std::string>& args);
int CmdCheck(const std::vector<std::string>& args);
int CmdFix(const std::vector<std::string>& args);
int CmdAutoTime(const std::vector<std::string>& args);

}  // namespace tle::cli
