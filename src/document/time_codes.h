#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "document/document.h"

namespace tle {

// SRT time text HH:MM:SS,mmm; negative times show as 00:00:00,000 and hours keep their last two digits.
std::string IntToTimeStr(Centis t);
// ASS time text H:MM:SS.CC; negative times show as 0:00:00.00 and hours keep their last digit.
std::string IntToTimeAssStr(Centis t);
// Reads HH:MM:SS,mmm by fixed character positions (separators unchecked); milliseconds round to
// centiseconds with halves to the even neighbour. Nothing when a field is not a decimal number.
// Positions count UTF-16 units, so a wide character before a field shifts it by one place only.
std::optional<Centis> StrToPercentS(std::string_view s);
std::optional<Centis> StrToPercentS(std::u16string_view s);

// The time of the given hours, minutes, seconds and milliseconds, the milliseconds rounded to
// centiseconds as StrToPercentS rounds them.
Centis TimeOfParts(int hours, int minutes, int seconds, int milliseconds);

}  // namespace tle
