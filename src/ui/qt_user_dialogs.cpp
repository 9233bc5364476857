/*
 * Shows errors, messages and yes-no questions as modal message boxes over the parent widget, with
 * the line breaks of the text converted first. Each call returns once its box is closed.
 */
#include "ui/qt_user_dialogs.h"

#include <QMessageBox>
#include <QPushButton>

namespace tle {

namespace {

// Our texts break paragraphs with carriage returns; Qt wants line feeds.
QString BoxText(const std::string& text) {
    QString out = QString::fromStdString(text);
    // Pairs go first; otherwise the lone-return step would turn each pair into two line feeds.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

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
    // Compared with the button itself, so closing the box without pressing it counts as no.
    return box.clickedButton() == yes;
}

}  // namespace tle
