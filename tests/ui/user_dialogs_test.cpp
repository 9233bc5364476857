// The Qt boxes of the UserDialogs port: the choice between several buttons and the dialog that names
// a file to write, answered as a user would.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "support/read_only.h"
#include "support/test_paths.h"
#include "ui/qt_user_dialogs.h"
#include "ui_fixture.h"

namespace tle::test {
namespace {

// Runs ANSWER on the modal window once it is up.
void WhenModal(std::function<void(QWidget*)> answer) {
    // The dialog call blocks in its own event loop, so the answer has to be queued before that
    // call; the timer then fires inside the loop. ANSWER is copied because this function has
    // returned by then.
    QTimer::singleShot(0, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            // The timer can fire before the dialog is up, so it is armed again until a modal
            // window exists.
            WhenModal(answer);
            return;
        }
        answer(modal);
    });
}

void Key(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

TEST(QtUserDialogs, AChoiceIsTheButtonClickedEnterTheFirstAndEscTheLast) {
    App();
    QtUserDialogs dialogs;
    const std::vector<std::string> buttons = {"载入另一个版本", "保留本程序的版本", "第三"};
    WhenModal([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("字幕文件被另一个程序改动"));
        for (QAbstractButton* b : box->buttons()) {
            // The button is found by its text, since buttons() need not keep the order given. The
            // result is the index in the caller's list, here 1.
            if (b->text() == QStringLiteral("保留本程序的版本")) b->click();
        }
    });
    EXPECT_EQ(dialogs.AskChoice("字幕文件被另一个程序改动", "text", buttons), 1);
    WhenModal([](QWidget* w) { Key(w, Qt::Key_Return); });
    EXPECT_EQ(dialogs.AskChoice("c", "text", buttons), 0);
    // Escape gives 2, the last index of three.
    WhenModal([](QWidget* w) { Key(w, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.AskChoice("c", "text", buttons), 2);
}

TEST(QtUserDialogs, TheSaveDialogStartsWhereTheUserCanWriteAndGivesTheNameChosen) {
    App();
    QtUserDialogs dialogs;
    TempDir film;
    TempDir elsewhere;
    // Declared after the folder, so it is destroyed before it.
    Unchangeable frozen(film.Path());
    ASSERT_TRUE(frozen.Held()) << frozen.How();
    const std::string chosen = elsewhere.File("kept.ass");
    WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->directory().absolutePath(), QDir::homePath()) << "the film's folder takes no file";
        // An absolute path overrides the starting folder, so the result lies in elsewhere, not in
        // the home folder.
        dialog->selectFile(QString::fromStdString(chosen));
        // QFileDialog::accept is protected; invoking the slot by name reaches it.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(dialogs.AskSaveFileName("改动另存为", film.File("film.mine.ass")),
              std::optional<std::string>(chosen));
    // A cancelled dialog gives nullopt, not an empty name.
    WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(dialogs.AskSaveFileName("改动另存为", elsewhere.File("film.mine.ass")), std::nullopt);
}

}  // namespace
}  // namespace tle::test
