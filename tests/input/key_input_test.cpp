// The key and wheel commands run against the real timing engine and playback control.
#include <gtest/gtest.h>

#include "input/key_input.h"
#include "input/wheel.h"
#include "input_rig.h"

namespace tle::test {
namespace {

using Spans = std::vector<std::pair<Centis, Centis>>;

// Builds a key event with Alt left at its default; repeat marks the events a held key sends after
// the first.
KeyEvent Key(int code, bool ctrl = false, bool shift = false, bool repeat = false) {
    KeyEvent k;
    k.Key = code;
    k.Held.Ctrl = ctrl;
    k.Held.Shift = shift;
    k.AutoRepeat = repeat;
    return k;
}

// Three subtitles with the middle one in focus. Subtitle times are in points of 10 ms, while the
// play position is in milliseconds: point 1500 is position 15000.
struct KeyInputTest : ::testing::Test {
    KeyInputTest() { rig.Subs({{1000, 1200}, {2000, 2200}, {3000, 3200}}, 1); }
    KeyOutcome Press(const KeyEvent& k, bool playerFocus = false) {
        // Built at each press, so a command sees the focus and play modes the one before it left.
        const KeyContext context{5, false, rig.timing.timeline.CursorSub, rig.playback.Modes};
        return keys.KeyMessage(k, context, playerFocus);
    }
    KeyOutcome Press(int code) { return Press(Key(code)); }
    // A negative delta turns the wheel towards the user, which means later in time.
    WheelMode Turn(int delta, HeldKeys held = {}, bool button = false) {
        return keys.Wheel({delta, held, button}, {5, false, rig.layout});
    }
    // A reference to the rig's own play position, so tests both set it and read it here.
    int64_t& Pos() { return rig.PlayPos(); }

    // The rig must stay declared before the keys: members are built in this order, and KeyInput is
    // given parts of the rig.
    InputRig rig;
    KeyInput keys{rig.targets, rig.gestures};
};

// Key step position 3 is 0.20 seconds, 20 points, and a divisor of 2 halves it to 10. One group of
// keys moves both ends, the other moves only the out point.
TEST_F(KeyInputTest, MoveKeysStepByTheKeyStep) {
    struct Row {
        int code;
        int divisor;
        std::pair<Centis, Centis> want;
    };
    const Row rows[] = {
        {'F', 1, {2020, 2220}},          {vk::Right, 2, {2010, 2210}}, {'S', 1, {1980, 2180}},
        {vk::Left, 2, {1990, 2190}},     {'D', 1, {2000, 2220}},       {vk::Clear, 2, {2000, 2210}},
        {vk::Add, 1, {2000, 2220}},      {'E', 1, {2000, 2180}},       {vk::Numpad5, 2, {2000, 2190}},
        {vk::Subtract, 1, {2000, 2180}},
    };
    for (const Row& r : rows) {
        // The steps would add up from row to row, so each row starts from the same subtitles.
        rig.Subs({{1000, 1200}, {2000, 2200}, {3000, 3200}}, 1);
        rig.timing.settings.StepDivisor = r.divisor;
        Press(r.code);
        EXPECT_EQ(rig.Spans()[1], r.want) << std::hex << r.code;
        EXPECT_TRUE(rig.timing.doc.SubsDirty);
        EXPECT_TRUE(rig.timing.MapIsFresh());
    }
}

TEST_F(KeyInputTest, CutKeysTakeThePlayCursorsNearestPoint) {
    struct Row {
        int code;
        int64_t pos;
        std::pair<Centis, Centis> want;
    };
    const Row rows[] = {
        {'J', 20125, {2012, 2200}},  // half a point goes to the even neighbour
        {'J', 20135, {2014, 2200}}, {'J', 20136, {2014, 2200}},
        {'K', 21234, {2000, 2123}}, {'L', 21235, {2000, 2124}},
    };
    for (const Row& r : rows) {
        rig.Subs({{1000, 1200}, {2000, 2200}, {3000, 3200}}, 1);
        Pos() = r.pos;
        Press(r.code);
        EXPECT_EQ(rig.Spans()[1], r.want) << char(r.code) << " at " << r.pos;
    }
}

TEST_F(KeyInputTest, WithNothingInFocusJKLPlaceASubtitleAtThePlayCursor) {
    for (int code : std::initializer_list<int>{'J', 'K', 'L'}) {
        rig.Subs({{1000, 1200}, {3000, 3200}}, -1);
        // 1500.9 points become 1500: placing a subtitle cuts the fraction off, where the cut keys
        // would round it to 1501.
        Pos() = 15009;
        Press(code);
        // The next subtitle comes to the play cursor.
        EXPECT_EQ(rig.Spans()[1].first, 1500) << char(code);
    }
}

// The length of 200 is kept and the end stops 4 points short of the next subtitle: 3000 - 4 =
// 2996, and 2996 - 200 = 2796.
TEST_F(KeyInputTest, ClearKeysMoveTheSubtitleOutOfTheWay) {
    for (int code : std::initializer_list<int>{vk::Delete, 'Z', 'U'}) {
        rig.Subs({{1000, 1200}, {2000, 2200}, {3000, 3200}}, 1);
        Press(code);
        // Cleared: moved up against the next one.
        EXPECT_EQ(rig.Spans()[1], (std::pair<Centis, Centis>{2796, 2996})) << char(code);
    }
}

// A jump is 2000 ms divided by the step divisor, and it is held within the media: 600 - 1000 gives
// 0, and 99500 + 1000 stops at 100000. Unlike the region keys, a jump leaves the sound playing and
// sends the player to the very position.
TEST_F(KeyInputTest, AAndGJumpWithinTheMedia) {
    Pos() = 50000;
    Press('G');
    EXPECT_EQ(Pos(), 52000);
    EXPECT_TRUE(rig.sound.Playing());
    EXPECT_EQ(rig.player.log.back(), "seek 52000");
    rig.timing.settings.StepDivisor = 2;
    Press('A');
    EXPECT_EQ(Pos(), 51000);
    Pos() = 600;
    Press('A');
    EXPECT_EQ(Pos(), 0);
    Pos() = 99500;
    Press('G');
    EXPECT_EQ(Pos(), 100000);  // the media's last whole second
    EXPECT_TRUE(rig.wave.FullRepaint);
}

// R goes towards the later regions and W to the earlier one. Forwards or stopped the goal is a
// region's start, backwards its end, so R from 5500 gives 8000 at rate 0 but 9000 at rate -1. From
// 4000 the current region's start is still ahead and comes first; from 8500 no start is left and
// the cursor stays.
TEST_F(KeyInputTest, RegionKeysPlaceTheCursorWithoutPlaying) {
    struct Row {
        int code;
        double rate;
        int64_t from;
        int64_t want;
    };
    const PlayRegions regions{1000, 2000, 5000, 6000, 8000, 9000};
    const Row rows[] = {
        {'R', 1, 4000, 5000},          {vk::Next, 0, 5500, 8000}, {'R', 1, 8500, 8500},
        {'R', -1, 7000, 6000},         {'R', -1, 5500, 9000},     {'W', 1, 5500, 1000},
        {vk::Prior, -0.5, 5500, 2000},
    };
    for (const Row& r : rows) {
        rig.playback.Regions = regions;
        rig.playback.PlayRate = r.rate;
        Pos() = r.from;
        // The log is compared as a whole below, so it must hold this press alone: exactly one
        // seek.
        rig.player.log.clear();
        Press(r.code);
        EXPECT_EQ(Pos(), r.want) << char(r.code) << " rate " << r.rate << " from " << r.from;
        // The player is sent 3 x 41 = 123 ms past the cursor, while the sound is placed on it
        // exactly: for 5000 the seek goes to 5123.
        EXPECT_EQ(rig.player.Log(), "seek " + std::to_string(r.want + 3 * 41));
        EXPECT_FALSE(rig.sound.Playing());
        EXPECT_EQ(rig.sound.placed.back(), r.want);
    }
}

TEST_F(KeyInputTest, SpaceEnterAndHPlayTheCurrentRegionHeld) {
    for (int code : std::initializer_list<int>{vk::Space, vk::Return, 'H'}) {
        // The press changes all of this, so it is set again for each key; otherwise the second key
        // could pass without doing anything.
        rig.playback.Regions = {1000, 2000, 5000, 6000, 8000, 9000};
        rig.playback.HoldPlay = -1;
        rig.playback.PlayRate = 0;
        Pos() = 7777;
        Press(code);
        // Playing starts at the beginning of the middle region, wherever the cursor was.
        EXPECT_EQ(Pos(), 5000);
        EXPECT_EQ(rig.playback.HoldPlay, 1);
        EXPECT_EQ(rig.playback.PlayRate, 1);
        EXPECT_TRUE(rig.sound.Playing() && rig.player.playing);
    }
}

// Comma takes the first character of the text in focus to the end of the one before, and period
// gives the last one back. After one comma and two periods "abc" and "def" have become "ab" and
// "cdef".
TEST_F(KeyInputTest, CommaAndPeriodBalanceTheTextsAndShowThem) {
    rig.timing.doc.Subs[0].Dialogue = "abc";
    rig.timing.doc.Subs[1].Dialogue = "def";
    const int captions = rig.timing.views.captions;
    Press(vk::Comma);
    EXPECT_EQ(rig.timing.doc.Subs[0].Dialogue, "abcd");
    EXPECT_EQ(rig.timing.doc.Subs[1].Dialogue, "ef");
    EXPECT_EQ(rig.timing.views.captions, captions + 1);
    Press(vk::Period);
    Press(vk::Period);
    EXPECT_EQ(rig.timing.doc.Subs[0].Dialogue, "ab");
    EXPECT_EQ(rig.timing.doc.Subs[1].Dialogue, "cdef");
    EXPECT_TRUE(rig.timing.doc.SubsDirty);
}

TEST_F(KeyInputTest, PlayModeKeysAskForTheirPicture) {
    const KeyOutcome out = Press('T');
    // The handler only returns the picture wanted for the toolbar, and a key without one leaves
    // this empty; hence the ASSERT before it is read.
    ASSERT_TRUE(out.Toolbar.has_value());
    EXPECT_EQ(*out.Toolbar, ToolbarImage::kFlat);
}

// The first press and its two repeats move by 3 x 20 points and share one undo step; the next
// press is a step of its own, to 2080. Two undos therefore go to 2060 and then to the start.
TEST_F(KeyInputTest, AKeyHeldDownIsOneUndoStepAndCtrlZNeverClears) {
    const Spans start = rig.Spans();
    Press(Key('F'));
    Press(Key('F', false, false, true));
    Press(Key('F', false, false, true));
    EXPECT_EQ(rig.Spans()[1], (std::pair<Centis, Centis>{2060, 2260}));
    Press(Key('F'));  // a new press
    Press(Key('Z', true));
    EXPECT_EQ(rig.Spans()[1], (std::pair<Centis, Centis>{2060, 2260}));
    Press(Key('Z', true));
    EXPECT_EQ(rig.Spans(), start);
    Press(Key('Z', true));  // nothing left: Ctrl+Z must not clear the subtitle
    EXPECT_EQ(rig.Spans(), start);
    Press(Key('Y', true));
    EXPECT_EQ(rig.Spans()[1], (std::pair<Centis, Centis>{2060, 2260}));
    // With Shift, Ctrl+Z redoes as Ctrl+Y does, bringing back the second step.
    Press(Key('Z', true, true));
    EXPECT_EQ(rig.Spans()[1], (std::pair<Centis, Centis>{2080, 2280}));
}

TEST_F(KeyInputTest, NothingHappensWhileAnotherWindowIsOpen) {
    const Spans start = rig.Spans();
    for (int code : std::initializer_list<int>{'F', 'J', vk::Delete, 'G', vk::Space}) {
        // The true in the context stands for the other window. The player's focus is passed as
        // well, to show that even the repaint is held back then.
        const KeyOutcome out = keys.KeyMessage(Key(code), {5, true, 1, {}}, true);
        EXPECT_EQ(out.Command, KeyCommand::None);
    }
    EXPECT_EQ(rig.Spans(), start);
    EXPECT_FALSE(keys.AltRepaintLatch);
    EXPECT_EQ(Pos(), 0);
}

TEST_F(KeyInputTest, AltOrThePlayersFocusRepaintsOnceUntilTheTipsTick) {
    rig.wave.FullRepaint = false;
    // Any value other than -100 will do here, so that the check below proves the key press wrote
    // it.
    rig.wave.LastShownPos = 5;
    Press(Key('B'));
    EXPECT_FALSE(rig.wave.FullRepaint);
    Press(Key(vk::Menu));
    EXPECT_TRUE(rig.wave.FullRepaint);
    EXPECT_EQ(rig.wave.LastShownPos, -100);
    rig.wave.FullRepaint = false;
    Press(Key('B'), true);
    EXPECT_FALSE(rig.wave.FullRepaint);  // latched
    // The timer releases the latch, and the next key that comes with the player's focus repaints
    // again.
    keys.Timer4RemindTimer();
    keys.FormKeyDown(Key('B'), 5, true, 0);
    EXPECT_TRUE(rig.wave.FullRepaint);
}

TEST_F(KeyInputTest, FormKeysCountAndSetTheWaveCursor) {
    // Off the wave the form has no cursor to set, but the key is still counted.
    EXPECT_FALSE(keys.FormKeyDown(Key('B'), 5, false, 100).WaveCursor.has_value());
    rig.timing.place.MouseOverWave = true;
    const FormKeyOutcome down = keys.FormKeyDown(Key(vk::Shift, false, true), 5, false, 20);
    ASSERT_TRUE(down.WaveCursor.has_value());
    EXPECT_EQ(down.WaveCursor->Cursor, WaveCursor::kMultiDrag);
    // With Shift up, the last argument alone decides: 20 gives the drag cursor and 100 the text
    // cursor.
    EXPECT_EQ(keys.FormKeyUp(Key(vk::Shift), 20).WaveCursor->Cursor, WaveCursor::kDrag);
    EXPECT_EQ(keys.FormKeyUp(Key(vk::Shift), 100).WaveCursor->Cursor, WaveCursor::kText);
    // Two keys went down and two came up; only those going down are counted.
    EXPECT_EQ(rig.stats.KeyCount, 2);
}

// The upper half of the word is the delta in 16 bits, so -120 is FF88; the lower half has 1 for a
// button, 4 and 8 for the first two held keys. A direction comes only from a single notch with at
// most one of those keys: both together give C and no movement.
TEST(Wheel, WordsAndDirections) {
    struct Row {
        int delta;
        HeldKeys held;
        bool button;
        uint32_t word;
        int d;
    };
    const Row rows[] = {
        {120, {}, false, 0x00780000, -1},
        {120, {true, false, false}, false, 0x00780004, -1},
        {120, {false, true, false}, false, 0x00780008, -1},
        {-120, {}, false, 0xFF880000, 1},
        {-120, {true, false, false}, false, 0xFF880004, 1},
        {-120, {false, true, false}, false, 0xFF880008, 1},
        {120, {true, true, false}, false, 0x0078000C, 0},    // Shift and Ctrl
        {-120, {}, true, 0xFF880001, 0},                     // a button held
        {240, {}, false, 0x00F00000, 0},                     // two notches in one word
        {120, {false, false, true}, false, 0x00780000, -1},  // Alt is not in the word
    };
    for (const Row& r : rows) {
        EXPECT_EQ(WheelWord(r.delta, r.held, r.button), r.word) << r.delta;
        EXPECT_EQ(WheelDirection(r.word), r.d) << std::hex << r.word;
    }
}

// A notch is 120. The change of direction matters for the -20: starting from nothing, -100 and -20
// make a full notch, but with the old 20 kept they would stop at -100.
TEST(Wheel, SmoothWheelsGatherIntoWholeNotches) {
    WheelNotches n;
    EXPECT_EQ(n.Add(40), 0);
    EXPECT_EQ(n.Add(40), 0);
    EXPECT_EQ(n.Add(60), 1);    // 140: one notch, 20 left
    EXPECT_EQ(n.Add(-100), 0);  // the other way drops what was gathered
    EXPECT_EQ(n.Add(-20), -1);
    EXPECT_EQ(n.Add(360), 3);
}

// Over the wave the band decides, playing or not. Elsewhere the rate does: any non-zero rate, even
// a negative one, moves the subtitle, and a stopped player seeks. Row 500 off the wave shows that
// the band's rows alone are not enough.
TEST_F(KeyInputTest, WheelModesFollowThePointerAndThePlayback) {
    struct Row {
        bool overWave;
        int mouseY;
        double rate;
        WheelMode mode;
    };
    // The wave panel's top is at 400: its middle band is rows 476..534 of the window.
    const Row rows[] = {
        {true, 475, 0, WheelMode::kMove},     {true, 476, 0, WheelMode::kOutPoint},
        {true, 534, 1, WheelMode::kOutPoint}, {true, 535, 1, WheelMode::kMove},
        {false, 100, 0, WheelMode::kSeek},    {false, 100, -0.5, WheelMode::kMove},
        {false, 500, 0, WheelMode::kSeek},
    };
    for (const Row& r : rows) {
        rig.timing.place.MouseOverWave = r.overWave;
        rig.timing.panel.MouseY = r.mouseY;
        rig.playback.PlayRate = r.rate;
        EXPECT_EQ(Turn(-120), r.mode) << r.mouseY << " " << r.overWave;
    }
    // One for each row: a notch counts in whichever mode it works.
    EXPECT_EQ(rig.stats.WheelCount, 7);
}

TEST_F(KeyInputTest, WheelMovesTheSubtitleOrItsOutPoint) {
    rig.timing.place.MouseOverWave = true;
    rig.timing.panel.MouseY = 420;  // upper zone, below the picture
    Turn(-120);                     // towards the user: later, (2 x 4 + 2) points
    EXPECT_EQ(rig.Spans()[1], (std::pair<Centis, Centis>{2010, 2210}));
    rig.timing.panel.MouseY = 500;  // middle band
    rig.timing.settings.StepDivisor = 2;
    Turn(120);
    // Half a step, 5 points, and away from the user is earlier: only the out point goes from 2210
    // to 2205.
    EXPECT_EQ(rig.Spans()[1], (std::pair<Centis, Centis>{2010, 2205}));
    rig.timing.place.MouseOverWave = false;
    rig.timing.panel.MouseY = 200;  // over the picture, playing: twice the step
    rig.playback.PlayRate = 1;
    rig.timing.settings.StepDivisor = 1;
    Turn(-120);
    // Twice 10 points on both ends, so the length of 195 stays.
    EXPECT_EQ(rig.Spans()[1], (std::pair<Centis, Centis>{2030, 2225}));
    Turn(-120, {true, true, false});  // both keys: nothing moves, but it counts
    EXPECT_EQ(rig.Spans()[1], (std::pair<Centis, Centis>{2030, 2225}));
    EXPECT_EQ(rig.stats.WheelCount, 4);
    // The notch with both keys left no undo step behind, so this takes back the move made over the
    // picture.
    Press(Key('Z', true));  // each notch is its own step
    EXPECT_EQ(rig.Spans()[1], (std::pair<Centis, Centis>{2010, 2205}));
}

// Both seeks happen with playback stopped. Below the caption line the step is (4 + 1) x 200 = 1000
// ms, and the divisor halves it to 500, though the step over the picture is one frame.
TEST_F(KeyInputTest, WheelSeeksAFrameOverThePictureAndASecondBelowIt) {
    rig.timing.panel.MouseY = 100;  // above the caption line (366)
    Pos() = 5000;
    Turn(-120);
    EXPECT_EQ(Pos(), 5041);
    EXPECT_EQ(keys.WheelStep, 41);
    EXPECT_FALSE(rig.sound.Playing());
    rig.timing.panel.MouseY = 370;  // below it: (P + 1) x 200 ms
    Turn(120);
    EXPECT_EQ(Pos(), 4041);
    rig.timing.settings.StepDivisor = 2;
    Turn(120);
    EXPECT_EQ(Pos(), 3541);
    // A step of 500 back from 100 stops at the start instead of going below it.
    Pos() = 100;
    Turn(120);
    EXPECT_EQ(Pos(), 0);
    // The map runs 1000 points beyond the media, so its last point is 10999, or 109990 ms. From
    // 100 ms before it a step of 500 passes the end and wraps to 0, where the jump key would stop
    // at the media's end.
    Pos() = (10000 + 1000 - 1) * 10 - 100;  // the map's last point: back to the start
    Turn(-120);
    EXPECT_EQ(Pos(), 0);
}

}  // namespace
}  // namespace tle::test

namespace tle::test {
namespace {

// Joining and splitting change the number of subtitles, and the file is saved along with them.
// Here {1000, 1200} and {1250, 1450} become {1000, 1450}: the gap between them is swallowed.
TEST_F(KeyInputTest, JoinAndSplitWriteTheFileAndUndoWritesItBack) {
    rig.Subs({{1000, 1200}, {1250, 1450}, {3000, 3200}}, 1);
    Pos() = 13000;  // the play cursor over the second
    Press('C');
    EXPECT_EQ(rig.Spans(), (Spans{{1000, 1450}, {3000, 3200}}));
    EXPECT_EQ(rig.timing.files.saves, 1);
    Press(Key('Z', true));
    EXPECT_EQ(rig.Spans().size(), 3u);
    EXPECT_EQ(rig.timing.files.saves, 2);  // taken back at once, as it was done
    Press(vk::Back);
    EXPECT_EQ(rig.Spans().size(), 2u);
    // The focus is set by hand to the first subtitle, as the join and the undo before it may have
    // moved it.
    rig.timing.timeline.CursorSub = 0;
    Press('X');
    EXPECT_EQ(rig.Spans().size(), 3u);
}

}  // namespace
}  // namespace tle::test
