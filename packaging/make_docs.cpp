// Writes the manual pages and tarvik-cli's bash completion from the programs' own help, when they
// are built:
//   tle_make_docs man tarvik|tarvik-cli VERSION DATE OUTPUT
//   tle_make_docs completion OUTPUT
#include <cstdio>
#include <fstream>
#include <string>

#include "app/command_line_help.h"

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    std::string text;
    std::string output;
    if (what == "man" && argc == 6) {
        const std::string program = argv[2];
        text = tle::ManPage(program == "tarvik" ? tle::EditorHelp() : tle::CliHelp(), argv[3], argv[4]);
        output = argv[5];
    } else if (what == "completion" && argc == 3) {
        text = tle::BashCompletion(tle::CliHelp());
        output = argv[2];
    } else {
        std::fprintf(stderr,
                     "usage: tle_make_docs man tarvik|tarvik-cli VERSION DATE OUTPUT\n"
                     "       tle_make_docs completion OUTPUT\n");
        return 2;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "tle_make_docs: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
