#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/cli.h"

namespace tle::cli {

std::optional<ParsedArgs> ParseArgs(const std::vector<std::string>& args,
                                    const std::map<std::string, int>& spec, std::string& error) {
    ParsedArgs parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            auto it = spec.find(a);
            if (it == spec.end()) {
                error = "unknown option " + a;
                return std::nullopt;
            }
            if (i + static_cast<size_t>(it->second) >= args.size()) {
                error = "option " + a + " needs " + std::to_string(it->second) + " value(s)";
                return std::nullopt;
            }
            std::vector<std::string> values(args.begin() + static_cast<long>(i) + 1,
                                            args.begin() + static_cast<long>(i) + 1 + it->second);
            parsed.options[a] = values;
            i += static_cast<size_t>(it->second);
        } else {
            parsed.positional.push_back(a);
        }
    }
    return parsed;
}

std::optional<long long> ParseInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0') return std::nullopt;
    return v;
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "tarvik-cli: %s\n", message.c_str());
    return kExitUsage;
}

int FinishOutput(int status) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    const int error = errno;
    std::fprintf(stderr, "tarvik-cli: cannot write the output: %s\n", std::strerror(error));
    return kExitFailed;
}

std::string JsonString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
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

void StderrDialogs::ShowError(const std::string& text) {
    ++errorCount;
    std::fprintf(stderr, "%s\n", text.c_str());
}

void StderrDialogs::ShowMessage(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

bool StderrDialogs::AskYesNo(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return true;
}

}  // namespace tle::cli
