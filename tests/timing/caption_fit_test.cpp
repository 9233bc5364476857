// The running captions show their whole texts: grown past their spans, kept within the window and
// off each other, shortened visibly only when the window itself is too narrow.
#include <gtest/gtest.h>

#include "timing/caption_labels.h"

namespace tle {
namespace {

// Checks where the three captions land for a given window width. A box is the left edge, the
// span's width and the text's width; a fit is the left edge, the shown width and, when true, that
// the text was shortened. At the right edge a text of 300 in a window of 1280 begins at 980. A
// previous text of 250 with the span 300 to 400 keeps its right end and begins at 150. A next text
// of 200 squeezed between a current one ending at 1200 and the edge gets the remaining 80 and is
// marked as shortened.
TEST(FitCaptions, EveryCaptionShowsItsWholeText) {
    // These three leave gaps between them (100 to 300, 400 to 700, 800 to 1000), so a case that
    // replaces one box shows the effect of that box alone.
    const CaptionBox prev{100, 200, 150}, cur{400, 300, 200}, next{800, 200, 100};
    const struct {
        const char* name;
        CaptionBox prev, cur, next;
        int client;
        CaptionFit fitPrev, fitCur, fitNext;
    } cases[] = {
        {"texts that fit their spans keep them", prev, cur, next, 1280, {100, 200}, {400, 300}, {800, 200}},
        {"a text wider than its span grows rightwards",
         prev,
         {400, 100, 300},
         next,
         1280,
         {100, 200},
         {400, 300},
         {800, 200}},
        {"at the window's right edge it grows leftwards",
         prev,
         {1200, 60, 300},
         {0, 0, 50},
         1280,
         {100, 200},
         {980, 300},
         {0, 0}},
        {"wider than the window: the whole window, shortened",
         {0, 0, 10},
         {100, 200, 2000},
         {0, 0, 10},
         1280,
         {0, 0},
         {0, 1280, true},
         {0, 0}},
        {"the previous one keeps left of the current one",
         {300, 100, 250},
         cur,
         next,
         1280,
         {150, 250},
         {400, 300},
         {800, 200}},
        {"... shortened when there is no room",
         {0, 50, 300},
         {100, 300, 200},
         next,
         1280,
         {0, 100, true},
         {100, 300},
         {800, 200}},
        {"the next one keeps right of the grown current one",
         prev,
         {400, 100, 300},
         {520, 200, 100},
         1280,
         {100, 200},
         {400, 300},
         {700, 200}},
        {"the next one at the window's edge grows leftwards",
         prev,
         cur,
         {1200, 50, 200},
         1280,
         {100, 200},
         {400, 300},
         {1080, 200}},
        {"... but not over the current one",
         prev,
         {900, 300, 200},
         {1210, 50, 200},
         1280,
         {100, 200},
         {900, 300},
         {1200, 80, true}},
        {"a span that shows nothing stays empty",
         {1379, 0, 150},
         cur,
         {1379, 0, 100},
         1280,
         {1379, 0},
         {400, 300},
         {1379, 0}},
    };
    // All three fits are compared in every case, so a change to one caption that disturbs a
    // neighbour shows up under the case's name.
    for (const auto& c : cases) {
        const CaptionFits fits = FitCaptions(c.prev, c.cur, c.next, c.client);
        EXPECT_EQ(fits.Prev, c.fitPrev)
            << c.name << ": previous at " << fits.Prev.Left << " " << fits.Prev.Width;
        EXPECT_EQ(fits.Cur, c.fitCur) << c.name << ": current at " << fits.Cur.Left << " " << fits.Cur.Width;
        EXPECT_EQ(fits.Next, c.fitNext) << c.name << ": next at " << fits.Next.Left << " " << fits.Next.Width;
    }
}

}  // namespace
}  // namespace tle
