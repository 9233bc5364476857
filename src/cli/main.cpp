// tarvik-cli: what the editor does to a media's files, without a window.
#include <getopt.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/command_line_help.h"
#include "cli/cli.h"

namespace {

using Command = int (*)(const std::vector<std::string>&);

// The table is built on the first call and shared by later ones, so the iterators main gets from
// find and end belong to the same map.
const std::map<std::string, Command>& Commands() {
    using namespace tle::cli;
    static const std::map<std::string, Command> commands = {
        {"load", CmdLoad},
        {"save", CmdSave},
        {"analyse", CmdAnalyse},
        {"align", CmdAlign},
        {"shift", CmdShift},
        {"scale", CmdScale},
        {"tolerances", CmdTolerances},
        {"snap", CmdSnap},
        {"shots", CmdShots},
        {"export-txt", CmdExportTxt},
        {"reload-txt", CmdReloadTxt},
        {"split-bilingual", CmdSplitBilingual},
        {"convert", CmdConvert},
        {"balance", CmdBalance},
        {"check", CmdCheck},
        {"fix", CmdFix},
        {"autotime", CmdAutoTime},
    };
    return commands;
}

int PrintVersion() {
    std::printf("tarvik-cli %s\n", TLE_VERSION);
    return tle::cli::kExitOk;
}

// The whole help, or one command's when COMMAND names one.
int PrintHelp(const std::string& command = "") {
    const std::string text =
        command.empty() ? tle::HelpText(tle::CliHelp()) : tle::CommandHelpText(tle::CliHelp(), command);
    // A command without help text of its own gets the whole help, still with kExitOk. The string
    // HelpText returns here lasts until fputs is done, so its c_str stays valid.
    std::fputs(text.empty() ? tle::HelpText(tle::CliHelp()).c_str() : text.c_str(), stdout);
    return tle::cli::kExitOk;
}

// -h, --help, -V or --version among a command's arguments (before --) is answered instead.
int InformationRequested(const std::vector<std::string>& args) {
    // The first match wins: with "-V -h" the version is printed.
    for (const std::string& a : args) {
        if (a == "--") break;
        if (a == "-h" || a == "--help") return 'h';
        if (a == "-V" || a == "--version") return 'V';
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tle::cli;
    // Each long option returns the letter of its short form, so one switch serves both; the row of
    // zeros ends the table.
    static const option kOptions[] = {{"help", no_argument, nullptr, 'h'},
                                      {"version", no_argument, nullptr, 'V'},
                                      {"quiet", no_argument, nullptr, 'q'},
                                      {nullptr, 0, nullptr, 0}};
    bool quiet = false;
    ::opterr = 0;
    // "+": the options before the command; the command's own follow it.
    for (int c; (c = ::getopt_long(argc, argv, "+:hVq", kOptions, nullptr)) != -1;) {
        switch (c) {
            case 'h':
                return PrintHelp();
            case 'V':
                return PrintVersion();
            case 'q':
                quiet = true;
                break;
            default:
                // For an unknown short option getopt_long leaves its letter in optopt. For an
                // unknown long one optopt is 0 and optind has already moved past it, so its text
                // is the argument before.
                return UsageError(::optopt != 0
                                      ? std::string("unknown option -") + static_cast<char>(::optopt)
                                      : std::string("unknown option ") + argv[::optind - 1]);
        }
    }
    if (::optind >= argc) return UsageError("no command given");
    const std::string command = argv[::optind];
    std::vector<std::string> args(argv + ::optind + 1, argv + argc);
    // "help" is not in the table, so it is answered before the lookup; arguments after the first
    // are ignored.
    if (command == "help") return PrintHelp(args.empty() ? "" : args.front());
    const auto it = Commands().find(command);
    // Comes before the search for --help, so an unknown command is a usage error even when --help
    // follows it.
    if (it == Commands().end()) return UsageError("unknown command " + command);
    switch (InformationRequested(args)) {
        case 'h':
            return PrintHelp(command);
        case 'V':
            return PrintVersion();
    }
    // Put in front because a "--" among the arguments ends the options: "-q shift -- a.mkv -1"
    // becomes "--quiet -- a.mkv -1", while at the end it would count as a positional.
    if (quiet) args.insert(args.begin(), "--quiet");
    return FinishOutput(it->second(args));
}
