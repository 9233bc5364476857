#include "document/time_codes.h"

#include <algorithm>

#include "document/text_utils.h"

namespace tle {
namespace {

// Writes the last WIDTH digits of VALUE (not negative) at AT, with leading zeros. The time texts are
// made for every line of every write: without building strings piece by piece.
void PutDigits(char* at, int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// round(ms / 10) with halves to the even neighbour.
int RoundMsToCentis(int ms) {
    int q = ms / 10;
    int r = ms % 10;
    if (r < 0) {
        r += 10;
        q -= 1;
    }
    if (r > 5 || (r == 5 && (q % 2 != 0))) ++q;
    return q;
}

// A field of COUNT characters from FIRST, as the platform's string-to-integer conversion reads it:
// optional sign, decimal digits, surrounding blanks tolerated; anything else, a non-ASCII character
// included, is a conversion error.
template <typename CharT>
std::optional<int> Field(std::basic_string_view<CharT> s, size_t first, size_t count) {
    if (first >= s.size()) return std::nullopt;
    std::basic_string_view<CharT> f = s.substr(first, count);
    while (!f.empty() && f.front() == ' ')
        f.remove_prefix(1);
    while (!f.empty() && f.back() == ' ')
        f.remove_suffix(1);
    if (!f.empty() && f.front() == '+') f.remove_prefix(1);
    const bool negative = !f.empty() && f.front() == '-';
    if (negative) f.remove_prefix(1);
    if (f.empty() || f.size() > 9) return std::nullopt;
    int value = 0;
    for (CharT c : f) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<int>(c - '0');
    }
    return negative ? -value : value;
}

template <typename CharT>
std::optional<Centis> ReadTime(std::basic_string_view<CharT> s) {
    auto h = Field(s, 0, 2);
    auto m = Field(s, 3, 2);
    auto sec = Field(s, 6, 2);
    auto ms = Field(s, 9, 3);
    if (!h || !m || !sec || !ms) return std::nullopt;
    return TimeOfParts(*h, *m, *sec, *ms);
}

}  // namespace

std::string IntToTimeStr(Centis t) {
    if (t < 0) return "00:00:00,000";
    char s[] = "00:00:00,000";
    PutDigits(s, t / 360000, 2);
    PutDigits(s + 3, (t % 360000) / 6000, 2);
    PutDigits(s + 6, (t % 6000) / 100, 2);
    PutDigits(s + 9, (t % 100) * 10, 3);
    return std::string(s, sizeof s - 1);
}

std::string IntToTimeAssStr(Centis t) {
    if (t < 0) return "0:00:00.00";
    char s[] = "0:00:00.00";
    PutDigits(s, t / 360000, 1);
    PutDigits(s + 2, (t % 360000) / 6000, 2);
    PutDigits(s + 5, (t % 6000) / 100, 2);
    PutDigits(s + 8, t % 100, 2);
    return std::string(s, sizeof s - 1);
}

std::optional<Centis> StrToPercentS(std::u16string_view s) {
    return ReadTime(s);
}

Centis TimeOfParts(int hours, int minutes, int seconds, int milliseconds) {
    const long long total =
        ((static_cast<long long>(hours) * 60 + minutes) * 60 + seconds) * 100 + RoundMsToCentis(milliseconds);
    return static_cast<Centis>(total);
}

std::optional<Centis> StrToPercentS(std::string_view s) {
    // In ASCII text bytes are characters; otherwise positions count UTF-16 units.
    const bool ascii =
        std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? ReadTime(s) : ReadTime(std::u16string_view(Utf8ToUtf16(s)));
}

}  // namespace tle
