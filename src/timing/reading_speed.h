#pragma once

#include <string_view>

#include "document/document.h"

namespace tle {

// The characters a viewer reads in a subtitle: letters and digits, without spaces, punctuation,
// symbols, override blocks ("{\i1}"), SRT's markup tags ("<i>") and the escapes \N, \n and \h.
struct ReadCharacters {
    int Count = 0;  // every character read
    int Cjk = 0;    // of them Chinese, Japanese or Korean
    // A text whose letters are mostly CJK is held to the CJK limit.
    bool MostlyCjk() const { return Cjk * 2 > Count; }
};
ReadCharacters CountReadCharacters(std::string_view text);

// The reading-speed limits in characters per second.
struct ReadingSpeedLimits {
    int Latin = 17;
    int Cjk = 9;
};

// A subtitle's reading speed: characters per second of its duration, and the limit it is held to.
struct ReadingSpeed {
    double Cps = 0;  // 0 for a text without characters; a duration of 0 or less counts as 1 cs
    int Limit = 17;
    bool Cjk = false;
    bool Over() const { return Cps > Limit; }
};
ReadingSpeed ReadingSpeedOf(const TSub& sub, const ReadingSpeedLimits& limits);

}  // namespace tle
