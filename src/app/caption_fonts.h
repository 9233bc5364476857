#pragma once

namespace tle {

// Sizes of the running captions for a client height: the current caption and its neighbours.
struct CaptionFontSizes {
    int Current = 10;
    int Neighbour = 9;
    bool UseSubFont = false;  // false: the plain Song face, clearer at small sizes
};

// SubFontSize is meant for a client 1080 pixels high; the result stays within 10..48.
CaptionFontSizes CaptionFontsFor(int subFontSize, int clientHeight);

}  // namespace tle
