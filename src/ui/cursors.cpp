/*
 * Renders the cursor pictures from SVG resources once, at construction, and then hands out
 * references to the stored cursors, which stay valid as long as the Form1Cursors object lives.
 */
#include "ui/cursors.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace tle {

namespace {

// In the order of their numbers 1 to 15.
const char* const kCursorNames[15] = {"CURSOR_2",   "CURSOR_1",    "CURSOR_03",      "CURSOR_02",
                                      "CURSOR_01",  "CURSOR0",     "CURSOR01",       "CURSOR02",
                                      "CURSOR03",   "CURSOR1",     "CURSOR2",        "CursorMyDefault",
                                      "CursorLeft", "CursorRight", "CursorGroupDrag"};

QCursor Load(const char* name) {
    QSvgRenderer svg(QStringLiteral(":/pictures/%1.svg").arg(QString::fromLatin1(name)));
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before the SVG is drawn over it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    // The plain pointer's hot spot is its tip; the others act from their middle.
    const bool arrow = QString::fromLatin1(name) == QStringLiteral("CursorMyDefault");
    return QCursor(QPixmap::fromImage(image), arrow ? 3 : 16, arrow ? 2 : 16);
}

}  // namespace

Form1Cursors::Form1Cursors() {
    for (size_t i = 0; i < m_cursors.size(); ++i)
        m_cursors[i] = Load(kCursorNames[i]);
}

const QCursor& Form1Cursors::Cursor(int number) const {
    // Numbers start at 1 and the array at 0: number 12 is index 11, the plain pointer. Zero and
    // negative numbers get the arrow too.
    if (number < 1 || number > 15) return m_arrow;
    return m_cursors[static_cast<size_t>(number - 1)];
}

}  // namespace tle
