#pragma once

#include "document/document.h"

namespace tle {

// Moving the boundary between two neighbouring subtitles one character at a time, when a sentence
// was cut at the wrong place. C is the subtitle in focus; its predecessor is C - 1. The timings
// stay; both texts change and are marked for the next autosave. A character is a whole Unicode
// character: one outside the BMP moves as one, never half a surrogate pair.
//
// Put1 moves the first character of C's text to the end of C - 1's; Get1 moves the last character
// of C - 1's text to the front of C's. Each does nothing (and returns false) when C has no
// predecessor, when the text it takes from has fewer than two characters or is not valid UTF-8, or
// when either subtitle of an ASS/SSA document is joined from several file lines. An ASS/SSA line
// takes the shown text, so the override blocks it had are gone.
bool Put1(Document& doc, int c);
bool Get1(Document& doc, int c);

}  // namespace tle
