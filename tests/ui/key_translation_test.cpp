// Qt's keys as the editor's virtual-key codes.
#include <gtest/gtest.h>

#include "ui/key_translation.h"

namespace tle::test {
namespace {

// Checks how TranslateKey turns a QKeyEvent into a KeyEvent holding a virtual-key code, the held
// modifiers and the auto-repeat flag. The code depends on the Qt key, on whether the keypad
// modifier is set and, for some keys, on the native scan code. This helper passes no scan code, so
// the tables that use it test the mapping from Qt key and modifiers alone; the test of key places
// builds its own events. A code of 0 means the key has no translation.
int Code(int qt, Qt::KeyboardModifiers held = Qt::NoModifier) {
    return TranslateKey(QKeyEvent(QEvent::KeyPress, qt, held)).Key;
}

TEST(KeyTranslation, QtKeysBecomeVirtualKeys) {
    // Qt reports the symbol a key produced, while a virtual-key code names the key itself, so
    // shifted and unshifted symbols must meet in one code: Key_Less and Key_Comma both give
    // vk::Comma. Key_Backtab is what Qt sends for Shift+Tab, hence vk::Tab. Letters and digits use
    // their character value as the code.
    const std::pair<int, int> cases[] = {
        {Qt::Key_Tab, vk::Tab},
        {Qt::Key_Backtab, vk::Tab},
        {Qt::Key_Escape, vk::Escape},
        {Qt::Key_F1, vk::F1},
        {Qt::Key_F8, vk::F8},
        {Qt::Key_F9, vk::F9},
        {Qt::Key_F11, vk::F11},
        {Qt::Key_F12, 0x7B},
        {Qt::Key_QuoteLeft, vk::Grave},
        {Qt::Key_AsciiTilde, vk::Grave},
        {Qt::Key_Alt, vk::Menu},
        {Qt::Key_A, 'A'},
        {Qt::Key_F, 'F'},
        {Qt::Key_Z, 'Z'},
        {Qt::Key_0, '0'},
        {Qt::Key_2, '2'},
        {Qt::Key_At, '2'},  // Shift+2 is still the 2 key
        {Qt::Key_NumberSign, '3'},
        {Qt::Key_Dollar, '4'},
        {Qt::Key_Left, vk::Left},
        {Qt::Key_Up, vk::Up},
        {Qt::Key_Right, vk::Right},
        {Qt::Key_Down, vk::Down},
        {Qt::Key_PageUp, vk::Prior},
        {Qt::Key_PageDown, vk::Next},
        {Qt::Key_Space, vk::Space},
        {Qt::Key_Return, vk::Return},
        {Qt::Key_Enter, vk::Return},
        {Qt::Key_Backspace, vk::Back},
        {Qt::Key_Insert, vk::Insert},
        {Qt::Key_Delete, vk::Delete},
        {Qt::Key_Comma, vk::Comma},
        {Qt::Key_Less, vk::Comma},
        {Qt::Key_Period, vk::Period},
        {Qt::Key_Greater, vk::Period},
        {Qt::Key_Clear, vk::Clear},
        {Qt::Key_Plus, 0},  // the main keyboard's + and - are no commands
        {Qt::Key_Minus, 0},
        {Qt::Key_Launch0, 0},
    };
    for (const auto& [qt, code] : cases)
        EXPECT_EQ(Code(qt), code) << std::hex << qt;
}

TEST(KeyTranslation, TheNumericKeypadWithAndWithoutNumLock) {
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    // The keypad modifier alone separates these rows from the main keyboard: Key_0 gives
    // vk::Numpad0 here but '0' without it, and Key_Plus gives vk::Add instead of 0. Numpad codes
    // run upward from 0x60, so 9 is 0x69. Enter gives vk::Return in both places.
    const std::pair<int, int> cases[] = {
        // NumLock on: the keypad's own codes.
        {Qt::Key_0, vk::Numpad0},
        {Qt::Key_5, vk::Numpad5},
        {Qt::Key_9, 0x69},
        {Qt::Key_Plus, vk::Add},
        {Qt::Key_Minus, vk::Subtract},
        {Qt::Key_Asterisk, vk::Multiply},
        {Qt::Key_Slash, vk::Divide},
        {Qt::Key_Period, vk::Decimal},
        {Qt::Key_Enter, vk::Return},
        // NumLock off: the keys it stands for; keypad 5 is Clear.
        {Qt::Key_Clear, vk::Clear},
        {Qt::Key_Left, vk::Left},
        {Qt::Key_Up, vk::Up},
        {Qt::Key_PageDown, vk::Next},
        {Qt::Key_Insert, vk::Insert},
        {Qt::Key_Delete, vk::Delete},
    };
    for (const auto& [qt, code] : cases)
        EXPECT_EQ(Code(qt, pad), code) << std::hex << qt;
}

// On layouts whose digit row needs Shift (AZERTY) or whose grave key is a dead key, the key's place
// decides.
TEST(KeyTranslation, TheDigitRowAndTheKeyBelowEscGoByTheirPlace) {
    // The argument after the modifiers is the native scan code; the two zeros are the native
    // virtual key and native modifiers.
    const auto byPlace = [](int qt, quint32 scan) {
        return TranslateKey(QKeyEvent(QEvent::KeyPress, qt, Qt::NoModifier, scan, 0, 0)).Key;
    };
    // The Qt key here is an accented letter, yet scan code 11 makes it '2'. In the same way 13
    // gives '4', and 19 gives '0', which sits after 9 on the row.
    EXPECT_EQ(byPlace(Qt::Key_Eacute, 11), '2');
    EXPECT_EQ(byPlace(Qt::Key_Apostrophe, 13), '4');
    EXPECT_EQ(byPlace(Qt::Key_Agrave, 19), '0');
    // Key_unknown says nothing about the key, so the scan code has to decide by itself.
    EXPECT_EQ(byPlace(Qt::Key_unknown, 49), vk::Grave);
    EXPECT_EQ(byPlace(Qt::Key_F, 41), 'F');  // letters follow the layout
    // The keypad modifier outranks the place: scan code 11 would mean '2' on the digit row, but
    // keypad 3 gives 0x60 + 3 = 0x63.
    EXPECT_EQ(TranslateKey(QKeyEvent(QEvent::KeyPress, Qt::Key_3, Qt::KeypadModifier, 11, 0, 0)).Key, 0x63);
}

TEST(KeyTranslation, HeldKeysAndRepeats) {
    const KeyEvent held =
        TranslateKey(QKeyEvent(QEvent::KeyPress, Qt::Key_J, Qt::ShiftModifier | Qt::ControlModifier));
    EXPECT_TRUE(held.Held.Shift && held.Held.Ctrl && !held.Held.Alt);
    EXPECT_FALSE(held.AutoRepeat);
    // The empty string is the event's text, passed only to reach the auto-repeat argument behind
    // it. A repeat keeps the same key code, so the flag is what tells it from a first press.
    const KeyEvent repeat =
        TranslateKey(QKeyEvent(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, QString(), true));
    EXPECT_TRUE(repeat.AutoRepeat);
    EXPECT_EQ(repeat.Key, 'F');
}

}  // namespace
}  // namespace tle::test
