// The list of every line beside the main window: opened by its key and its picture, filled from the
// document, following the focus, never taking the keyboard; a click jumps.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QScreen>
#include <QTableView>

#include "ui/line_list_window.h"
#include "ui/picture.h"
#include "ui_fixture.h"

namespace tle::test {
namespace {

struct ListWindow : WindowFixture {
    ListWindow() : WindowFixture(/*film=*/true) {
        WriteSubtitles({{1, 1, 500, 800, "一", false},
                        {2, 2, 1000, 1100, "这一行字幕的字太多了", false},
                        {3, 3, 2000, 2400, "三", false}});
        Window().show();
        Open();
    }
    void Press(Qt::Key key) { window->ForwardKey(QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier)); }
    QString Cell(int row, int column) {
        QAbstractItemModel* model = window->LinesWindow().View->model();
        return model->data(model->index(row, column)).toString();
    }
};

TEST(LineListWindow, OpensBesideTheWindowFilledAndNeverTakesTheKeys) {
    ListWindow w;
    ASSERT_EQ(w.window->Core().AppState(), 5);
    LineListWindow& list = w.window->LinesWindow();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(w.window->ImageList->toolTip(), QStringLiteral("字幕列表 (F10)"));
    w.Press(Qt::Key_F10);
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.windowTitle(), QStringLiteral("字幕列表"));
    EXPECT_TRUE(list.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(list.View->focusPolicy(), Qt::NoFocus);
    const QRect screen = w.window->screen()->availableGeometry();
    EXPECT_GE(list.x(), screen.left()) << "on the screen, beside the window as far as it has room";
    EXPECT_LE(list.x() + list.width(), screen.right() + 1);

    QAbstractItemModel* model = list.View->model();
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_EQ(model->columnCount(), 7);
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("语速"));
    EXPECT_EQ(w.Cell(1, 1), QStringLiteral("0:00:10.00"));
    EXPECT_EQ(w.Cell(1, 3), QStringLiteral("1.00"));
    EXPECT_EQ(w.Cell(1, 4), QStringLiteral("10.0"));
    EXPECT_TRUE(model->data(model->index(1, 4), Qt::ForegroundRole).isValid()) << "in the warning colour";
    EXPECT_FALSE(model->data(model->index(0, 4), Qt::ForegroundRole).isValid());
    EXPECT_EQ(w.Cell(1, 6), QStringLiteral("语速 10.0>9"));
    EXPECT_EQ(model->data(model->index(1, 5), Qt::ToolTipRole).toString(),
              QStringLiteral("这一行字幕的字太多了"));

    // A click on the third row jumps there; the list follows the focus at the next tick.
    emit list.View->clicked(model->index(2, 5));
    EXPECT_EQ(w.window->Core().PlayPos(), 20000);
    w.window->Core().Timer4ShowWavTimer();
    w.window->Core().Timer4ShowWavTimer();
    EXPECT_EQ(list.Model().Focus(), 2);
    EXPECT_TRUE(model->data(model->index(2, 0), Qt::BackgroundRole).isValid()) << "highlighted";

    // Keys still reach the editor: F10 again hides the list.
    w.Press(Qt::Key_F10);
    EXPECT_FALSE(list.isVisible());
    emit w.window->ImageList->clicked(QPoint(1, 1));
    EXPECT_TRUE(list.isVisible()) << "the toolbar picture opens it too";
}

}  // namespace
}  // namespace tle::test
