#include "document/text_file.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "document/text_utils.h"

namespace tle {
namespace {

// Subtitle and text files are a few megabytes at most; anything far larger is not one.
constexpr off_t kMaxTextFileBytes = 256 * 1024 * 1024;

bool IsUtf8Name(const std::string& codePage) {
    std::string n;
    for (char c : codePage) {
        if (c != '-' && c != '_') n += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return n == "UTF8";
}

// Converts BYTES between code pages with iconv, refusing anything that does not convert exactly.
// BAD_OFFSET receives the input offset where conversion stopped.
std::optional<std::string> Convert(std::string_view bytes, const char* to, const char* from,
                                   size_t* badOffset = nullptr) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (badOffset) *badOffset = 0;
        return std::nullopt;
    }
    std::string out;
    out.resize(bytes.size() * 2 + 16);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    size_t produced = 0;
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = out.data() + produced;
        size_t outLeft = out.size() - produced;
        const size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        produced = out.size() - outLeft;
        if (r != static_cast<size_t>(-1)) {
            // iconv counts characters it replaced by its own guess; those are not exact.
            if (r > 0) ok = false;
            if (!ok) break;
            continue;
        }
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        ok = false;  // EILSEQ: invalid or unrepresentable; EINVAL: cut short at the end
        break;
    }
    if (ok) {
        char* outPtr = out.data() + produced;
        size_t outLeft = out.size() - produced;
        if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) ok = false;
        produced = out.size() - outLeft;
    }
    if (!ok && badOffset) *badOffset = bytes.size() - inLeft;
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(produced);
    return out;
}

bool CodePageKnown(const std::string& codePage) {
    if (codePage.empty()) return false;  // iconv would take the locale's charset
    iconv_t cd = iconv_open("UTF-8", codePage.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    return true;
}

// 1-based number of the line that holds byte OFFSET of an ASCII-compatible text.
size_t LineOfOffset(std::string_view bytes, size_t offset) {
    size_t line = 1;
    for (size_t i = 0; i < offset && i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
    }
    return line;
}

std::optional<std::string> DecodeUtf16(std::string_view bytes, bool bigEndian, size_t& badUnit) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        units += static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            ++i;
        } else if (high || low) {
            badUnit = i;
            return std::nullopt;
        }
    }
    if (bytes.size() % 2 != 0) {
        badUnit = units.size();
        return std::nullopt;
    }
    return Utf16ToUtf8(units);
}

bool HasNonAscii(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

TextRead Failed(std::string error) {
    TextRead r;
    r.error = std::move(error);
    return r;
}

}  // namespace

std::optional<std::string> LegacyToUtf8(std::string_view bytes, const std::string& codePage) {
    if (IsUtf8Name(codePage)) {
        if (!IsValidUtf8(bytes)) return std::nullopt;
        return std::string(bytes);
    }
    return Convert(bytes, "UTF-8", codePage.c_str());
}

std::optional<std::string> Utf8ToLegacy(std::string_view utf8, const std::string& codePage) {
    if (IsUtf8Name(codePage)) {
        if (!IsValidUtf8(utf8)) return std::nullopt;
        return std::string(utf8);
    }
    return Convert(utf8, codePage.c_str(), "UTF-8");
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.emplace_back(text.substr(start, i - start));
        i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

TextRead DecodeTextLines(std::string_view bytes, const std::string& codePage) {
    TextRead r;
    std::optional<std::string> text;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        r.encoding = TextEncoding::kUtf8Bom;
        bytes.remove_prefix(3);
        if (auto bad = FirstInvalidUtf8(bytes)) {
            return Failed("第" + std::to_string(LineOfOffset(bytes, *bad)) + "行不是有效的 UTF-8 文本");
        }
        text = std::string(bytes);
    } else if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        const bool big = bytes[0] == '\xFE';
        r.encoding = big ? TextEncoding::kUtf16Be : TextEncoding::kUtf16Le;
        size_t badUnit = 0;
        text = DecodeUtf16(bytes.substr(2), big, badUnit);
        if (!text) return Failed("第" + std::to_string(badUnit + 1) + "个字符起不是有效的 UTF-16 文本");
    } else if (HasNonAscii(bytes) && IsValidUtf8(bytes)) {
        // Most files on this platform are UTF-8 without a mark; a legacy-encoded text of any length
        // is almost never well-formed UTF-8 by chance.
        r.encoding = TextEncoding::kUtf8;
        text = std::string(bytes);
    } else {
        r.encoding = TextEncoding::kLegacy;
        if (!IsUtf8Name(codePage) && !CodePageKnown(codePage)) {
            TextRead failed = Failed("系统不认识代码页“" + codePage + "”");
            failed.codePageProblem = true;
            return failed;
        }
        size_t bad = 0;
        text = IsUtf8Name(codePage) ? LegacyToUtf8(bytes, codePage)
                                    : Convert(bytes, "UTF-8", codePage.c_str(), &bad);
        if (!text) {
            if (IsUtf8Name(codePage)) bad = FirstInvalidUtf8(bytes).value_or(0);
            TextRead failed = Failed("第" + std::to_string(LineOfOffset(bytes, bad)) + "行含有代码页“" +
                                     codePage + "”中无效的字节");
            failed.codePageProblem = true;
            return failed;
        }
    }
    r.lines = SplitLines(*text);
    r.ok = true;
    return r;
}

TextRead ReadTextLines(const std::string& path, const std::string& codePage) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Failed(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kMaxTextFileBytes) {
        ::close(fd);
        return Failed("文件太大，不像是字幕或文本文件");
    }
    std::string bytes;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return Failed(std::strerror(err));
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return DecodeTextLines(bytes, codePage);
}

std::optional<std::string> EncodeTextLines(const std::vector<std::string>& lines, bool utf8Bom,
                                           const std::string& codePage, size_t* badLine) {
    std::string out;
    if (utf8Bom) out = "\xEF\xBB\xBF";
    for (size_t i = 0; i < lines.size(); ++i) {
        std::optional<std::string> enc =
            utf8Bom ? (IsValidUtf8(lines[i]) ? std::optional(lines[i]) : std::nullopt)
                    : Utf8ToLegacy(lines[i], codePage);
        if (!enc) {
            if (badLine) *badLine = i;
            return std::nullopt;
        }
        out += *enc;
        out += "\r\n";
    }
    return out;
}

std::optional<std::string> ReplaceFileAtomically(const std::string& target, const std::string& workFile,
                                                 std::string_view bytes) {
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return std::string(std::strerror(EISDIR));
    // Root may write anything; a file without write bits was still made read-only on purpose.
    if (exists && (st.st_mode & 0222) == 0) return std::string(std::strerror(EACCES));
    ::unlink(workFile.c_str());
    const int fd = ::open(workFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return std::string(std::strerror(errno));
    const auto fail = [&](int err) {
        ::close(fd);
        ::unlink(workFile.c_str());
        return std::optional<std::string>(std::strerror(err));
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += static_cast<size_t>(n);
    }
    if (exists && ::fchmod(fd, st.st_mode & 07777) != 0) return fail(errno);
    // Keep the owner where we may (only root may give a file away); where we may not, the file
    // simply becomes ours, as any newly saved file would.
    if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
        const int ignored = ::fchown(fd, st.st_uid, st.st_gid);
        (void)ignored;
    }
    if (::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(workFile.c_str());
        return std::string(std::strerror(err));
    }
    if (::rename(workFile.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(workFile.c_str());
        return std::string(std::strerror(err));
    }
    return std::nullopt;
}

}  // namespace tle
