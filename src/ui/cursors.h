#pragma once

#include <QCursor>
#include <array>

namespace tle {

// The program's own mouse cursors, numbered 1 to 15 as the pointer and wave panel handlers use
// them: speeds backwards, pause, speeds forwards, the plain pointer, the two sides and the group drag.
class Form1Cursors {
public:
    Form1Cursors();
    // Cursor N (1..15); the plain arrow for any other number.
    const QCursor& Cursor(int number) const;

private:
    std::array<QCursor, 15> m_cursors;
    QCursor m_arrow{Qt::ArrowCursor};
};

}  // namespace tle
