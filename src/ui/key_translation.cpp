#include "ui/key_translation.h"

#include <array>
#include <utility>

namespace tle {

namespace {

// Qt keys whose virtual-key code differs from the key's own value. The shifted symbols of the
// digit row, comma, period and the grave key stand for their key, as the key is what counts.
constexpr std::array<std::pair<int, int>, 37> kKeys = {{
    {Qt::Key_Backspace, vk::Back},
    {Qt::Key_Tab, vk::Tab},
    {Qt::Key_Backtab, vk::Tab},
    {Qt::Key_Clear, vk::Clear},
    {Qt::Key_Return, vk::Return},
    {Qt::Key_Enter, vk::Return},
    {Qt::Key_Shift, vk::Shift},
    {Qt::Key_Control, vk::Control},
    {Qt::Key_Alt, vk::Menu},
    {Qt::Key_Escape, vk::Escape},
    {Qt::Key_Space, vk::Space},
    {Qt::Key_PageUp, vk::Prior},
    {Qt::Key_PageDown, vk::Next},
    {Qt::Key_End, vk::End},
    {Qt::Key_Home, vk::Home},
    {Qt::Key_Left, vk::Left},
    {Qt::Key_Up, vk::Up},
    {Qt::Key_Right, vk::Right},
    {Qt::Key_Down, vk::Down},
    {Qt::Key_Insert, vk::Insert},
    {Qt::Key_Delete, vk::Delete},
    {Qt::Key_Comma, vk::Comma},
    {Qt::Key_Less, vk::Comma},
    {Qt::Key_Period, vk::Period},
    {Qt::Key_Greater, vk::Period},
    {Qt::Key_QuoteLeft, vk::Grave},
    {Qt::Key_AsciiTilde, vk::Grave},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
}};

// The numeric keypad with NumLock on: digits and operators of their own. With NumLock off its keys
// arrive as the arrows, Home, End, Insert, Delete and Clear (keypad 5), and take those codes.
int KeypadKey(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return vk::Numpad0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
        case Qt::Key_Plus:
            return vk::Add;
        case Qt::Key_Minus:
            return vk::Subtract;
        case Qt::Key_Asterisk:
            return vk::Multiply;
        case Qt::Key_Slash:
            return vk::Divide;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return vk::Decimal;
        default:
            return -1;
    }
}

int VirtualKey(int qtKey, bool keypad) {
    if (keypad) {
        if (const int code = KeypadKey(qtKey); code >= 0) return code;
    }
    // Letters and digits are their own upper-case characters in both.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vk::F1 + (qtKey - Qt::Key_F1);
    for (const auto& [qt, code] : kKeys)
        if (qt == qtKey) return code;
    return 0;
}

// X11 and Wayland key codes (evdev + 8) of the keys the commands mean by their place, whatever the
// keyboard layout prints on them: the digit row and the key below Esc.
constexpr int kScanGrave = 49;
constexpr int kScanDigit1 = 10;
constexpr int kScanDigit0 = 19;

int ByPlace(quint32 scanCode) {
    if (scanCode == kScanGrave) return vk::Grave;
    if (scanCode >= kScanDigit1 && scanCode < kScanDigit0)
        return '1' + static_cast<int>(scanCode - kScanDigit1);
    if (scanCode == kScanDigit0) return '0';
    return 0;
}

}  // namespace

HeldKeys TranslateHeld(Qt::KeyboardModifiers held) {
    return {held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier),
            held.testFlag(Qt::AltModifier)};
}

KeyEvent TranslateKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    const bool keypad = held.testFlag(Qt::KeypadModifier);
    const int byPlace = keypad ? 0 : ByPlace(event.nativeScanCode());
    KeyEvent key{byPlace != 0 ? byPlace : VirtualKey(event.key(), keypad), TranslateHeld(held)};
    key.AutoRepeat = event.isAutoRepeat();
    return key;
}

PointerButton PointerButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return PointerButton::Left;
        case Qt::RightButton:
            return PointerButton::Right;
        case Qt::MiddleButton:
            return PointerButton::Middle;
        default:
            return PointerButton::None;
    }
}

PointerEvent PointerOf(const QMouseEvent& mouse, const QPoint& at) {
    return {at.x(), at.y(), PointerButtonOf(mouse.button()), TranslateHeld(mouse.modifiers())};
}

bool IsPress(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

}  // namespace tle
