// tarvik-cli: what the editor does to a media's files, without a window.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace {

void PrintUsage() {
    std::fprintf(
        stderr,
        "usage: tarvik-cli COMMAND MEDIA [OPTIONS]\n"
        "       tarvik-cli --version\n"
        "commands:\n"
        "  load MEDIA                  read the subtitle file beside MEDIA and print it as JSON\n"
        "  save MEDIA                  read it and write it back as the editor does when it closes\n"
        "  analyse MEDIA               extract and condition the sound, find the magnets\n"
        "      [--vol P] [--rhythm P] [--smooth 0|1] [--reduce 0|1] [--settings FILE]\n"
        "  align MEDIA --range POS     align every timing to the magnets [--literal] [--shots]\n"
        "  shift MEDIA SECONDS         move every timing (positive: later)\n"
        "  scale MEDIA FACTOR          scale every timing\n"
        "  tolerances MEDIA --width W  print the distances to the magnets as JSON [--literal]\n"
        "  snap MEDIA [--in S[,S...]] [--out S[,S...]] [--literal] [--shots]\n"
        "                              print where cuts at those times (seconds) snap, as JSON\n"
        "      --literal: the magnets as the analysis wrote them, not moved onto the speech\n"
        "      --shots: then to the film's shot changes (found first when not yet known)\n"
        "  shots MEDIA                 print the film's frame duration and shot changes (ms) as JSON\n"
        "  export-txt MEDIA            write the texts to MEDIA's .txt\n"
        "  reload-txt MEDIA TXT        put the texts of TXT over the subtitles [--rhythm P]\n"
        "  split-bilingual MEDIA       write the Chinese and English lines to .chs.txt and .eng.txt\n"
        "  convert MEDIA               write the subtitles as SRT (from ASS/SSA) or ASS (from SRT)\n"
        "  balance MEDIA put|get CURSOR move one character between subtitle CURSOR (from 0) and the\n"
        "                              one before: put its first to the end of that one, get that\n"
        "                              one's last to its front\n"
        "  (the text tools never write over an existing .txt, .chs.txt, .eng.txt or conversion)\n"
        "options of every command but analyse:\n"
        "  --layer N  --min-time P  --subcurr K  --settings FILE  --play-res W H  --code-page NAME\n"
        "exit status: 0 done, 1 failed (the message on stderr, nothing written), 2 usage error\n");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tle::cli;
    if (argc < 2) {
        PrintUsage();
        return kExitUsage;
    }
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    const std::map<std::string, int (*)(const std::vector<std::string>&)> commands = {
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
    };
    if (command == "--version") {
        std::printf("tarvik-cli %s\n", TLE_VERSION);
        return kExitOk;
    }
    if (command == "--help" || command == "-h" || command == "help") {
        PrintUsage();
        return kExitOk;
    }
    auto it = commands.find(command);
    if (it == commands.end()) {
        PrintUsage();
        return UsageError("unknown command " + command);
    }
    return it->second(args);
}
