#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tle {

// The help of both programs, held once: --help prints it, the manual pages and tarvik-cli's bash
// completion are made from it when the programs are built, so none of them can tell another story.

// An option ("-q, --quiet", "--layer N", "--play-res W H") or a command ("shift MEDIA SECONDS").
// A command's own options follow it.
struct HelpItem {
    HelpItem(std::string t, std::string x, std::vector<HelpItem> o = {}, bool d = true)
        : term(std::move(t)), text(std::move(x)), options(std::move(o)), documentOptions(d) {}
    std::string term;
    std::string text;
    std::vector<HelpItem> options;
    bool documentOptions = true;  // a command: also takes the options of the document commands
};

struct HelpSection {
    std::string title;  // "Commands", "Exit status", ...
    std::vector<std::string> paragraphs;
    std::vector<HelpItem> items;
    enum Kind { Plain, Commands, DocumentOptions } kind = Plain;
};

struct ProgramHelp {
    std::string name;                   // "tarvik-cli"
    std::string summary;                // the one line of the manual's NAME
    std::vector<std::string> synopsis;  // each a line after the program's name
    std::vector<std::string> description;
    std::vector<HelpSection> sections;
    std::vector<std::string> seeAlso;  // "tarvik(1)"
};

const ProgramHelp& EditorHelp();
const ProgramHelp& CliHelp();

// What --help prints: lines within 80 columns.
std::string HelpText(const ProgramHelp& help);
// The part of the help about one command ("usage: tarvik-cli shift ..." and its options); empty
// when HELP has no such command.
std::string CommandHelpText(const ProgramHelp& help, std::string_view command);
// The manual page, section 1, in man(7) form.
std::string ManPage(const ProgramHelp& help, std::string_view version, std::string_view date);
// A bash completion of the commands, their options, media files and settings files.
std::string BashCompletion(const ProgramHelp& help);

// The option names of a term: "-q, --quiet" -> {"-q", "--quiet"}; and how many values follow.
struct OptionForm {
    std::vector<std::string> names;
    std::vector<std::string> values;  // "N", "FILE", "W", "H"
};
OptionForm OptionFormOf(std::string_view term);

}  // namespace tle
