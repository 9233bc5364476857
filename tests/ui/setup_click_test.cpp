// Closing the settings window while a film is open: the question, and applying the change.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QSlider>
#include <QTimer>

#include "app/caption_fonts.h"
#include "ui/picture.h"
#include "ui/setup_window.h"
#include "ui_fixture.h"

namespace tle::test {
namespace {

struct EditingWindow : WindowFixture {
    // OPEN: drop the film at once; otherwise the test calls Open() when its own events are queued.
    explicit EditingWindow(bool open = true) : WindowFixture(/*film=*/true) {
        WriteSubtitles({{1, 1, 500, 800, "一", false}});
        Window();
        if (open) Open();
    }
    // Opens the settings window, lets CHANGE move its controls, and closes it.
    template <typename Change>
    void ChangeSettings(Change change) {
        QTimer::singleShot(0, [this, change] {
            change(window->Setup());
            window->Setup().reject();
        });
        window->Core().ImageSetupClick();
        WaitForSetUp(window->Core(), &clock);  // a change applied at once opens the film again
    }
    // A key pressed in the main window.
    void Press(Qt::Key key) { window->ForwardKey(QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier)); }
};

TEST(SetupClick, ChangedOutDelayAskedAndAppliedWithoutNewAnalysis) {
    EditingWindow w;
    ASSERT_EQ(w.window->Core().AppState(), 5);
    const int prepared = w.work.runs;
    w.ChangeSettings([](SetupWindow& s) { s.TrackBarOutDelay->setValue(0); });
    ASSERT_EQ(w.dialogs.questions.size(), 1u);
    EXPECT_EQ(w.dialogs.questions[0], "选项有改变|　　某些选项已被改变，点“是”立即应用，点“否”也没事。");
    EXPECT_EQ(w.ini.ReadInteger("Setup", "ReadDelay", -1), 0);
    EXPECT_EQ(w.window->Core().AppState(), 5);
    EXPECT_EQ(w.work.runs, prepared) << "only the out-point delay changed";
    EXPECT_TRUE(w.SubtitlesSaved()) << "leaving editing saved the document";
    EXPECT_EQ(w.window->Core().Timers().Timer4ShowWav.IntervalMs, 10);
}

TEST(SetupClick, ChangedRhythmRebuildsOnYesAndNothingOnNo) {
    for (const bool yes : {true, false}) {
        EditingWindow w;
        w.dialogs.answer = yes;
        const int prepared = w.work.runs;
        w.ChangeSettings([](SetupWindow& s) { s.TraBarRhythm->setValue(4); });
        EXPECT_EQ(w.dialogs.questions.size(), 1u);
        EXPECT_EQ(w.ini.ReadInteger("Setup", "Rhythm", -1), 4) << "stored either way";
        EXPECT_EQ(w.window->Core().AppState(), 5);
        EXPECT_EQ(w.work.runs - prepared, yes ? 1 : 0);
    }
}

TEST(SetupClick, UnchangedAnalysisOptionsAskNothing) {
    EditingWindow w;
    w.ChangeSettings([](SetupWindow& s) { s.TrackBarKeyStep->setValue(7); });
    EXPECT_TRUE(w.dialogs.questions.empty());
    EXPECT_EQ(w.ini.ReadInteger("Setup", "KeyStep", -1), 7);
}

}  // namespace
}  // namespace tle::test

namespace tle::test {
namespace {

TEST(EditingKeys, TabHidesTheBarsAndEscapeBringsThemBackThenCloses) {
    EditingWindow w;
    ASSERT_EQ(w.window->Core().AppState(), 5);
    w.Press(Qt::Key_Tab);
    EXPECT_EQ(w.window->Core().AppState(), 6);
    EXPECT_FALSE(w.window->PanelMainState->isVisibleTo(w.window.get()));
    w.Press(Qt::Key_Escape);
    EXPECT_EQ(w.window->Core().AppState(), 5);
    EXPECT_TRUE(w.window->PanelMainState->isVisibleTo(w.window.get()));
    w.Press(Qt::Key_Escape);
    EXPECT_EQ(w.window->Core().AppState(), 1);
    EXPECT_TRUE(w.SubtitlesSaved());
    // At home Escape only brings back what Tab hid.
    w.Press(Qt::Key_Tab);
    EXPECT_FALSE(w.window->PanelMainState->isVisibleTo(w.window.get()));
    w.Press(Qt::Key_Escape);
    EXPECT_EQ(w.window->Core().AppState(), 1);
    EXPECT_TRUE(w.window->PanelMainState->isVisibleTo(w.window.get()));
}

}  // namespace
}  // namespace tle::test

namespace tle::test {
namespace {

TEST(EditingLayout, CaptionFontsFollowTheClientHeightAndTheSettings) {
    EditingWindow w;
    ASSERT_EQ(w.window->Core().AppState(), 5);
    w.window->show();  // a hidden window keeps its resize events for later
    struct Case {
        int subFontSize;
        bool kai;
    };
    // SubFontSize is read again on every resize.
    for (const Case c : {Case{24, false}, Case{60, true}}) {
        w.ini.WriteInteger("Setup", "SubFontSize", c.subFontSize);
        w.window->resize(1000, c.kai ? 1080 : 609);
        QApplication::processEvents();
        const CaptionFontSizes sizes = CaptionFontsFor(c.subFontSize, w.window->height());
        EXPECT_EQ(w.window->LabelStr->font().pointSize(), sizes.Current) << c.subFontSize;
        EXPECT_EQ(w.window->LabelStrPrev->font().pointSize(), sizes.Neighbour) << c.subFontSize;
        EXPECT_EQ(w.window->LabelStrNext->font().pointSize(), sizes.Neighbour) << c.subFontSize;
        const QString family = w.window->LabelStr->font().family();
        if (c.kai) {
            EXPECT_TRUE(family.startsWith(QStringLiteral("楷体")) || family.contains(QStringLiteral("Kai")))
                << family.toStdString();
        } else {
            EXPECT_EQ(family, QStringLiteral("宋体"));
        }
        // Each caption is as high as the text "中" in its font, and sits on the wave panel.
        EXPECT_GT(w.window->LabelStr->height(), w.window->LabelStrPrev->height());
        EXPECT_EQ(w.window->LabelStr->y() + w.window->LabelStr->height(), w.window->PanelWav->y());
    }
}

}  // namespace
}  // namespace tle::test

namespace tle::test {
namespace {

TEST(Closing, AWindowClosedWhileEditingIsSetUpClosesOnceItIsDone) {
    EditingWindow w(false);
    TForm1& window = *w.window;
    window.show();
    // The close arrives while the set-up's steps wait for the player to learn the film's length;
    // the tick runs them to their end before the window lets go.
    QTimer::singleShot(0, &window, &QWidget::close);
    w.Open();
    EXPECT_EQ(window.Core().AppState(), 5) << "the set-up ran to its end";
    EXPECT_TRUE(window.isVisible());
    for (int i = 0; i < 20 && window.isVisible(); ++i)
        QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(w.SubtitlesSaved()) << "closing saved the document";
    EXPECT_FALSE(w.player.isOpen);
    EXPECT_FALSE(w.sound.isOpen);
    EXPECT_EQ(w.ini.ReadInteger("Setup", "SubCurr", -1), 0);
}

}  // namespace
}  // namespace tle::test

namespace tle::test {
namespace {

// The window answers its messages between the set-up's steps; a click on the home button or the
// settings button then must not tear down, or re-apply, the editing being built.
TEST(Closing, HomeAndSettingsClicksDuringTheSetUpAreIgnored) {
    EditingWindow w(false);
    TForm1& window = *w.window;
    window.show();
    int stateSeen = -1;
    QTimer::singleShot(0, &window, [&] {
        stateSeen = window.Core().AppState();
        // Should the settings window open anyway, an option changes and it closes again.
        QTimer::singleShot(0, &window, [&] {
            window.Setup().TrackBarOutDelay->setValue(0);
            window.Setup().reject();
        });
        window.Core().ImageSetupClick();
        const QPoint middle(window.ImageHome->width() / 2, window.ImageHome->height() / 2);
        emit window.ImageHome->clicked(middle);
    });
    w.Open();
    ASSERT_EQ(stateSeen, 4) << "the clicks came during the set-up";
    EXPECT_EQ(window.Core().AppState(), 5);
    EXPECT_TRUE(window.Core().FilesReady());
    EXPECT_FALSE(window.acceptDrops());
    EXPECT_TRUE(w.player.isOpen);
    EXPECT_TRUE(w.dialogs.questions.empty());
    EXPECT_FALSE(w.SubtitlesSaved());
    EXPECT_EQ(w.work.runs, 1);
    EXPECT_EQ(w.ini.ReadInteger("Setup", "ReadDelay", -1), -1) << "the settings window never opened";
}

}  // namespace
}  // namespace tle::test

namespace tle::test {
namespace {

TEST(EditingLayout, FullScreenWavePanelIsNotCoveredByTheWaveButtons) {
    EditingWindow w;
    ASSERT_EQ(w.window->Core().AppState(), 5);
    w.window->show();
    w.window->resize(1280, 800);
    w.window->Core().TransForm1State(7);
    QApplication::processEvents();
    const QRect wave = w.window->PanelWav->geometry();
    ASSERT_EQ(wave.left(), 80);  // 1280 div 16
    ASSERT_LT(wave.left(), w.window->ImageWavL->geometry().right()) << "the button reaches under the panel";
    // Where the left button and the panel overlap, the pointer is on the panel.
    const QWidget* hit = w.window->childAt(wave.left() + 10, wave.center().y());
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == w.window->PanelWav || w.window->PanelWav->isAncestorOf(hit))
        << hit->objectName().toStdString();
    // Beside the panel, the full-screen picture covers the button.
    EXPECT_NE(w.window->childAt(10, wave.center().y()), w.window->ImageWavL);
    // Back in a window, the buttons stand beside the panel and answer there.
    w.window->Core().ShowBars();
    QApplication::processEvents();
    EXPECT_EQ(w.window->childAt(10, w.window->PanelWav->geometry().center().y()), w.window->ImageWavL);
}

}  // namespace
}  // namespace tle::test

namespace tle::test {
namespace {

TEST(EditingLayout, EnlargedPictureIsCutByTheVideoArea) {
    EditingWindow w;
    ASSERT_EQ(w.window->Core().AppState(), 5);
    auto* picture = new QWidget(w.window->VideoWind);  // stands in for the player's picture
    w.window->show();
    w.window->resize(1024, 700);
    QApplication::processEvents();
    LayoutInput in;
    in.AppState = 5;
    in.ClientWidth = 1024;
    in.ClientHeight = 700;
    in.LabelStrHeight = w.window->LabelStr->height();
    in.VideoSourceWidth = 1920;
    in.VideoSourceHeight = 1080;
    const FormLayout out = ComputeFormLayout(in);
    ASSERT_LT(out.VideoWind.Top, 0) << "the enlarged picture at this size";
    const QRect area = w.window->VideoWind->geometry();
    EXPECT_EQ(area, QRect(out.VideoWind.Left, out.VideoWind.Top, out.VideoWind.Width, out.VideoWind.Height));
    EXPECT_EQ(picture->geometry(), QRect(0, 0, out.Player.Width, out.Player.Height));
    EXPECT_GT(picture->height(), area.height()) << "the bottom sixth lies beyond the area";
    // In full screen the picture fills the window.
    w.window->Core().TransForm1State(7);
    QApplication::processEvents();
    EXPECT_EQ(picture->geometry(), QRect(0, 0, 1024, 700));
}

}  // namespace
}  // namespace tle::test
