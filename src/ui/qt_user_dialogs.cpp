/*
 * Puts the program's messages and questions to the user through modal Qt boxes and hands the
 * answers back as plain C++ values. Texts come in as UTF-8 std::string and pass through BoxText.
 * Each box lives on the stack and blocks its caller in exec() until the user has answered, while
 * Qt goes on handling events. SetParent should come first, so that the boxes open over the main
 * window.
 */
#include "ui/qt_user_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace tle {

namespace {

// Our texts break paragraphs with carriage returns; Qt wants line feeds.
QString BoxText(const std::string& text) {
    // Pairs go first. The other way round, "a\r\nb" would become "a\n\nb" and show an empty line.
    QString out = QString::fromStdString(text);
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

// The box has one button, so Escape and the close box count as pressing it.
void ShowBox(QWidget* parent, QMessageBox::Icon icon, const std::string& text) {
    QMessageBox box(icon, QStringLiteral("塔维克时间轴"), BoxText(text), QMessageBox::NoButton, parent);
    box.addButton(QStringLiteral("　　"), QMessageBox::AcceptRole);
    box.exec();
}

}  // namespace

void QtUserDialogs::ShowError(const std::string& text) {
    ShowBox(m_parent, QMessageBox::Critical, text);
}

void QtUserDialogs::ShowMessage(const std::string& text) {
    ShowBox(m_parent, QMessageBox::Information, text);
}

bool QtUserDialogs::AskYesNo(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), BoxText(text),
                    QMessageBox::NoButton, m_parent);
    QPushButton* yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
    box.exec();
    // Closing the box or pressing Escape counts as no, because Qt takes the single NoRole button
    // as the escape button.
    return box.clickedButton() == yes;
}

// Returns the index of the pressed button: with three buttons, Enter at once gives 0 and Escape
// gives 2. An empty list gives -1.
int QtUserDialogs::AskChoice(const std::string& caption, const std::string& text,
                             const std::vector<std::string>& buttons) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), BoxText(text),
                    QMessageBox::NoButton, m_parent);
    std::vector<QPushButton*> shown;
    // Kept in the order of BUTTONS, because the position found below is the answer.
    for (const std::string& b : buttons)
        shown.push_back(box.addButton(QString::fromStdString(b), QMessageBox::AcceptRole));
    if (!shown.empty()) {
        box.setDefaultButton(shown.front());
        box.setEscapeButton(shown.back());
    }
    box.exec();
    for (size_t i = 0; i < shown.size(); ++i) {
        if (box.clickedButton() == shown[i]) return static_cast<int>(i);
    }
    return static_cast<int>(buttons.size()) - 1;
}

std::optional<std::string> QtUserDialogs::AskSaveFileName(const std::string& caption,
                                                          const std::string& suggested) {
    // When the suggested folder is not writable, only the file name is kept and the dialog starts
    // in the home folder.
    QFileInfo start(QString::fromStdString(suggested));
    // A folder that takes no file (the reason the edits need another place) is no place to start.
    if (!QFileInfo(start.absolutePath()).isWritable()) start.setFile(QDir::home(), start.fileName());
    const QString chosen =
        QFileDialog::getSaveFileName(m_parent, QString::fromStdString(caption), start.absoluteFilePath());
    // Qt returns an empty string when the user cancels.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

}  // namespace tle
