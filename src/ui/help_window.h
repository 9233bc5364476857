#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace tle {

// The help document in a window of our own, for a desktop that cannot open it: Qt shows the HTML
// with its pictures, and links to other pages stay inside.
class HelpWindow final : public QDialog {
public:
    explicit HelpWindow(QWidget* parent);
    // Shows PATH (the program's own copy when empty) and brings the window forward.
    void ShowDocument(const QString& path);
    QTextBrowser* Browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
};

// Opens the help document PATH with the desktop's viewer (xdg-open); when there is none, or it
// fails, the document shows in WINDOW instead, so F1 never does nothing.
void OpenHelp(const QString& path, HelpWindow& window);

}  // namespace tle
