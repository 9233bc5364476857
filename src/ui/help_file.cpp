#include "ui/help_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tle {

std::string ExtractHelpFile(const std::string& folder) {
    QFile source(QStringLiteral(":/help/ReadMe.html"));
    if (!source.open(QIODevice::ReadOnly)) return {};
    const QByteArray text = source.readAll();
    const QString path = QDir(QString::fromStdString(folder)).filePath(QStringLiteral("ReadMe.html"));
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text) return path.toStdString();
    existing.close();
    if (!QDir().mkpath(QString::fromStdString(folder))) return {};
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) return {};
    return path.toStdString();
}

}  // namespace tle
