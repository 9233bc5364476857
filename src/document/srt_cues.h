#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "document/text_file.h"

namespace tle {

// How the lines of an SRT file map to subtitles, both ways: the writer cuts a text into lines the
// reader joins back into the very same text.

// kStrayTimes: a time line whose times cannot be taken as written (a sign, a minute or second of 60
// or more, a time past 99:59:59.99): it and the text after it are stray, never a changed time.
enum class SrtLineKind { kText, kTimes, kBrokenTimes, kStrayTimes };

struct SrtTimeLine {
    SrtLineKind kind = SrtLineKind::kText;
    Centis TimeIn = 0;
    Centis TimeOut = 0;
};

// Reads a time line as other programs write it: one- or two-digit hours, "-->" with or without
// spaces, "," or "." before one to three fraction digits (or none), anything after the end time
// (positions, comments). A line whose first " --> " begins at character 13 is a time line in any
// case; when its fields are no numbers it is kBrokenTimes, when they are numbers that no time is
// written as, kStrayTimes.
SrtTimeLine ReadSrtTimeLine(std::string_view line);

// A whole SRT file read into subtitles (IndexBegin = IndexEnd = the 1-based count).
struct SrtScan {
    std::vector<TSub> subs;
    size_t strayLines = 0;                 // lines of text that belong to no subtitle
    size_t firstStrayLine = 0;             // the first of them, 1-based
    std::optional<size_t> brokenTimeLine;  // 0-based line whose time fields are no numbers
};

// A subtitle is a time line, the line after it whatever it holds, then every further line up to a
// time line, a line that equals its successor's number, or a blank line followed by the next
// subtitle (its number and time line, or a time line) or by the end of the file. Text after a blank line
// inside a subtitle belongs to it, unless it looks like a subtitle that cannot be read (a number or a "-->"
// line): that, and any text before the first subtitle or after a number line that ends one, is stray.
SrtScan ScanSrt(const TextLines& lines);

// The lines the text of subtitle NUMBER (1-based) is written as: cut at every "\N", except that a
// piece that would not read back as a line of its own (a blank piece, a time line, the next
// subtitle's number) stays on the line before it, "\N" and all. The first line is always written,
// even when empty; empty pieces at the end are left out.
std::vector<std::string> SrtTextLines(std::string_view dialogue, int number);

}  // namespace tle
