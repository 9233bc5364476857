#include "ui/key_translation.h"

#include <array>
#include <utility>

namespace tle {

namespace {

// Qt keys whose virtual-key code differs from the key's own value.
constexpr std::array<std::pair<int, int>, 9> kKeys = {{
    {Qt::Key_Tab, vk::Tab},
    {Qt::Key_Backtab, vk::Tab},
    {Qt::Key_Escape, vk::Escape},
    {Qt::Key_Alt, vk::Menu},
    {Qt::Key_F1, vk::F1},
    {Qt::Key_F8, vk::F8},
    {Qt::Key_F9, vk::F9},
    {Qt::Key_F11, vk::F11},
    {Qt::Key_QuoteLeft, vk::Grave},
}};

int VirtualKey(int qtKey) {
    // Letters and digits are their own upper-case characters in both.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    for (const auto& [qt, code] : kKeys)
        if (qt == qtKey) return code;
    return 0;
}

}  // namespace

KeyEvent TranslateKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    return {VirtualKey(event.key()),
            {held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier),
             held.testFlag(Qt::AltModifier)}};
}

}  // namespace tle
