/*
 * Checks the window geometry as plain arithmetic: an input record with the state, the client size
 * and the measured label heights goes into ComputeFormLayout, and the rectangles and flags that
 * come back are compared with numbers worked out by hand. Editing builds that record for several
 * tests, some of which change single fields before the call. The tests share constants such as the
 * wave panel's height of 220 and the caption height of 35, so changing one in the layout moves
 * many expected values together. The smaller resize and full-screen functions are called directly
 * on plain numbers.
 */
#include "app/layout.h"

#include <gtest/gtest.h>

namespace tle {

// Readable failures: GoogleTest finds this beside the type.
void PrintTo(const LayoutRect& r, std::ostream* os) {
    *os << "{" << r.Left << ", " << r.Top << ", " << r.Width << ", " << r.Height << "}";
}

namespace {

// The label heights are fixed because the expected tops are worked out from them. A source size of
// 0 x 0 stands for a film with sound only.
LayoutInput Editing(int state, int width, int height, int videoW = 1920, int videoH = 1080) {
    LayoutInput in;
    in.AppState = state;
    in.ClientWidth = width;
    in.ClientHeight = height;
    in.WindowWidth = width + 16;
    in.LabelStrHeight = 35;
    in.LabelStrPrevHeight = 27;
    in.VideoSourceWidth = videoW;
    in.VideoSourceHeight = videoH;
    return in;
}

// The step u sets the rows: the open link sits at 2u = 110 and the history starts at 3u = 165, one
// step apart. The width 798 is 1000 less 101 on both sides. The video gets the 207 above the
// caption less 4, and 203 * 16 / 9 = 360.9 is cut to 360.
TEST(Layout, HomeScreenListsTheRecentFilesUnderTheOpenLink) {
    LayoutInput in;
    in.AppState = 1;
    in.ClientWidth = 1000;
    in.ClientHeight = 609;
    in.WindowWidth = 1016;
    in.LabelStrHeight = 35;
    const FormLayout out = ComputeFormLayout(in);
    ASSERT_TRUE(out.HomeLabelsPlaced);
    EXPECT_EQ(out.LabelNewFile.Top, 110);  // u = (609 - 41 - 72) div 9 = 55
    EXPECT_EQ(out.LabelNewFile.Left, 101);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out.LabelHistory[i], (LayoutRect{101, 165 + 55 * i, 798, 0}));
    EXPECT_FALSE(out.LabelLoadAudioVisible);
    EXPECT_EQ(out.MinimumSize, (LayoutSize{738, 636}));
    // The video area is the 16:9 space above the captions.
    EXPECT_EQ(out.PanelWav, (LayoutRect{150, 609 - 220 - 147, 700, 220}));
    EXPECT_EQ(out.LabelStrTop, 242 - 35);
    EXPECT_EQ(out.VideoWind, (LayoutRect{(1000 - 360) / 2, 0, 360, 203}));
}

// The enlarged picture is a third higher than its space H: for H = 294 the player is 392 high, and
// d = 294 / 6 = 49 falls off above and below, so VideoWind runs from -49 to 294. Heights are built
// from d: 290 + 2 * 48 = 386, where 290 * 4 / 3 would round to 387. The plain picture rounds
// 522.67 to 523, while the sound-only area cuts it to 522.
TEST(Layout, EditingPicture) {
    struct Case {
        const char* what;
        LayoutInput in;
        LayoutRect videoWind, player, scrL, scrR, panelWav;
    } cases[] = {
        {"16:9 enlarged",
         Editing(5, 1024, 700),  // H = 700 - 35 - 4 - 220 - 72 - 75 = 294, Wz = 697, d = 49
         {163, -49, 697, 343},
         {0, 0, 697, 392},
         {148, 0, 15, 294},
         {860, 0, 15, 294},
         {150, 333, 724, 220}},
        {"too wide to enlarge",
         Editing(5, 600, 700),  // Wz 697 > 600: the plain picture 523 x 294
         {38, 0, 523, 294},
         {0, 0, 523, 294},
         {23, 0, 15, 294},
         {561, 0, 15, 294},
         {150, 333, 300, 220}},
        {"bars hidden, halves to even",
         Editing(6, 1024, 599),  // H = 290: Wz 687, d 48, scroll width 14.5 -> 14
         {168, -48, 687, 338},
         {0, 0, 687, 386},
         {154, 0, 14, 290},
         {855, 0, 14, 290},
         {150, 329, 724, 220}},
        {"4:3 enlarged",
         Editing(5, 1024, 700, 640, 480),  // Wz = round(1.3333 * 294 * 1.3333) = 523
         {250, -49, 523, 343},
         {0, 0, 523, 392},
         {235, 0, 15, 294},
         {773, 0, 15, 294},
         {150, 333, 724, 220}},
        {"sound only keeps the 16:9 area",
         Editing(5, 1024, 700, 0, 0),  // 294 high above the captions
         {251, 0, 522, 294},
         {0, 0, 522, 294},
         {236, 0, 15, 294},
         {773, 0, 15, 294},
         {150, 333, 724, 220}},
    };
    for (const auto& c : cases) {
        const FormLayout out = ComputeFormLayout(c.in);
        EXPECT_EQ(out.VideoWind, c.videoWind) << c.what;
        EXPECT_EQ(out.Player, c.player) << c.what;
        // The scroll strips touch the picture on both sides: in the first case 163 - 15 = 148 and
        // 163 + 697 = 860. Their width is a twentieth of H, 14.7 rounded to 15.
        EXPECT_EQ(out.ImageScrL, c.scrL) << c.what;
        EXPECT_EQ(out.ImageScrR, c.scrR) << c.what;
        EXPECT_EQ(out.PanelWav, c.panelWav) << c.what;
        EXPECT_FALSE(out.VideoFillsParent) << c.what;
        EXPECT_EQ(out.ImageWavL, (LayoutRect{0, c.panelWav.Top, 150, 220})) << c.what;
        EXPECT_EQ(out.ImageWavR, (LayoutRect{c.in.ClientWidth - 150, c.panelWav.Top, 150, 220})) << c.what;
        EXPECT_EQ(out.LabelStrTop, c.panelWav.Top - 35) << c.what;
        EXPECT_EQ(out.LabelStrPrevTop, c.panelWav.Top - 35 + 6) << c.what;  // round(0.8 * 8)
        EXPECT_EQ(out.LabelStrNextTop, out.LabelStrPrevTop) << c.what;
        EXPECT_TRUE(out.RequestFullRepaint) << c.what;
    }
}

TEST(Layout, BottomBarsAndMinimumSizePerState) {
    const FormLayout five = ComputeFormLayout(Editing(5, 1024, 700));
    EXPECT_TRUE(five.ShowBottomBars);
    EXPECT_EQ(five.PanelMainStateTop, 700 - 25 - 72);
    EXPECT_EQ(five.MinimumSize, (LayoutSize{738, 636}));
    const FormLayout six = ComputeFormLayout(Editing(6, 1024, 700));
    EXPECT_FALSE(six.ShowBottomBars);
    EXPECT_EQ(six.MinimumSize, (LayoutSize{548, 636}));
    EXPECT_EQ(ComputeFormLayout(Editing(7, 1024, 700)).MinimumSize, (LayoutSize{0, 0}));
    EXPECT_EQ(ComputeFormLayout(Editing(0, 1024, 700)).MinimumSize, (LayoutSize{738, 636}));
    // Wherever the main toolbar shows, the window keeps room for all of it.
    for (const auto& [state, width] : {std::pair{0, 928}, {1, 928}, {4, 928}, {5, 928}, {6, 548}, {7, 0}}) {
        LayoutInput in = Editing(state, 1024, 700);
        // The toolbar raises the minimum width from 738 to 928 in states 0, 1, 4 and 5, but leaves
        // the 548 of state 6 and the 0 of state 7 alone.
        in.ToolbarMinWidth = 928;
        EXPECT_EQ(ComputeFormLayout(in).MinimumSize.Width, width) << state;
    }
}

// The side gap is a sixteenth of the width, but at least 72, so 1024 leaves 1024 - 144 = 880. The
// top is the height less the margin in percent, cut to a whole number, less the panel's 220: 768 *
// 0.88 = 675.84 gives 675 - 220 = 455. A negative result becomes 0.
TEST(Layout, FullScreenWavePanelFloatsOverThePicture) {
    struct Case {
        int width, height, margin;
        LayoutRect panelWav;
    } cases[] = {
        {1920, 1080, 12, {120, 730, 1680, 220}},
        {1024, 768, 12, {72, 455, 880, 220}},     // 1024 div 16 = 64 is below 72
        {1920, 1080, 150, {120, 0, 1680, 220}},   // acts as 100: at the very top
        {1920, 1080, -5, {120, 860, 1680, 220}},  // acts as 0
        {1920, 200, 12, {120, 0, 1680, 220}},     // never above the top
    };
    for (const auto& c : cases) {
        LayoutInput in = Editing(7, c.width, c.height);
        in.FullScreenWavMargin = c.margin;
        const FormLayout out = ComputeFormLayout(in);
        EXPECT_EQ(out.PanelWav, c.panelWav) << c.width << "x" << c.height << " m " << c.margin;
        EXPECT_TRUE(out.VideoFillsParent);
        EXPECT_EQ(out.VideoWind, (LayoutRect{0, 0, c.width, c.height}));
        EXPECT_EQ(out.ImageWavR.Left, c.width - 150);
        EXPECT_EQ(out.LabelStrTop, c.panelWav.Top - 35);
    }
}

// While loading, the wave panel already has its editing place, top 333, so the label's top follows
// from it. The label is centred by its own measured width: (1024 - 200) / 2 = 412.
TEST(Layout, LoadingLabelSitsUnderTheWavePanel) {
    LayoutInput in = Editing(4, 1024, 700);
    in.LabelLoadAudioWidth = 200;
    const FormLayout out = ComputeFormLayout(in);
    EXPECT_TRUE(out.LabelLoadAudioVisible);
    EXPECT_EQ(out.LabelLoadAudio.Left, 412);
    EXPECT_EQ(out.LabelLoadAudio.Top, 333 + 220 + 10);
    EXPECT_FALSE(out.HomeLabelsPlaced);
    EXPECT_FALSE(out.WaveButtonsPlaced);
}

// Entering full screen asks for state 7 only from 5 or 6, and leaving 7 asks for 6. In the other
// states tried the window still switches, but -1 means that no change of state is requested.
TEST(Layout, FullScreenSwitch) {
    struct Case {
        bool sizeable;
        int state;
        bool fullScreen;
        int request;
    } cases[] = {{true, 5, true, 7},  {true, 6, true, 7},    {false, 7, false, 6},
                 {true, 1, true, -1}, {false, 0, false, -1}, {true, 4, true, -1}};
    for (const auto& c : cases) {
        const FullScreenSwitch s = F11FullScreenSwitch(c.sizeable, c.state);
        EXPECT_EQ(s.FullScreen, c.fullScreen) << c.state;
        EXPECT_EQ(s.RequestState, c.request) << c.state;
    }
}

TEST(Layout, BarsInsideTheBottomPanels) {
    const TipsBarLayout tips = PanelTipsResize(1000, 75, 17);
    EXPECT_EQ(tips.StaticTextTipsLeft, 91);
    EXPECT_EQ(tips.UpDownTipsLeft, 967);
    EXPECT_EQ(tips.StaticTextTipsWidth, 872);

    EXPECT_EQ(PanelMainStateResize(1200, 500, 200).PaintBoxTolerWidth, 500);
    EXPECT_EQ(PanelMainStateResize(1200, 500, 200).LabelTolerSrtWidth, 250);
    EXPECT_EQ(PanelMainStateResize(900, 500, 200).LabelTolerSrtWidth, 200);

    // 30099 hundredths are cut to 300 s before dividing by 600; undivided hundredths would give
    // slightly more than 0.5.
    EXPECT_DOUBLE_EQ(TolerSit(30099, 600), 0.5);  // whole seconds only
    EXPECT_EQ(TolerSitPixel(532, 0.5), 250);
    // A total of zero must give 0 instead of a division by zero.
    EXPECT_EQ(TolerSit(500, 0), 0.0);
}

}  // namespace
}  // namespace tle
