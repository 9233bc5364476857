#pragma once

#include <string>

namespace tle {

// Whichever of the positions A and B lies nearer the middle of a text of length LEN; B wins a tie.
int GetTheCentre(int a, int b, int len);

// The text with its leading "\N" marks, then spaces, then ideographic spaces removed.
std::u16string CleanSplitText(std::u16string text);

struct SplitParts {
    std::u16string first;
    std::u16string second;
    // The lengths that divide the time: the parts as cut, the space at the cut counted in.
    size_t firstUnits = 0;
    size_t secondUnits = 0;
};

// Where a subtitle's text divides: at its first line break, else after the punctuation mark nearest
// the middle (before a bracket), else at a space near the middle, else in the middle. Spaces at the
// cut belong to neither part. With KEEPBREAK (SRT) the first part keeps the line break at its end.
SplitParts ChooseSplit(const std::u16string& text, bool keepBreak);

}  // namespace tle
