#include "timing/shear_text.h"

#include <algorithm>
#include <cstdlib>

namespace tle {
namespace {

// 1-based position of the first MARK in TEXT, 0 when absent.
int Pos(const std::u16string& text, const char16_t* mark) {
    const size_t at = text.find(mark);
    return at == std::u16string::npos ? 0 : static_cast<int>(at) + 1;
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool SpaceAt(const std::u16string& text, int pos) {
    return pos >= 1 && pos <= static_cast<int>(text.size()) && text[static_cast<size_t>(pos) - 1] == u' ';
}

int MarkPosition(const std::u16string& d) {
    const int n = static_cast<int>(d.size());
    // An absent bracket yields -1 and an absent mark 0, so both lose to a mark nearer the middle.
    // In "Hello, big world" the half is 8 and the comma's 6 beats 0.
    int o = GetTheCentre(Pos(d, u"(") - 1, Pos(d, u"\uFF08") - 1, n);  // split before a bracket
    for (const char16_t* mark :
         {u",", u"\uFF0C", u".", u"\uFF0E", u"\u3002", u"?", u"\uFF1F", u"!", u"\uFF01", u">"}) {
        o = GetTheCentre(o, Pos(d, mark), n);  // split after the mark
    }
    if (o > 0) return o;
    const int h = n / 2;
    for (int dist = 0; dist <= std::max(h - 1, 0); ++dist) {
        // The space stays in the first part: "abcd efgh" has its half at 4 and splits at 5.
        if (SpaceAt(d, h + dist)) return h + dist;
        if (SpaceAt(d, h - dist)) return h - dist;
    }
    return o;
}

bool IsCutSpace(char16_t c) {
    return c == u' ' || c == u'\u3000';
}

// A space at the cut belongs to neither part's text (the time is still divided as cut); a part made
// only of spaces keeps them.
SplitParts TrimAtCut(SplitParts parts, bool keepBreak) {
    parts.firstUnits = parts.first.size();
    parts.secondUnits = parts.second.size();
    const bool endsInBreak =
        keepBreak && parts.first.size() >= 2 && parts.first.compare(parts.first.size() - 2, 2, u"\\N") == 0;
    std::u16string head = endsInBreak ? parts.first.substr(0, parts.first.size() - 2) : parts.first;
    size_t end = head.size();
    while (end > 0 && IsCutSpace(head[end - 1]))
        --end;
    if (end > 0) parts.first = head.substr(0, end) + (endsInBreak ? u"\\N" : u"");
    size_t begin = 0;
    while (begin < parts.second.size() && IsCutSpace(parts.second[begin]))
        ++begin;
    if (begin < parts.second.size()) parts.second.erase(0, begin);
    return parts;
}

}  // namespace

int GetTheCentre(int a, int b, int len) {
    const int half = len / 2;
    return std::abs(a - half) < std::abs(b - half) ? a : b;
}

std::u16string CleanSplitText(std::u16string text) {
    // Each kind is stripped in one pass, so a "\N" behind a space stays.
    while (text.compare(0, 2, u"\\N") == 0)
        text.erase(0, 2);
    while (!text.empty() && text[0] == u' ')
        text.erase(0, 1);
    while (!text.empty() && text[0] == u'\u3000')
        text.erase(0, 1);
    return text;
}

SplitParts ChooseSplit(const std::u16string& d, bool keepBreak) {
    const size_t g = d.find(u"\\N");
    if (g != std::u16string::npos) {
        return TrimAtCut({d.substr(0, keepBreak ? g + 2 : g), d.substr(g + 2), 0, 0}, keepBreak);
    }
    const int n = static_cast<int>(d.size());
    int o = MarkPosition(d);
    if (o < 2 || std::abs(o - n) < 2) o = n / 2;
    // Never between the two halves of a character outside the BMP: each half alone is no text.
    if (o > 0 && o < n && IsHighSurrogate(d[static_cast<size_t>(o) - 1]) &&
        IsLowSurrogate(d[static_cast<size_t>(o)])) {
        ++o;
    }
    return TrimAtCut({d.substr(0, static_cast<size_t>(o)), d.substr(static_cast<size_t>(o)), 0, 0}, false);
}

}  // namespace tle
