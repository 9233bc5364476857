#pragma once

#include <QKeyEvent>

#include "input/input_events.h"

namespace tle {

// The editor's key for a Qt key event: its virtual-key code (0 for a key the editor has no use
// for) and the keys held with it.
KeyEvent TranslateKey(const QKeyEvent& event);

// The Shift, Ctrl and Alt keys among HELD.
HeldKeys TranslateHeld(Qt::KeyboardModifiers held);

}  // namespace tle
