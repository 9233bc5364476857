// Key, wheel and mouse events delivered to the real main window reach the editor, change the
// document and, through the autosave, the file; the window still passes every key on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

#include "support/test_paths.h"
#include "ui/tools_window.h"
#include "ui/ui_fixture.h"

namespace tle::test {
namespace {

void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST(WindowInput, KeysWheelAndMouseOnTheWindowEditTheFile) {
    WindowFixture f(true);
    TForm1& w = f.Window();
    w.show();
    w.activateWindow();
    QApplication::processEvents();
    f.Open();
    QApplication::processEvents();
    Editor& e = w.Core();
    ASSERT_EQ(e.AppState(), 5);
    ASSERT_TRUE(w.isActiveWindow());
    // Two display ticks: the second finds the focus in the view the first drew.
    for (const int64_t ms : {5900, 6000}) {
        e.Session().Place.PlayPos = ms;
        e.Timer4ShowWavTimer();
    }
    ASSERT_EQ(e.Timeline().CursorSub, 0);
    const auto sub = [&e] { return e.Doc().Subs[0]; };

    // J at the play cursor: the in-point, saved by the autosave.
    QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &w;
    QKeyEvent j(QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, QStringLiteral("j"));
    QApplication::sendEvent(focus, &j);
    EXPECT_EQ(sub().TimeIn, 600);
    e.Timer4SaveFileTimer();
    EXPECT_NE(ReadBytes(f.dir.File("film.ass")).find("Dialogue: 0,0:00:06.00,0:00:08.00,"),
              std::string::npos);

    // The wheel over the wave panel, above its middle band, moves the subtitle in focus.
    QEnterEvent enter(QPointF(300, 20), QPointF(300, 20), w.PaintWav->mapToGlobal(QPointF(300, 20)));
    QApplication::sendEvent(w.PaintWav, &enter);
    const QPointF at(300, 20);
    QWheelEvent wheel(at, w.PaintWav->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.PaintWav, &wheel);
    EXPECT_EQ(sub().TimeIn, 610) << "one notch, heard once";

    // A drag above the band moves the span.
    const int x = static_cast<int>(610 - e.Panel().ViewBeginPoint / 2);
    Mouse(w.PaintWav, QEvent::MouseButtonPress, {x, 20}, Qt::LeftButton);
    Mouse(w.PaintWav, QEvent::MouseMove, {x + 30, 20}, Qt::NoButton);
    Mouse(w.PaintWav, QEvent::MouseButtonRelease, {x + 30, 20}, Qt::LeftButton);
    EXPECT_EQ(sub().TimeIn, 640);
    EXPECT_EQ(sub().TimeOut, 840);

    // Ctrl+Z takes the drag back.
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QApplication::sendEvent(focus, &undo);
    EXPECT_EQ(sub().TimeIn, 610);
}

// The dictation field's text becomes savable when the focus comes to it or leaves it, as when typed.
TEST(WindowInput, FocusOnTheDictationFieldMakesItsTextSavable) {
    for (const QEvent::Type type : {QEvent::FocusIn, QEvent::FocusOut}) {
        WindowFixture f(true);
        TForm1& w = f.Window();
        f.Open();
        ASSERT_EQ(w.Core().AppState(), 5);
        ToolsWindow& t = w.Tools();
        bool before = true, after = false;
        QTimer::singleShot(0, &t, [&] {  // in the tool window, open on its dictation tab
            before = t.ButtonSaveSub->isEnabled();
            QFocusEvent focus(type, Qt::TabFocusReason);
            QApplication::sendEvent(t.EditSub, &focus);
            after = t.ButtonSaveSub->isEnabled();
            t.reject();
        });
        w.Core().CaptionDblClick(CaptionKind::kNext);
        EXPECT_FALSE(before) << type;
        EXPECT_TRUE(after) << type;
    }
}

}  // namespace
}  // namespace tle::test
