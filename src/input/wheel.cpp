/*
 * Packs a wheel turn into a message word, reads a direction from one, and gathers small turns into
 * notches.
 */
#include "input/wheel.h"

namespace tle {
namespace {

constexpr int kNotch = 120;

}  // namespace

uint32_t WheelWord(int delta, const HeldKeys& held, bool buttonHeld) {
    uint32_t low = 0;
    if (buttonHeld) low |= 0x1;
    if (held.Shift) low |= 0x4;
    if (held.Ctrl) low |= 0x8;
    // Sixteen bits keep the sign apart from the key bits: -120 becomes 0xFF88.
    const auto high = static_cast<uint16_t>(static_cast<int16_t>(delta));
    return (uint32_t{high} << 16) | low;
}

int WheelDirection(uint32_t word) {
    switch (word) {
        case 0x00780000:
        case 0x00780004:
        case 0x00780008:
            return -1;
        case 0xFF880000:
        case 0xFF880004:
        case 0xFF880008:
            return 1;
        default:
            return 0;
    }
}

int WheelNotches::Add(int angleDelta) {
    if ((angleDelta > 0 && m_rest < 0) || (angleDelta < 0 && m_rest > 0)) m_rest = 0;
    m_rest += angleDelta;
    // Division truncates towards zero, so both directions behave alike: 150 gives 1 and keeps 30,
    // -150 gives -1 and keeps -30.
    const int notches = m_rest / kNotch;
    m_rest -= notches * kNotch;
    return notches;
}

}  // namespace tle
