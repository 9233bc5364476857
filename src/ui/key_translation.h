#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "input/input_events.h"

namespace tle {

// The editor's key for a Qt key event: its virtual-key code (0 for a key the editor has no use
// for) and the keys held with it.
KeyEvent TranslateKey(const QKeyEvent& event);

// The Shift, Ctrl and Alt keys among HELD.
HeldKeys TranslateHeld(Qt::KeyboardModifiers held);

PointerButton PointerButtonOf(Qt::MouseButton button);
// A mouse event at AT, in the pixels of the widget it is told to.
PointerEvent PointerOf(const QMouseEvent& mouse, const QPoint& at);
// The second press of a double click is a press like the first.
bool IsPress(QEvent::Type type);

}  // namespace tle
