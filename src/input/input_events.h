#pragma once

namespace tle {

// Keys by the Windows virtual-key codes the commands are defined in; a letter or a digit is its
// own upper-case character ('F' is 0x46). The window's adapter translates its keys to these.
namespace vk {
inline constexpr int Back = 0x08;
inline constexpr int Tab = 0x09;
inline constexpr int Clear = 0x0C;
inline constexpr int Return = 0x0D;
inline constexpr int Menu = 0x12;  // Alt
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int Prior = 0x21;  // Page Up
inline constexpr int Next = 0x22;   // Page Down
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Insert = 0x2D;
inline constexpr int Delete = 0x2E;
inline constexpr int Home = 0x24;
inline constexpr int End = 0x23;
inline constexpr int Shift = 0x10;
inline constexpr int Control = 0x11;
inline constexpr int Numpad0 = 0x60;
inline constexpr int Numpad5 = 0x65;
inline constexpr int Multiply = 0x6A;
inline constexpr int Add = 0x6B;
inline constexpr int Subtract = 0x6D;
inline constexpr int Decimal = 0x6E;
inline constexpr int Divide = 0x6F;
inline constexpr int F1 = 0x70;
inline constexpr int F8 = 0x77;
inline constexpr int F9 = 0x78;
inline constexpr int F10 = 0x79;
inline constexpr int F11 = 0x7A;
inline constexpr int Comma = 0xBC;
inline constexpr int Period = 0xBE;
inline constexpr int Grave = 0xC0;  // the key below Esc
}  // namespace vk

// The keys held with an event.
struct HeldKeys {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

struct KeyEvent {
    int Key = 0;  // a vk code
    HeldKeys Held;
    bool AutoRepeat = false;  // the key is held down and the keyboard repeats it
};

// One turn of the wheel: Delta is 120 per notch away from the user, negative towards the user.
struct WheelEvent {
    int Delta = 0;
    HeldKeys Held;
    bool ButtonHeld = false;
};

enum class PointerButton { None, Left, Middle, Right };

// Which of our windows has the keys: the main window, the tool window, or none of ours.
enum class ActiveWindow { kMain, kTools, kNone };

// Where the pointer and the window are when a timer looks, as the window system tells it. The
// timers get it as an argument: the core never asks the platform where the pointer is.
struct PointerSample {
    ActiveWindow Active = ActiveWindow::kMain;
    int WindowLeft = 0;  // the window's outer top-left corner on the screen
    int WindowTop = 0;
    bool InClient = false;  // the pointer lies in the main window's client area
    int X = -1;             // the pointer in client coordinates
    int Y = -1;
    bool ScrollLock = false;
};

// The pointer over the main window, in its client area's pixels.
struct PointerEvent {
    int X = 0;
    int Y = 0;
    PointerButton Button = PointerButton::None;  // the button pressed or released, if any
    HeldKeys Held;
};

}  // namespace tle
