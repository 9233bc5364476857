/*
 * Builds the help of the two programs as nested sections and items, then renders that one
 * structure as plain help text, a roff manual page or a bash completion script. The two Make
 * functions fill the data, and the accessors keep each result in a static for the life of the
 * program. The renderers only read it and append to a string, so an item added to the data reaches
 * the outputs made from it. The wording of a term is also syntax: its first word, leading dashes,
 * bars and the placeholders FILE and TXT decide how it is looked up, styled and completed.
 */
#include "app/command_line_help.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "files/media_files.h"

namespace tle {
namespace {

// Both programs include this section. The empty braces are the paragraphs, which must keep their
// place because the fields are filled by position: title, paragraphs, items, kind.
HelpSection EnvironmentSection() {
    return {"Environment",
            {},
            {{"TARVIK_CONFIG_DIR", "the folder of the settings file TarvikTLE.ini, in place of the others"},
             {"XDG_CONFIG_HOME",
              "the settings file is $XDG_CONFIG_HOME/tarvik/TarvikTLE.ini (by default "
              "~/.config/tarvik/TarvikTLE.ini), or TarvikTLE.ini beside the program when it is there"},
             {"XDG_CACHE_HOME",
              "companion files of films whose folder cannot be written (a DVD, a read-only mount) are "
              "kept in $XDG_CACHE_HOME/tarvik (by default ~/.cache/tarvik)"}},
            HelpSection::Plain};
}

// The counterpart of the environment section, with paragraphs and no items. Each string becomes a
// paragraph of its own, which the renderers wrap or separate, so the strings need no line breaks.
HelpSection CompanionSection() {
    return {"Files",
            {"Beside a film FILM.EXT the programs keep its sound (FILM.wav), its waveform summary "
             "(FILM.ws) and its magnets, the moments speech starts and ends (FILM.ai). The subtitle "
             "file is FILM.ass, FILM.ssa or FILM.srt, or a new FILM.ass made from FILM.txt or empty. "
             "The film itself is never written.",
             "When the film's folder cannot be written, the sound, summary and magnets are kept in the "
             "cache folder instead, under a name made from the film's path, size and modification time, "
             "so a changed film is analysed afresh (and the companions of its earlier version are removed); "
             "the subtitle file is then saved in a folder the user "
             "chooses, under the film's name."},
            {},
            HelpSection::Plain};
}

ProgramHelp MakeEditorHelp() {
    ProgramHelp h;
    h.name = "tarvik";
    h.summary = "subtitle timing editor for films (塔维克时间轴)";
    h.synopsis = {"[FILE]", "--help | --version"};
    h.description = {
        "tarvik times the subtitles of a film against the film's own sound: a scrolling waveform under "
        "the picture, in- and out-points that snap to the starts and ends of speech, mouse gestures "
        "over the picture that set the playback speed and direction, and the subtitle file (SRT, SSA "
        "or ASS) saved continuously. Its interface is in Chinese.",
        "FILE is a film or sound file, or a subtitle file (.srt, .ass, .ssa, .txt) beside its film; it "
        "opens as if it had been dropped on the window. Without FILE the home screen lists the last "
        "six films."};
    // Sections are printed in this order, both in the help text and on the manual page.
    h.sections = {
        {"Options",
         {},
         {{"-h, --help", "print this help and exit"}, {"-V, --version", "print the version and exit"}},
         HelpSection::Plain},
        CompanionSection(),
        EnvironmentSection(),
    };
    h.seeAlso = {"tarvik-cli(1)", "ffmpeg(1)"};
    return h;
}

// In a command's term the first word is the name that lookups compare, the second is the media
// file, and the later words are its further arguments. The completion counts words by that
// position, so MEDIA has to stay second. A trailing false marks a command that does not take the
// shared subtitle file options; where such a command has no options of its own, empty braces must
// still fill their place before it.
ProgramHelp MakeCliHelp() {
    ProgramHelp h;
    h.name = "tarvik-cli";
    h.summary = "subtitle timing tools of tarvik, without a window";
    h.synopsis = {"[-q] COMMAND MEDIA [ARGUMENT...] [OPTION...]", "--help | --version"};
    h.description = {
        "tarvik-cli does to a film's files what the editor tarvik does: it prepares the film's sound "
        "and finds the magnets, reads and writes the subtitle file beside the film exactly as the "
        "editor writes it, and runs the editor's batch tools. MEDIA is the film or sound file.",
        "Options may stand before or after the other arguments, as --option VALUE or --option=VALUE; "
        "-- ends the options. Results are printed on standard output (JSON where a command prints "
        "data), messages on standard error, each beginning with \"tarvik-cli:\"."};
    // One list serves both check and fix, so the two commands cannot drift apart. The completion
    // therefore meets these names twice and has to drop the repeats.
    const std::vector<HelpItem> checkOptions = {
        {"--cps N", "the most characters a second a line may ask to be read"},
        {"--cps-cjk N", "the same for Chinese, Japanese and Korean text"},
        {"--min-duration S", "the shortest a line may stay, in seconds"},
        {"--max-duration S", "the longest a line may stay, in seconds"},
        {"--min-gap-frames N", "the fewest frames between two lines"},
        {"--fps F", "the film's frame rate, when it cannot be read from the film"}};
    const auto literal =
        HelpItem{"--literal", "the magnets as the analysis wrote them, not moved onto the speech"};
    const auto shots =
        HelpItem{"--shots", "then to the film's shot changes (found first when not yet known)"};
    // The kind of a section matters beyond its title. Commands and DocumentOptions are found by
    // kind, the first match winning, while dashed terms in Plain sections are offered by the
    // completion before a command is typed.
    h.sections = {
        {"Commands",
         {},
         {
             {"load MEDIA", "read the subtitle file beside MEDIA and print it as JSON"},
             {"save MEDIA", "read it and write it back as the editor does when it closes"},
             {"analyse MEDIA",
              "extract and condition the sound, make the waveform summary and find the magnets",
              {{"--vol P", "the volume slider, 0 to 4"},
               {"--rhythm P", "the rhythm slider, 0 to 4"},
               {"--smooth 0|1", "smooth the sound before it is measured"},
               {"--reduce 0|1", "reduce the noise before it is measured"},
               {"--settings FILE", "read the settings from FILE instead of the user's settings file"}},
              false},
             {"align MEDIA",
              "align every timing to the magnets",
              {{"--range POS", "how far a timing may move, the slider position 0 to 9"}, literal, shots}},
             {"shift MEDIA SECONDS",
              "move every timing by SECONDS (positive: later), which may be fractional (0.5, -1.25) "
              "and is rounded to the centisecond"},
             {"scale MEDIA FACTOR", "scale every timing by FACTOR, a decimal number from 0.5 to 1.5"},
             {"tolerances MEDIA",
              "print the distances of the timings to their magnets as JSON",
              {{"--width W", "the tolerance chart's width in pixels (required)"}, literal}},
             {"snap MEDIA",
              "print where cuts at those times snap, as JSON",
              {{"--in S[,S...]", "in-points, in seconds"},
               {"--out S[,S...]", "out-points, in seconds"},
               literal,
               shots}},
             {"shots MEDIA",
              "print the film's frame duration and shot changes (in milliseconds) as JSON",
              {},
              false},
             {"export-txt MEDIA", "write the texts to MEDIA's .txt"},
             {"reload-txt MEDIA TXT",
              "put the texts of TXT over the subtitles",
              {{"--rhythm P", "the rhythm slider, 0 to 4"}}},
             {"split-bilingual MEDIA", "write the Chinese and English lines to .chs.txt and .eng.txt"},
             {"convert MEDIA", "write the subtitles as SRT (from ASS or SSA) or as ASS (from SRT)"},
             {"balance MEDIA put|get CURSOR",
              "move one character between subtitle CURSOR (from 0) and the one before: put its first to "
              "the end of that one, get that one's last to its front"},
             {"check MEDIA",
              "print every line's problems as JSON: reading speed, too short, too long, gap, shot change "
              "(subtitles counted from 0); the limits default to the settings file's (17, 9, 0.83, 7, 2)",
              checkOptions},
             {"fix MEDIA",
              "widen the gaps, lengthen too-short lines into free space, put points near a cut on it; "
              "print what moved and what could not be fixed as JSON",
              checkOptions},
             {"autotime MEDIA",
              "time every parked line (at 8:00:00 or later) onto its speech and print "
              "{\"timed\": N, \"unsure\": [INDEX, ...]} (subtitles counted from 0); the subtitle file is "
              "made from MEDIA's .txt and the analysis is run first when they are missing",
              {{"--language CODE",
                "the voice for lines without Chinese characters: en, de, fr, ... (by default SpeechLanguage= "
                "in the settings file's [Setup], else en)"}}},
         },
         HelpSection::Commands},
        {"Options of the commands that read the subtitle file (all but analyse and shots)",
         {"The text tools never write over an existing .txt, .chs.txt, .eng.txt or conversion."},
         {{"--layer N", "the layer to edit, 0 to 99"},
          {"--min-time P", "the shortest duration slider, 0 to 5"},
          {"--subcurr K", "the subtitle in focus when the file was last closed"},
          {"--settings FILE", "read the settings from FILE instead of the user's settings file"},
          {"--play-res W H", "the picture's size for a new ASS file (also --play-res=WxH)"},
          {"--code-page NAME", "the code page of subtitle files without a byte-order mark, such as GBK"}},
         HelpSection::DocumentOptions},
        {"Options",
         {},
         {{"-q, --quiet", "no progress bar and tips while the sound is prepared; messages are still told"},
          {"-h, --help", "print this help (after a command: that command's) and exit"},
          {"-V, --version", "print the version and exit"}},
         HelpSection::Plain},
        {"Exit status",
         {},
         {{"0", "done"},
          {"1", "failed: the message is on standard error and nothing was written"},
          {"2", "usage error"}},
         HelpSection::Plain},
        CompanionSection(),
        EnvironmentSection(),
    };
    h.seeAlso = {"tarvik(1)", "ffmpeg(1)"};
    return h;
}

// ---- plain text ----------------------------------------------------------------------------------

size_t Columns(std::string_view text) {
    // UTF-8: count the characters; a CJK character takes two columns.
    size_t n = 0;
    // The lead byte alone decides the width. Lead bytes from 0xE3 up start the characters from
    // U+3000 on, which takes in the CJK ranges, and four-byte characters count as two as well. For
    // example, 塔维克 is nine bytes but three lead bytes, giving 6 columns.
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Bytes of the form 10xxxxxx continue a character already counted.
        if ((c & 0xC0) == 0x80) continue;
        n += c >= 0xE3 ? 2 : 1;
    }
    return n;
}

// Splits on runs of whitespace, so no word is ever empty. Blank text gives an empty list; callers
// that take front() therefore need a term with at least one word.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// TEXT wrapped into lines of at most WIDTH columns, each after INDENT spaces.
void Wrap(std::string& out, std::string_view text, size_t indent, size_t width = 79) {
    std::string line;
    for (const std::string& w : Words(text)) {
        // The 1 is the space that would join the word to the line. With an indent of 30 and a line
        // of 40 columns, a word of 8 still fits (30 + 40 + 1 + 8 = 79) and one of 9 starts a new
        // line. The test for an empty line keeps a word wider than the whole width from putting
        // out a blank line first; such a word stands alone and overruns.
        if (!line.empty() && indent + Columns(line) + 1 + Columns(w) > width) {
            out += std::string(indent, ' ') + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + w;
    }
    // The last line is still pending when the words run out. Text without words adds nothing at
    // all, not even a newline.
    if (!line.empty()) out += std::string(indent, ' ') + line + "\n";
}

// "  term   text", the text in its own column (or under the term when the term is too long).
void Item(std::string& out, const HelpItem& item, size_t indent, size_t column = 30) {
    const std::string term = std::string(indent, ' ') + item.term;
    std::string wrapped;
    Wrap(wrapped, item.text, column);
    // The 2 keeps at least two spaces between term and text, so with a column of 30 a term may
    // take 28 columns, its indent included.
    if (Columns(term) + 2 <= column) {
        // The wrapped text starts with as many spaces as the column, and the term replaces the
        // first of them. "  -h, --help" takes 12 columns, so 18 of the 30 spaces remain and the
        // text still starts in its column. This needs a text with at least one word: substr throws
        // when its start lies past the end of an empty string.
        out += term + wrapped.substr(Columns(term));
    } else {
        out += term + "\n" + wrapped;
    }
}

void Section(std::string& out, const HelpSection& s) {
    out += "\n" + s.title + ":\n";
    for (size_t i = 0; i < s.paragraphs.size(); ++i) {
        if (i) out += "\n";
        Wrap(out, s.paragraphs[i], 2);
    }
    for (const HelpItem& item : s.items) {
        // A command and its options differ only in indent, 2 against 6; their texts share the same
        // column.
        Item(out, item, 2);
        for (const HelpItem& option : item.options)
            Item(out, option, 6);
    }
}

// Compares the whole first word, case included, so "shift" finds "shift MEDIA SECONDS" and "shi"
// finds nothing. The pointer leads into HELP and is valid only as long as HELP lives unchanged.
const HelpItem* FindCommand(const ProgramHelp& help, std::string_view command) {
    for (const HelpSection& s : help.sections) {
        // Other sections hold options, exit codes and variable names, whose first words must not
        // pass for commands.
        if (s.kind != HelpSection::Commands) continue;
        for (const HelpItem& item : s.items)
            if (Words(item.term).front() == command) return &item;
    }
    return nullptr;
}

// Returns the first section of that kind, or null. Like the command lookup, it points into HELP
// and owns nothing.
const HelpSection* FindSection(const ProgramHelp& help, HelpSection::Kind kind) {
    for (const HelpSection& s : help.sections)
        if (s.kind == kind) return &s;
    return nullptr;
}

// ---- man(7) --------------------------------------------------------------------------------------

// Text as roff reads it: backslashes and minus signs written out, no line taken for a request.
std::string Roff(std::string_view text, bool minus = false) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A minus sign wherever an option's dashes may stand: at a word's start.
        const bool wordStart = i == 0 || text[i - 1] == ' ' || text[i - 1] == '-' || text[i - 1] == '(';
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && (minus || wordStart)) {
            out += "\\-";
        } else {
            out += c;
        }
    }
    // A line that begins with a dot or an apostrophe is a request to roff; the zero-width \& in
    // front makes a text such as ".txt" print. Only the very start is checked, so the text must be
    // a single line.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

std::string Upper(std::string text) {
    // Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
    // negative values, which the bytes of UTF-8 text can be where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// "shift MEDIA SECONDS" -> ".B shift" then the rest in italics.
std::string RoffTerm(std::string_view term) {
    const std::vector<std::string> words = Words(term);
    // The fonts are switched inside the line, since .TP takes just the one line after it as the
    // tag. The term must have at least one word.
    std::string out = "\\fB" + Roff(words.front(), true) + "\\fR";
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        // Words typed as they stand are bold: options, alternatives such as put|get, and plain
        // numbers. The rest are placeholders in italics, so "--play-res W H" gives a bold name and
        // an italic W and H.
        const bool literal = w.rfind("-", 0) == 0 || w.find('|') != std::string::npos ||
                             std::all_of(w.begin(), w.end(),
                                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        out += " " + std::string(literal ? "\\fB" : "\\fI") + Roff(w, true) + "\\fR";
    }
    return out;
}

void RoffItems(std::string& out, const std::vector<HelpItem>& items) {
    for (const HelpItem& item : items) {
        out += ".TP\n" + RoffTerm(item.term) + "\n" + Roff(item.text) + "\n";
        // Options are items themselves, so the function calls itself for them between .RS and .RE,
        // which indent them under their command. The recursion ends at items without options.
        if (item.options.empty()) continue;
        out += ".RS\n";
        RoffItems(out, item.options);
        out += ".RE\n";
    }
}

// ---- bash ----------------------------------------------------------------------------------------

std::string Join(const std::vector<std::string>& words, const char* separator = " ") {
    // The separator depends on whether anything has been written yet, so it stands between words
    // and not after the last one.
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : separator) + w;
    return out;
}

// The case branches that complete an option's value: a file, or nothing to offer.
void ValueBranches(std::string& out, const std::vector<HelpItem>& options, std::vector<std::string>& seen) {
    for (const HelpItem& o : options) {
        const OptionForm form = OptionFormOf(o.term);
        // A flag has no value to complete, so it needs no branch.
        if (form.values.empty()) continue;
        for (const std::string& name : form.names) {
            // Bash takes the first matching branch of a case, so a later one for the same name
            // would never run. The first option met with a name, such as --rhythm, decides for all
            // commands that share it; the caller keeps the list of names.
            if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
            seen.push_back(name);
            // Only the first value chooses the branch. FILE completes file names, 0|1 offers the
            // words 0 and 1, and anything else, such as N, gets a branch that returns without an
            // offer.
            const std::string& value = form.values.front();
            if (value == "FILE") {
                out += "        " + name + ") _filedir; return ;;\n";
            } else if (value.find('|') != std::string::npos) {
                std::string words = value;
                std::replace(words.begin(), words.end(), '|', ' ');
                out += "        " + name + ") COMPREPLY=($(compgen -W '" + words +
                       "' -- \"$cur\")); return ;;\n";
            } else {
                out += "        " + name + ") return ;;\n";
            }
        }
    }
}

}  // namespace

const ProgramHelp& EditorHelp() {
    // Built on the first call and kept until the program ends, so references and the pointers
    // found in it stay valid between calls.
    static const ProgramHelp help = MakeEditorHelp();
    return help;
}

const ProgramHelp& CliHelp() {
    static const ProgramHelp help = MakeCliHelp();
    return help;
}

OptionForm OptionFormOf(std::string_view term) {
    OptionForm form;
    // Taken by value because the comma of "-q," is cut from the word itself. A leading dash alone
    // makes a word a name: "--play-res W H" gives one name and two values. A value placeholder
    // must therefore not begin with a dash.
    for (std::string w : Words(term)) {
        if (!w.empty() && w.back() == ',') w.pop_back();
        (w.rfind("-", 0) == 0 ? form.names : form.values).push_back(w);
    }
    return form;
}

std::string HelpText(const ProgramHelp& help) {
    std::string out;
    // The seven spaces are as wide as "usage: ", so the program names line up.
    for (size_t i = 0; i < help.synopsis.size(); ++i)
        out += (i == 0 ? "usage: " : "       ") + help.name + " " + help.synopsis[i] + "\n";
    out += "\n";
    for (size_t i = 0; i < help.description.size(); ++i) {
        if (i) out += "\n";
        Wrap(out, help.description[i], 0);
    }
    for (const HelpSection& s : help.sections)
        Section(out, s);
    if (!help.seeAlso.empty()) out += "\nSee also: " + Join(help.seeAlso, ", ") + "\n";
    return out;
}

std::string CommandHelpText(const ProgramHelp& help, std::string_view command) {
    const HelpItem* item = FindCommand(help, command);
    // The empty result tells the caller that the command is unknown; a known command always gives
    // text.
    if (!item) return {};
    std::string out = "usage: " + help.name + " " + item->term + " [OPTION...]\n\n";
    Wrap(out, item->text, 0);
    if (!item->options.empty()) {
        out += "\nOptions:\n";
        for (const HelpItem& option : item->options)
            Item(out, option, 2);
    }
    // The shared options are held once in their own section and added here, so analyse and shots,
    // built with false, do not show them.
    if (item->documentOptions) {
        if (const HelpSection* shared = FindSection(help, HelpSection::DocumentOptions)) {
            out += "\n" + shared->title + ":\n";
            for (const HelpItem& option : shared->items)
                Item(out, option, 2);
        }
    }
    out += "\n" + help.name + " --help lists every command.\n";
    return out;
}

std::string ManPage(const ProgramHelp& help, std::string_view version, std::string_view date) {
    std::string out =
        ".\\\" Made from the program's own --help text when it is built; edit that, not this.\n";
    // The fields of .TH are title, section, date, source and manual name. Date and version go
    // between double quotes without escaping, so they must not contain any.
    out += ".TH " + Upper(help.name) + " 1 \"" + std::string(date) + "\" \"tarvik " + std::string(version) +
           "\" \"User Commands\"\n";
    // The "\-" between name and summary is the form in which whatis and apropos look for the
    // description.
    out += ".SH NAME\n" + Roff(help.name, true) + " \\- " + Roff(help.summary) + "\n";
    out += ".SH SYNOPSIS\n";
    // Each form of the synopsis ends with .br; without it roff would fill them into one paragraph.
    for (const std::string& line : help.synopsis)
        out += ".B " + Roff(help.name, true) + "\n" + Roff(line, true) + "\n.br\n";
    out += ".SH DESCRIPTION\n";
    for (const std::string& p : help.description)
        out += ".PP\n" + Roff(p) + "\n";
    for (const HelpSection& s : help.sections) {
        out += ".SH \"" + Upper(s.title) + "\"\n";
        for (const std::string& p : s.paragraphs)
            out += ".PP\n" + Roff(p) + "\n";
        RoffItems(out, s.items);
    }
    if (!help.seeAlso.empty()) {
        out += ".SH \"SEE ALSO\"\n";
        for (size_t i = 0; i < help.seeAlso.size(); ++i) {
            const std::string& ref = help.seeAlso[i];
            // .BR sets its arguments in bold and roman by turns and joins them without a space, so
            // "tarvik(1)" followed by another reference becomes ".BR tarvik (1),". Each reference
            // needs its parenthesis: without one, paren is npos and the second substr throws.
            const size_t paren = ref.find('(');
            out += ".BR " + Roff(ref.substr(0, paren), true) + " " + ref.substr(paren) +
                   (i + 1 < help.seeAlso.size() ? "," : "") + "\n";
        }
    }
    return out;
}

std::string BashCompletion(const ProgramHelp& help) {
    std::vector<std::string> commands;
    // A flat list, repeats included. The commands' own options come before the shared ones, so
    // theirs win where the tables below keep only the first of a name.
    std::vector<HelpItem> allOptions;
    if (const HelpSection* s = FindSection(help, HelpSection::Commands)) {
        for (const HelpItem& item : s->items) {
            commands.push_back(Words(item.term).front());
            allOptions.insert(allOptions.end(), item.options.begin(), item.options.end());
        }
    }
    const HelpSection* shared = FindSection(help, HelpSection::DocumentOptions);
    if (shared) allOptions.insert(allOptions.end(), shared->items.begin(), shared->items.end());
    std::vector<std::string> globalNames;
    for (const HelpSection& s : help.sections) {
        // Plain sections also list exit codes and environment variables; the test for a leading
        // dash below leaves only real options.
        if (s.kind != HelpSection::Plain) continue;
        for (const HelpItem& item : s.items)
            if (item.term.rfind("-", 0) == 0)
                for (const std::string& n : OptionFormOf(item.term).names)
                    globalNames.push_back(n);
    }
    std::vector<std::string> media;
    for (std::string_view e : MediaExtensions)
        media.emplace_back(e);
    // Cuts the name at its first dash, so "tarvik-cli" gives "_tarvik_cli", the prefix of the
    // helper functions too.
    const std::string fn = "_" + help.name.substr(0, help.name.find('-')) + "_cli";

    std::string out =
        "# bash completion for " + help.name + "; made from its --help text when it is built.\n";
    out += "# Commands, their options, media files for MEDIA and subtitle texts for TXT.\n\n";
    out += fn + "_media() {\n    _filedir '@(" + Join(media, "|") + ")'\n}\n\n";

    out += "# The command's options and the number of values of each; none: a flag.\n";
    out += fn + "_options() {\n    case $1 in\n";
    if (const HelpSection* s = FindSection(help, HelpSection::Commands)) {
        for (const HelpItem& item : s->items) {
            std::vector<std::string> names;
            for (const HelpItem& o : item.options)
                for (const std::string& n : OptionFormOf(o.term).names)
                    names.push_back(n);
            // Shared options are added unless the command already lists the same name, so none is
            // offered twice.
            if (item.documentOptions && shared)
                for (const HelpItem& o : shared->items)
                    for (const std::string& n : OptionFormOf(o.term).names)
                        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
            out += "    " + Words(item.term).front() + ") echo '" + Join(names) + "' ;;\n";
        }
    }
    out += "    esac\n}\n\n";

    out += fn + "_values() {\n    case $1 in\n";
    std::vector<std::string> counted;
    // The table is keyed by option name alone, not by command, so options that share a name must
    // take the same number of values. --layer gives 1 and --play-res gives 2.
    for (const HelpItem& o : allOptions) {
        const OptionForm form = OptionFormOf(o.term);
        for (const std::string& n : form.names) {
            if (form.values.empty() || std::find(counted.begin(), counted.end(), n) != counted.end())
                continue;
            counted.push_back(n);
            out += "    " + n + ") echo " + std::to_string(form.values.size()) + " ;;\n";
        }
    }
    // Flags and unknown options fall through to 0, so the word after them is read as an argument.
    out += "    *) echo 0 ;;\n    esac\n}\n\n";

    out += fn + "() {\n";
    out += "    local cur prev words cword split\n";
    // With -s, _init_completion also splits --option=value: prev becomes the option, cur the
    // value, and split is true.
    out += "    _init_completion -s || return\n\n";
    out += "    # The command, the positional arguments after it, and the option whose value is typed.\n";
    out += "    local command= positional=0 pending=0 ended=false i word\n";
    // Walks the words before the cursor only. For "shift film.mkv" and a space, command ends as
    // shift and positional as 1.
    out += "    for ((i = 1; i < cword; i++)); do\n";
    out += "        word=${words[i]}\n";
    // Skips the values of the option before them. After "--play-res 640" one of its two values is
    // still pending when the loop ends, so the cursor is known to stand on the second.
    out += "        if ((pending > 0)); then pending=$((pending - 1)); continue; fi\n";
    out += "        if ! $ended; then\n";
    out += "            case $word in\n";
    // The order of these patterns matters, because the last one, -?*, also matches the words the
    // earlier ones are meant for. An option with = already carries its value, so nothing becomes
    // pending, and a word like -1.25 leaves the case to be counted as an argument, as shift needs.
    out += "            --) ended=true; continue ;;\n";
    out += "            --*=*) continue ;;\n";
    out += "            -[0-9]*) ;;\n";
    out += "            -?*) pending=$(" + fn + "_values \"$word\"); continue ;;\n";
    out += "            esac\n";
    out += "        fi\n";
    out += "        if [[ -z $command ]]; then command=$word; else positional=$((positional + 1)); fi\n";
    out += "    done\n\n";
    out += "    # A value of an option being typed (after a space or after =).\n";
    out += "    if ((pending > 0)) || $split; then\n";
    out += "        case $prev in\n";
    std::vector<std::string> seen;
    ValueBranches(out, allOptions, seen);
    out += "        esac\n";
    // Stands after the case so that a value without a branch ends here too. At the second value of
    // --play-res, prev is the first value and matches nothing; without this return the script
    // would go on to offer arguments.
    out += "        return\n";
    out += "    fi\n\n";
    out += "    if [[ -z $command ]]; then\n";
    out +=
        "        COMPREPLY=($(compgen -W '" + Join(commands) + " " + Join(globalNames) + "' -- \"$cur\"))\n";
    out += "        return\n";
    out += "    fi\n";
    out += "    if [[ $cur == -* ]]; then\n";
    // The options of the command come from the generated function, but -q and -h with their long
    // forms are written out here and do not follow the help data.
    out += "        COMPREPLY=($(compgen -W \"$(" + fn +
           "_options \"$command\") -q --quiet -h --help\" -- \"$cur\"))\n";
    out += "        return\n";
    out += "    fi\n";
    out += "    case $command:$positional in\n";
    // Position 0 is the media file for every command. It cannot hide the branches below, whose
    // numbers start at 1.
    out += "    *:0) " + fn + "_media ;;\n";
    if (const HelpSection* s = FindSection(help, HelpSection::Commands)) {
        for (const HelpItem& item : s->items) {
            const std::vector<std::string> words = Words(item.term);
            // Word 0 is the command and word 1 is MEDIA, so word i is argument i - 1 after it.
            // "balance MEDIA put|get CURSOR" gives the key balance:1, which offers put and get;
            // CURSOR gets no branch, since there is nothing to suggest.
            for (size_t i = 2; i < words.size(); ++i) {
                const std::string& w = words[i];
                const std::string key = words.front() + ":" + std::to_string(i - 1);
                if (w == "TXT") {
                    out += "    " + key + ") _filedir txt ;;\n";
                } else if (w.find('|') != std::string::npos) {
                    std::string alternatives = w;
                    std::replace(alternatives.begin(), alternatives.end(), '|', ' ');
                    out +=
                        "    " + key + ") COMPREPLY=($(compgen -W '" + alternatives + "' -- \"$cur\")) ;;\n";
                }
            }
        }
    }
    out += "    esac\n";
    out += "} && complete -F " + fn + " " + help.name + "\n";
    return out;
}

}  // namespace tle
