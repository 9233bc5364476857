#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QApplication;
class QWidget;

namespace tle {

// The dark look of every window: Fusion with the window colour (24, 24, 27) and a CJK face.
void ApplyDarkLook(QApplication& app);

// The face for Kai texts: NAME when installed; otherwise the first installed family that begins
// with "楷体" or is one of the Kai families shipped on Linux; otherwise NAME as it is.
QString KaiFamily(const QString& name, const QStringList& installed);
QString KaiFamily(const QString& name = QStringLiteral("楷体"));

// The plain Song face for small captions, with CJK fallbacks.
QFont SongFont(int pointSize);

void SetBackground(QWidget* widget, const QColor& colour);
void SetForeground(QWidget* widget, const QColor& colour);

}  // namespace tle
