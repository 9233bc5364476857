// Qt's keys as the editor's virtual-key codes.
#include <gtest/gtest.h>

#include "ui/key_translation.h"

namespace tle::test {
namespace {

TEST(KeyTranslation, QtKeysBecomeVirtualKeys) {
    const std::pair<int, int> cases[] = {
        {Qt::Key_Tab, vk::Tab},
        {Qt::Key_Backtab, vk::Tab},
        {Qt::Key_Escape, vk::Escape},
        {Qt::Key_F1, vk::F1},
        {Qt::Key_F8, vk::F8},
        {Qt::Key_F9, vk::F9},
        {Qt::Key_F11, vk::F11},
        {Qt::Key_QuoteLeft, vk::Grave},
        {Qt::Key_Alt, vk::Menu},
        {Qt::Key_F, 'F'},
        {Qt::Key_2, '2'},
        {Qt::Key_Launch0, 0},
    };
    for (const auto& [qt, code] : cases)
        EXPECT_EQ(TranslateKey(QKeyEvent(QEvent::KeyPress, qt, Qt::NoModifier)).Key, code) << qt;
    const KeyEvent held =
        TranslateKey(QKeyEvent(QEvent::KeyPress, Qt::Key_J, Qt::ShiftModifier | Qt::ControlModifier));
    EXPECT_TRUE(held.Held.Shift && held.Held.Ctrl && !held.Held.Alt);
}

}  // namespace
}  // namespace tle::test
