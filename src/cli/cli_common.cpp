/*
 * Turns the words of a command line into options, positionals and numbers, and shapes what the
 * commands print: usage errors, JSON strings and messages on stderr. ParseArgs gives up at the
 * first error and leaves its text to the caller, while UsageError prints a text and hands back the
 * exit status. Parsing runs on getopt_long's global variables, so two threads must not parse at
 * once. FinishOutput belongs after a command's last write to standard output, since only then can
 * it tell whether everything got out.
 */
#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/cli.h"

#include "audio/wave_file.h"

namespace tle::cli {

namespace {

// A negative number ("-2", "-0.5") is a value, never a cluster of short options.
bool IsNegativeNumber(const std::string& a) {
    // A lone "-" does not count, while "-.5" does. Only the start is looked at, so "-5x" passes
    // too and is left for the number parsers to refuse.
    return a.size() > 1 && a[0] == '-' && (std::isdigit(static_cast<unsigned char>(a[1])) || a[1] == '.');
}

// "1920x1080" or "1920,1080" given as --play-res=...: the values of a many-valued option.
std::vector<std::string> SplitValues(const std::string& text) {
    std::vector<std::string> values;
    size_t from = 0;
    // Each separator closes one value, and the rest after the last one is a value even when empty:
    // "1920x" gives "1920" and "". The caller compares the number of values.
    for (size_t at; (at = text.find_first_of("x,", from)) != std::string::npos; from = at + 1)
        values.push_back(text.substr(from, at - from));
    values.push_back(text.substr(from));
    return values;
}

}  // namespace

std::optional<ParsedArgs> ParseArgs(const std::vector<std::string>& args,
                                    const std::map<std::string, int>& spec, std::string& error) {
    // Every command takes -q and -h; --help itself is answered before the command runs.
    std::map<std::string, int> all = spec;
    // insert leaves a name that SPEC already holds as it is.
    all.insert({{"--quiet", 0}, {"--help", 0}});
    std::vector<std::string> names;
    std::vector<option> longOptions;
    // The option table keeps pointers into these strings. Without the reserve, a growing vector
    // would move them and leave the earlier pointers dangling.
    names.reserve(all.size());
    for (const auto& [name, count] : all) {
        names.push_back(name.substr(2));
        // Values from 256 up cannot clash with the characters getopt_long returns for short
        // options, and taking 256 off gives the index into names. For an option of several values
        // the parser fetches only the first; the others are collected by hand below.
        longOptions.push_back({names.back().c_str(), count > 0 ? required_argument : no_argument, nullptr,
                               static_cast<int>(longOptions.size()) + 256});
    }
    // getopt_long finds the end of the table by this entry of zeros.
    longOptions.push_back({nullptr, 0, nullptr, 0});

    // getopt_long reads and reorders a C argument vector of its own; negative numbers stand in it
    // as placeholders so that they come back as values.
    std::vector<std::string> words = {"tarvik-cli"};
    std::vector<std::string> negatives;
    bool ended = false;
    for (const std::string& a : args) {
        if (a == "--") ended = true;
        if (!ended && IsNegativeNumber(a)) {
            // The first negative number becomes byte 1 followed by "0", the next byte 1 followed
            // by "1". Without a leading dash the parser takes them for plain words, and restore
            // looks the number up by its index.
            words.push_back(std::string("\x01") + std::to_string(negatives.size()));
            negatives.push_back(a);
        } else {
            words.push_back(a);
        }
    }
    const auto restore = [&](const char* word) -> std::string {
        if (word[0] == '\x01') return negatives.at(std::stoul(word + 1));
        return word;
    };
    // These pointers go into the strings of words, which must not grow or change from here on.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    ParsedArgs parsed;
    const int argc = static_cast<int>(words.size());
    // "-": every argument in its place, whatever POSIXLY_CORRECT says; ":" : missing values reported.
    const char* shortOptions = "-:qh";
    ::opterr = 0;
    ::optind = 0;
    // An optind of 0 makes glibc start afresh, so ParseArgs can be called more than once in a
    // process. With opterr at 0 the parser prints nothing itself, and the branches below word the
    // errors.
    for (int c; (c = ::getopt_long(argc, argv.data(), shortOptions, longOptions.data(), nullptr)) != -1;) {
        // The argument the parser has just read (the option itself, or its value after a space).
        const char* last = argv[static_cast<size_t>(std::max(::optind - 1, 0))];
        const std::string word = restore(last);
        // Code 1 marks a word that is no option, an effect of the leading "-" in the short
        // options.
        if (c == 1) {
            parsed.positional.push_back(restore(::optarg));
        } else if (c == 'q') {
            parsed.options["--quiet"] = {};
        } else if (c == 'h') {
            parsed.options["--help"] = {};
        } else if (c >= 256) {
            // getopt_long also accepts an unambiguous beginning of a name, so the full name is
            // taken from the table rather than from the word typed.
            const std::string name = "--" + names[static_cast<size_t>(c - 256)];
            const int count = all.at(name);
            std::vector<std::string> values;
            if (count > 0) values.push_back(restore(::optarg));
            // After a space the value is a word of its own and optarg points to its start. In
            // "--play-res=1920x1080" it points past the "=" inside the word, so the pointers
            // differ.
            const bool joined = count > 0 && ::optarg != last;  // --name=value
            if (count > 1 && joined) {
                values = SplitValues(values.front());
            } else {
                // Moving optind past the extra values keeps the parser from reading them again as
                // positionals.
                for (int k = 1; k < count && ::optind < argc; ++k)
                    values.push_back(restore(argv[static_cast<size_t>(::optind++)]));
            }
            // Catches a command line that ended too early as well as a joined value with too many
            // parts, such as "1x2x3" for two.
            if (static_cast<int>(values.size()) != count) {
                error = "option " + name + " needs " + std::to_string(count) + " values";
                return std::nullopt;
            }
            // A repeated option replaces its earlier values, so the last one counts.
            parsed.options[name] = values;
        } else if (c == ':') {
            error = "option " + word + " needs a value";
            return std::nullopt;
        } else if (::optopt >= 256) {
            // For a known long option given an unwanted "=value", optopt holds that option's
            // number from the table.
            error = "option --" + names[static_cast<size_t>(::optopt - 256)] + " takes no value";
            return std::nullopt;
        } else {
            // optopt is the character of an unknown short option and 0 for an unknown long one,
            // whose name is then cut before any "=".
            error = ::optopt != 0 ? std::string("unknown option -") + static_cast<char>(::optopt)
                                  : "unknown option " + word.substr(0, word.find('='));
            return std::nullopt;
        }
    }
    // The parser stops at "--" with optind just after it, so the words that follow are still to be
    // collected.
    for (int i = ::optind; i < argc; ++i)
        parsed.positional.push_back(restore(argv[static_cast<size_t>(i)]));
    parsed.quiet = parsed.Has("--quiet");
    return parsed;
}

std::optional<long long> ParseInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtoll reports overflow only through errno and never clears it, so a value left from an
    // earlier call would look like a failure.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0') return std::nullopt;
    return v;
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "tarvik-cli: %s\nTry 'tarvik-cli --help' for more information.\n", message.c_str());
    return kExitUsage;
}

std::optional<int64_t> SoundPoints(const std::string& wavFileName) {
    TReadWaveFile wave;
    if (!wave.Open(wavFileName)) return std::nullopt;
    const WaveFormat& f = wave.FFormat();
    // 44100 Hz stereo at 16 bits gives 2 * 2 * 441 = 1764 bytes a point. Fewer than 8 bits or a
    // rate below 100 gives 0, which must not reach the division.
    const int64_t bytesPerPoint = int64_t{f.nChannels} * (f.wBitsPerSample / 8) * (f.nSamplesPerSec / 100);
    if (bytesPerPoint <= 0) return std::nullopt;
    return int64_t{wave.FSize()} / bytesPerPoint;
}

int FinishOutput(int status) {
    // The flush brings out errors still hidden in the buffer, and ferror remembers a write that
    // failed earlier.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    // Saved before fprintf can change it.
    const int error = errno;
    std::fprintf(stderr, "tarvik-cli: cannot write the output: %s\n", std::strerror(error));
    return kExitFailed;
}

std::string JsonString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    // Bytes from 0x80 up count as plain, so UTF-8 sequences pass through unchanged.
    const auto plain = [](unsigned char c) { return c >= 0x20 && c != '"' && c != '\\'; };
    for (size_t i = 0; i < text.size();) {
        // Runs of characters that need no escape go in whole.
        size_t run = i;
        while (run < text.size() && plain(static_cast<unsigned char>(text[run])))
            ++run;
        out.append(text, i, run - i);
        if (run == text.size()) break;
        i = run + 1;
        const auto c = static_cast<unsigned char>(text[run]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

std::string TerminalMessage(std::string_view text) {
    static constexpr std::string_view kIndent = "\u3000";  // the boxes' full-width indent
    std::string out;
    size_t from = 0;
    // A line end of "\r\n" yields an empty line between its two characters, dropped like the blank
    // ones. At the end of the text FROM becomes size + 1, which ends the loop.
    while (from <= text.size()) {
        size_t end = text.find_first_of("\r\n", from);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(from, end - from);
        while (line.substr(0, kIndent.size()) == kIndent)
            line.remove_prefix(kIndent.size());
        if (!line.empty()) out += "tarvik-cli: " + std::string(line) + "\n";
        from = end + 1;
    }
    return out;
}

void StderrDialogs::ShowError(const std::string& text) {
    // Messages and questions leave this count alone, so it tells whether an error was shown.
    ++errorCount;
    std::fputs(TerminalMessage(text).c_str(), stderr);
}

void StderrDialogs::ShowMessage(const std::string& text) {
    std::fputs(TerminalMessage(text).c_str(), stderr);
}

bool StderrDialogs::AskYesNo(const std::string& caption, const std::string& text) {
    std::fputs(TerminalMessage(caption + ": " + text).c_str(), stderr);
    return true;
}

}  // namespace tle::cli
