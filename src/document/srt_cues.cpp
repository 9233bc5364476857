#include "document/srt_cues.h"

#include <algorithm>

#include "document/text_utils.h"
#include "document/time_codes.h"

namespace tle {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

void SkipBlanks(std::string_view line, size_t& i) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
}

// At most MAX_DIGITS (at least one) decimal digits at I.
std::optional<int> Digits(std::string_view line, size_t& i, size_t maxDigits) {
    size_t n = 0;
    int value = 0;
    while (i + n < line.size() && n < maxDigits && IsDigit(line[i + n])) {
        value = value * 10 + (line[i + n] - '0');
        ++n;
    }
    if (n == 0) return std::nullopt;
    i += n;
    return value;
}

// The longest time an SRT time line holds: 99:59:59.99.
constexpr Centis kLongestSrtTime = 100 * 360000 - 1;

bool Writable(int minutes, int seconds, Centis time) {
    return minutes < 60 && seconds < 60 && time <= kLongestSrtTime;
}

// H:M:S with an optional fraction of one to three digits after "," or "."; the time must not run on
// into a further digit, and must be one that is written as it was read.
std::optional<Centis> LooseTime(std::string_view line, size_t& i) {
    auto h = Digits(line, i, 2);
    if (!h || i >= line.size() || line[i++] != ':') return std::nullopt;
    auto m = Digits(line, i, 2);
    if (!m || i >= line.size() || line[i++] != ':') return std::nullopt;
    auto s = Digits(line, i, 2);
    if (!s) return std::nullopt;
    int ms = 0;
    if (i + 1 < line.size() && (line[i] == ',' || line[i] == '.') && IsDigit(line[i + 1])) {
        ++i;
        const size_t from = i;
        ms = *Digits(line, i, 3);
        for (size_t d = i - from; d < 3; ++d)
            ms *= 10;
    }
    if (i < line.size() && IsDigit(line[i])) return std::nullopt;
    const Centis t = TimeOfParts(*h, *m, *s, ms);
    if (!Writable(*m, *s, t)) return std::nullopt;
    return t;
}

std::optional<SrtTimeLine> LooseTimeLine(std::string_view line) {
    size_t i = 0;
    SkipBlanks(line, i);
    auto in = LooseTime(line, i);
    if (!in) return std::nullopt;
    SkipBlanks(line, i);
    if (line.substr(i, 3) != "-->") return std::nullopt;
    i += 3;
    SkipBlanks(line, i);
    auto out = LooseTime(line, i);
    if (!out || (i < line.size() && line[i] != ' ' && line[i] != '\t')) return std::nullopt;
    return SrtTimeLine{SrtLineKind::kTimes, *in, *out};
}

// HH?MM?SS?mmm with plain digits in every field (the separators are not looked at) and minutes and
// seconds below 60: a time that is written as it was read.
template <typename CharT>
bool WrittenForm(std::basic_string_view<CharT> field) {
    if (field.size() < 12) return false;
    for (size_t i : {0, 1, 3, 4, 6, 7, 9, 10, 11}) {
        if (field[i] < CharT('0') || field[i] > CharT('9')) return false;
    }
    const auto two = [&](size_t at) {
        return static_cast<int>((field[at] - '0') * 10 + (field[at + 1] - '0'));
    };
    return two(3) < 60 && two(6) < 60;
}

// The time line as first defined: " --> " at character 13, the times at fixed places.
SrtTimeLine FixedTimeLine(std::string_view line) {
    const size_t pos = line.find(" --> ");
    if (pos == std::string_view::npos || Utf16Length(line.substr(0, pos)) != 12) return {};
    // Characters 18-29; 48 bytes always hold 12 characters.
    const std::u16string outField = Utf8ToUtf16(line.substr(pos + 5, 48));
    auto in = StrToPercentS(line.substr(0, pos));
    auto out = StrToPercentS(std::u16string_view(outField).substr(0, 12));
    if (!in || !out) return {SrtLineKind::kBrokenTimes};
    const std::u16string inField = Utf8ToUtf16(line.substr(0, pos));
    const bool asWritten = WrittenForm(std::u16string_view(inField)) &&
                           WrittenForm(std::u16string_view(outField)) && *in <= kLongestSrtTime &&
                           *out <= kLongestSrtTime;
    if (!asWritten) return {SrtLineKind::kStrayTimes};
    return {SrtLineKind::kTimes, *in, *out};
}

// Invisible marks some programs put before the first number: U+FEFF, U+200B-U+200F, U+202A-U+202E,
// U+2060-U+2064.
bool IsInvisibleMark(std::string_view s, size_t i, size_t& length) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    if (i + 3 > s.size()) return false;
    length = 3;
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return true;
    if (at(0) != 0xE2) return false;
    if (at(1) == 0x80) return (at(2) >= 0x8B && at(2) <= 0x8F) || (at(2) >= 0xAA && at(2) <= 0xAE);
    return at(1) == 0x81 && at(2) >= 0xA0 && at(2) <= 0xA4;
}

bool IsNumberLine(std::string_view line) {
    size_t i = 0;
    for (size_t mark = 0; i < line.size();) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
        } else if (IsInvisibleMark(line, i, mark)) {
            i += mark;
        } else {
            break;
        }
    }
    const size_t first = i;
    while (i < line.size() && IsDigit(line[i]))
        ++i;
    const size_t digits = i - first;
    SkipBlanks(line, i);
    return digits > 0 && i == line.size();
}

class Scanner {
public:
    explicit Scanner(const TextLines& lines) : m_lines(lines) {
        m_times.reserve(lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            m_times.push_back(ReadSrtTimeLine(lines[i]));
    }

    SrtScan Run() {
        SrtScan scan;
        scan.subs.reserve(static_cast<size_t>(std::count_if(
            m_times.begin(), m_times.end(), [](auto& t) { return t.kind == SrtLineKind::kTimes; })));
        size_t k = 0;
        while (k < m_lines.size()) {
            if (m_times[k].kind == SrtLineKind::kBrokenTimes) {
                scan.brokenTimeLine = k;
                return scan;
            }
            if (m_times[k].kind == SrtLineKind::kStrayTimes) {
                Stray(scan, k++);
                continue;
            }
            if (m_times[k].kind == SrtLineKind::kText) {
                if (!IsBlank(m_lines[k]) && !IsCueStart(k)) Stray(scan, k);
                ++k;
                continue;
            }
            TSub sub;
            sub.TimeIn = m_times[k].TimeIn;
            sub.TimeOut = m_times[k].TimeOut;
            sub.IndexBegin = sub.IndexEnd = static_cast<int32_t>(scan.subs.size()) + 1;
            sub.Dialogue = ReadText(++k, std::to_string(sub.IndexBegin + 1));
            scan.subs.push_back(std::move(sub));
        }
        return scan;
    }

private:
    // Any line that reads as a time line, its times usable or not.
    bool IsTime(size_t i) const { return i < m_lines.size() && m_times[i].kind != SrtLineKind::kText; }
    // A time line that begins a subtitle (a stray one begins none), or its number before it.
    bool IsCueTime(size_t i) const { return IsTime(i) && m_times[i].kind != SrtLineKind::kStrayTimes; }
    bool IsCueStart(size_t i) const { return IsCueTime(i) || (IsNumberLine(m_lines[i]) && IsCueTime(i + 1)); }

    static void Stray(SrtScan& scan, size_t line) {
        if (scan.strayLines++ == 0) scan.firstStrayLine = line + 1;
    }

    // The text from line K on; K ends past it.
    std::string ReadText(size_t& k, const std::string& nextNumber) const {
        const size_t n = m_lines.size();
        std::string text;
        bool any = false;
        // The first line is the text's whatever it holds; only an empty one lets the text begin later.
        if (k < n && !m_lines[k].empty()) {
            text = m_lines[k++];
            any = true;
        }
        // Within the text a number is text unless it is the successor's: only after a blank line does
        // a number with a time line after it begin the next subtitle.
        while (k < n && !IsTime(k) && m_lines[k] != nextNumber) {
            if (IsBlank(m_lines[k])) {
                size_t m = k;
                while (m < n && IsBlank(m_lines[m]))
                    ++m;
                k = m;
                if (m == n || IsCueStart(m) || LooksLikeCue(m_lines[m])) break;
                continue;  // the subtitle goes on after blank lines inside it
            }
            if (any) text += "\\N";
            text += m_lines[k++];
            any = true;
        }
        return text;
    }

    // A number or a "-->" after a blank line is a subtitle this reader cannot read, not more text.
    static bool LooksLikeCue(std::string_view line) {
        return IsNumberLine(line) || line.find("-->") != std::string_view::npos;
    }

    const TextLines& m_lines;
    std::vector<SrtTimeLine> m_times;
};

// True when LINE, written after the first line of a subtitle's text, reads back as a line of it.
bool ReadsAsTextLine(std::string_view line, std::string_view nextNumber) {
    return !IsBlank(line) && line != nextNumber && ReadSrtTimeLine(line).kind == SrtLineKind::kText;
}

}  // namespace

SrtTimeLine ReadSrtTimeLine(std::string_view line) {
    if (auto loose = LooseTimeLine(line)) return *loose;
    return FixedTimeLine(line);
}

SrtScan ScanSrt(const TextLines& lines) {
    return Scanner(lines).Run();
}

std::vector<std::string> SrtTextLines(std::string_view dialogue, int number) {
    // An empty line at the end shows nothing; it is not written.
    while (dialogue.ends_with("\\N"))
        dialogue.remove_suffix(2);
    const std::string nextNumber = std::to_string(number + 1);
    std::vector<std::string> lines;
    size_t from = 0;
    for (;;) {
        const size_t brk = dialogue.find("\\N", from);
        const std::string_view piece =
            dialogue.substr(from, brk == std::string_view::npos ? brk : brk - from);
        const bool ownLine =
            !lines.empty() && !(lines.size() == 1 && lines[0].empty()) && ReadsAsTextLine(piece, nextNumber);
        if (lines.empty() || ownLine) {
            lines.emplace_back(piece);
        } else {
            lines.back().append("\\N").append(piece);
            // The joined line must still read as text; else it joins the line before it too. The
            // first line is read whatever it holds.
            while (lines.size() > 1 && !ReadsAsTextLine(lines.back(), nextNumber)) {
                std::string last = std::move(lines.back());
                lines.pop_back();
                lines.back().append("\\N").append(last);
            }
        }
        if (brk == std::string_view::npos) break;
        from = brk + 2;
    }
    return lines;
}

}  // namespace tle
