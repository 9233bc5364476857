/*
 * Shows the help document in the desktop's viewer, or else in a window with a text browser.
 * OpenHelp starts the viewer without waiting for it, and two handlers on the process decide later
 * whether ShowDocument must step in. ShowDocument turns to the built-in page when the path is no
 * file.
 */
#include "ui/help_window.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace tle {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("塔维克时间轴 使用说明"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(false);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_browser);
}

void HelpWindow::ShowDocument(const QString& path) {
    const QUrl source = path.isEmpty() || !QFileInfo(path).isFile()
                            ? QUrl(QStringLiteral("qrc:/help/ReadMe.html"))
                            : QUrl::fromLocalFile(path);
    // Skipped for the page already open, so asking for help again keeps the reader's place.
    if (m_browser->source() != source) m_browser->setSource(source);
    if (!isVisible()) {
        // Within the screen, over the main window.
        const QScreen* screen =
            parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        const QRect room = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 720);
        // At most nine tenths of the room: 1280 by 720 gives 900 by 648.
        resize(std::min(900, room.width() * 9 / 10), std::min(680, room.height() * 9 / 10));
        const QPoint centre = parentWidget() != nullptr ? parentWidget()->geometry().center() : room.center();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires; a window too large for the room starts at its left or top edge.
        move(std::clamp(centre.x() - width() / 2, room.left(), std::max(room.left(), room.right() - width())),
             std::clamp(centre.y() - height() / 2, room.top(),
                        std::max(room.top(), room.bottom() - height())));
    }
    show();
    raise();
    activateWindow();
}

void OpenHelp(const QString& path, HelpWindow& window) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (path.isEmpty() || opener.isEmpty()) {
        window.ShowDocument(path);
        return;
    }
    // xdg-open answers whether it found a viewer; one that exits unhappy has shown nothing.
    auto* process = new QProcess(&window);
    // Both handlers are connected before the start so that an early failure is not missed.
    QObject::connect(process, &QProcess::finished, &window,
                     [process, path, &window](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0) window.ShowDocument(path);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, &window,
                     [process, path, &window](QProcess::ProcessError e) {
                         // A process that fails to start never emits finished, so it is dealt with
                         // here. A crash is followed by finished, and acting on it here too would
                         // show the document twice.
                         if (e != QProcess::FailedToStart) return;
                         window.ShowDocument(path);
                         process->deleteLater();
                     });
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(opener, {QUrl::fromLocalFile(path).toString()});
}

}  // namespace tle
