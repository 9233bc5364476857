// The main window under the offscreen platform: home screen, bars, tool window, drops, home button.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include "ui/picture.h"
#include "ui/tools_window.h"
#include "ui_fixture.h"

namespace tle::test {
namespace {

// Checks what the user sees and can do in the main window and the tools window. Most tests write
// the files and settings they need first, then take the window from WindowFixture, show it and run
// the pending events so that the layout is settled before it is read. Actions go in through
// Core(), a control's setter or an emitted click, and results are read back from the widgets, the
// ini store and the recorded dialogs. The last two tests use no main window.
TEST(MainWindow, HomeScreenShowsTheOpenLinkAndTheRecentFiles) {
    WindowFixture f;
    WriteBytes(f.dir.File("a.mkv"), "x");
    WriteBytes(f.dir.File("b.mp4"), "x");
    f.ini.WriteString("File", "File1", f.dir.File("a.mkv"));
    // This file is never written. It sits between two that exist, so the test sees the later entry
    // move up instead of leaving a gap.
    f.ini.WriteString("File", "File2", f.dir.File("gone.avi"));
    f.ini.WriteString("File", "File3", f.dir.File("b.mp4"));
    TForm1& w = f.Window();
    w.resize(982, 673);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("塔维克时间轴 V3.2"));
    EXPECT_TRUE(w.LabelNewFile->isVisible());
    EXPECT_EQ(w.LabelNewFile->text(), QStringLiteral("打开新文件 ．．．"));
    EXPECT_TRUE(w.LabelHistory[0]->isVisible());
    EXPECT_EQ(w.LabelHistory[0]->text().toStdString(), f.dir.File("a.mkv"));
    EXPECT_EQ(w.LabelHistory[1]->text().toStdString(), f.dir.File("b.mp4"))
        << "the missing file left the list";
    EXPECT_FALSE(w.LabelHistory[2]->isVisible());
    EXPECT_TRUE(w.PanelTips->isVisible());
    EXPECT_TRUE(w.PanelMainState->isVisible());
    EXPECT_FALSE(w.PanelWav->isVisible());
    EXPECT_FALSE(w.PanelPlayPost->isVisible());
    // The tips bar along the bottom edge with the toolbar directly above it.
    EXPECT_EQ(w.PanelTips->geometry().bottom(), w.height() - 1);
    // QRect::bottom() is the last row inside the rectangle, y + height - 1, which explains the -1
    // above and the +1 in the check that the two bars touch.
    EXPECT_EQ(w.PanelTips->height(), 41);
    EXPECT_EQ(w.PanelMainState->geometry().bottom() + 1, w.PanelTips->y());
    EXPECT_EQ(w.PanelMainState->height(), 72);
    // Home labels one ninth of the space above the bars apart.
    const int u = (w.height() - 41 - 72) / 9;
    // At a height of 673 the unit is (673 - 113) / 9 = 62 in whole pixels, which puts the open
    // link at 124, the first recent file at 186 and the sixth at 496.
    EXPECT_EQ(w.LabelNewFile->y(), 2 * u);
    EXPECT_EQ(w.LabelHistory[0]->y(), 3 * u);
    EXPECT_EQ(w.LabelHistory[5]->y(), 8 * u);
    EXPECT_EQ(w.ButtonReadme->text(), QStringLiteral("说明"));
    EXPECT_EQ(w.StaticTextTips->x(), w.ButtonReadme->width() + 16);
}

TEST(MainWindow, TipsFitTheirLineAtEveryWidth) {
    WindowFixture f;
    TForm1& w = f.Window();
    w.show();
    struct Case {
        int windowWidth;
        int tip;
        bool full;  // drawn at its own 32 pixels
    } cases[] = {
        // The window of the first start (982 asked) is the narrowest that keeps the whole
        // toolbar, 990 wide.
        {982, 2, true},                      // 17 characters fit it
        {990, 2, true},   {982, 16, false},  // the longest tip, 28 characters, is drawn smaller
        {990, 16, false}, {1600, 16, true},  // a wide window has room for it
        {990, 45, true},                     // the blanks that centre it take no room
        {982, 71, true},                     // the undo tip fits the window of the first start
        {990, 71, true},  {900, 2, true},    // (asked narrower, the window keeps its minimum)
    };
    for (const auto& c : cases) {
        w.resize(c.windowWidth, 673);
        // The window refuses to go below 990, so rows asking for 982 or 900 are really measured at
        // 990. If the toolbar's minimum changes, this stops the test before the font checks
        // mislead.
        ASSERT_EQ(w.width(), std::max(c.windowWidth, 990));
        // The control runs against the tip numbers: tip 0 is at kTipsMaxPosition and higher tips
        // are at lower values. Between the 990 and 1600 rows tip 16 stays selected, so there the
        // font has to grow because of the resize alone.
        w.UpDownTips->setValue(kTipsMaxPosition - c.tip);
        QApplication::processEvents();
        ASSERT_EQ(w.StaticTextTips->text().toStdString(),
                  std::string(TipTexts()[static_cast<size_t>(c.tip)]));
        const QFont font = w.StaticTextTips->font();
        // Compares two truths, so it fails both when a tip is shrunk without need and when one
        // that should shrink keeps 32 pixels.
        EXPECT_EQ(font.pixelSize() == 32, c.full) << c.windowWidth << " tip " << c.tip;
        // The width is checked for shrunken tips too. Trimming leaves out the blanks used for
        // centring, which may run past the label without hiding any words.
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(w.StaticTextTips->text().trimmed()),
                  w.StaticTextTips->width())
            << c.windowWidth << " tip " << c.tip;
    }
}

TEST(MainWindow, ToolbarPicturesHintsAndTogglePairs) {
    WindowFixture f;
    // Stored before the window is made, so the pictures checked below must come from the saved
    // setting.
    f.ini.WriteBool("Setup", "UseMagnet", false);
    TForm1& w = f.Window();
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.ImageHome->toolTip(), QStringLiteral("关闭文件"));
    EXPECT_EQ(w.ImageSetup->toolTip(), QStringLiteral("选项"));
    EXPECT_EQ(w.ImageTool->toolTip(), QStringLiteral("工具"));
    EXPECT_TRUE(w.ImageDialog->isVisible() && !w.ImageDialogOnly->isVisible());
    EXPECT_TRUE(w.ImageFish->isVisible() && !w.ImageHeadTail->isVisible());
    EXPECT_TRUE(w.ImageFlat->isVisible() && !w.ImageLoop->isVisible());
    EXPECT_TRUE(w.ImageEye->isVisible() && !w.ImageGlasses->isVisible());
    EXPECT_TRUE(w.ImagePitch->isVisible() && !w.ImageRhythm->isVisible());
    EXPECT_TRUE(w.ImageSNgray->isVisible() && !w.ImageSN->isVisible()) << "magnets follow the saved setting";
    // Two pictures of a pair share one place, so exactly one may be visible; with both shown, one
    // would cover the other.
    EXPECT_EQ(w.ImageDialog->geometry(), w.ImageDialogOnly->geometry());
    for (Picture* mouse : w.ImageMouse)
        EXPECT_EQ(mouse->x(), w.ImageMouse[0]->x());
    // The magnet switch on the toolbar is stored at once.
    emit w.ImageSNgray->clicked(QPoint(1, 1));
    EXPECT_TRUE(w.ImageSN->isVisible());
    // A result of 0 would mean the value stored at the start still stands, and -1 that the key is
    // gone.
    EXPECT_EQ(f.ini.ReadInteger("Setup", "UseMagnet", -1), 1);
}

TEST(MainWindow, FifteenCursorsFromTheResources) {
    WindowFixture f;
    TForm1& w = f.Window();
    for (int n = 1; n <= 15; ++n) {
        const QCursor& cursor = w.Cursors().Cursor(n);
        // A bitmap cursor with an empty picture would also pass this check, so the pixels that are
        // not fully transparent are counted as well.
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << n;
        const QImage image = cursor.pixmap().toImage();
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
        EXPECT_GT(drawn, 30) << "cursor " << n << " was drawn from its picture";
    }
    // Numbers start at 1 and end at 15; one past the end must give the plain arrow.
    EXPECT_EQ(w.Cursors().Cursor(16).shape(), Qt::ArrowCursor);
}

TEST(MainWindow, HomeButtonCountsOnlyItsLightPart) {
    WindowFixture f;
    TForm1& w = f.Window();
    w.show();
    QApplication::processEvents();
    const QSize size = w.ImageHome->size();
    EXPECT_TRUE(w.ImageHome->IsLightAt(QPoint(size.width() / 2, size.height() / 2))) << "the sheet is light";
    EXPECT_FALSE(w.ImageHome->IsLightAt(QPoint(1, 1))) << "the corner is transparent, the dark window shows";
    // A point outside the picture must count as not light, so a caller need not check the bounds
    // first.
    EXPECT_FALSE(w.ImageHome->IsLightAt(QPoint(-5, 3)));
}

TEST(MainWindow, UnsupportedDropShowsItsMessageAndStaysHome) {
    WindowFixture f;
    WriteBytes(f.dir.File("scan.PDF"), "x");
    TForm1& w = f.Window();
    w.show();
    w.Core().DropFiles({f.dir.File("scan.PDF")});
    ASSERT_EQ(f.dialogs.errors.size(), 1u);
    // The file was dropped as scan.PDF, yet the message names scan.pdf: the extension is expected
    // in lower case.
    EXPECT_EQ(f.dialogs.errors[0],
              "　　" + f.dir.File("scan.pdf") + " 既不是视频、音频文件，也不是字幕文件。");
    EXPECT_EQ(w.Core().AppState(), 1);
    EXPECT_TRUE(w.acceptDrops());
    EXPECT_TRUE(w.LabelNewFile->isVisible());
}

TEST(MainWindow, MediaThePlayerCannotReadReturnsHome) {
    WindowFixture f;
    f.WriteFilm();  // every companion ready; the player takes nothing
    TForm1& w = f.Window();
    w.show();
    w.Core().DropFiles({f.dir.File("film.mkv")});
    ASSERT_EQ(f.dialogs.errors.size(), 1u);
    EXPECT_NE(f.dialogs.errors[0].find("无法识别"), std::string::npos);
    // State 1 is the home screen; the failed film must leave neither the video area nor a
    // half-open state behind.
    EXPECT_EQ(w.Core().AppState(), 1);
    EXPECT_FALSE(w.VideoWind->isVisible());
    EXPECT_TRUE(w.PanelTips->isVisible());
}

// Films under 视频, sounds under 音频, whatever group the list of media names gives them.
TEST(MainWindow, OpenDialogFiltersHoldFilmsSoundsAndAnyFile) {
    const QStringList filters = OpenDialogFilters();
    ASSERT_EQ(filters.size(), 3);
    EXPECT_TRUE(filters[0].startsWith(QStringLiteral("视频 (*.3g2 *.3gp ")));
    EXPECT_TRUE(filters[0].endsWith(QStringLiteral(" *.webm *.wtv *.amv *.asf)")));
    // Every pattern starts with "*.", so this counts the extensions. Adding or moving a media name
    // changes this total or the one for sounds, and the numbers here must change with it.
    EXPECT_EQ(filters[0].count(QStringLiteral("*.")), 48);
    EXPECT_TRUE(filters[1].startsWith(QStringLiteral("音频 (*.aac *.ac3 *.aif ")));
    EXPECT_TRUE(filters[1].endsWith(QStringLiteral(" *.wav *.wv)")));
    EXPECT_EQ(filters[1].count(QStringLiteral("*.")), 26);
    // The blank after each name keeps it from matching the start of a longer extension. It works
    // because none of these is last in its list, where a bracket follows instead.
    for (const char* sound : {"*.mp3 ", "*.flac ", "*.aac ", "*.ape "}) {
        EXPECT_FALSE(filters[0].contains(QString::fromLatin1(sound))) << sound;
        EXPECT_TRUE(filters[1].contains(QString::fromLatin1(sound))) << sound;
    }
    // The pattern is a bare "*" without a dot, so files with no extension are listed too.
    EXPECT_EQ(filters[2], QStringLiteral("有声媒体 (*)"));
}

TEST(ToolsWindow, TabsAndControls) {
    App();
    ToolsWindow t(nullptr);
    EXPECT_EQ(t.windowTitle(), QStringLiteral("塔维克工具"));
    EXPECT_EQ(t.size(), QSize(430, 374));
    EXPECT_EQ(t.PageControlTools->pos(), QPoint(48, 36));
    const QStringList tabs = {QStringLiteral("对齐"), QStringLiteral("帧率"),
                              QStringLiteral("导入导出分割转换"), QStringLiteral("听写"),
                              QStringLiteral("检查")};
    ASSERT_EQ(t.PageControlTools->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(t.PageControlTools->tabText(i), tabs[i]);
    EXPECT_EQ(t.LabelAutoAdj->text(), QStringLiteral("吸附范围：±0.2 秒"));
    // Moving the slider from code must update the label, with no mouse release needed.
    t.TrackBarAutoAdj->setValue(9);
    EXPECT_EQ(t.LabelAutoAdj->text(), QStringLiteral("吸附范围：±1.0 秒"));
    EXPECT_FALSE(t.ButtonAutoAdjBegin->isEnabled());
    EXPECT_EQ(t.ButtonAutoAdjBegin->toolTip(), QStringLiteral("备份留好了吗亲？"));
    // Two faces of the align tab.
    EXPECT_TRUE(t.InputStep->isHidden());
    // The window is never shown, so isVisible() would be false for every control; isHidden() tells
    // whether the control itself was hidden, which is what switching the face changes.
    t.ShowAlignFace(false);
    EXPECT_TRUE(t.ButtonAutoAdjBegin->isHidden());
    EXPECT_FALSE(t.ButtonSkipR->isHidden());
    EXPECT_TRUE(t.RadioButton2->isChecked() && !t.RadioButton1->isChecked());
    EXPECT_EQ(t.EditConvert->text(), QStringLiteral("1.00"));
    EXPECT_FALSE(t.ButtonConvert->isEnabled());
    EXPECT_TRUE(t.ButtonCutVideo->isHidden());
    EXPECT_EQ(t.EditSub->text(), QStringLiteral("当前字幕不可用"));
    EXPECT_TRUE(t.CheckBoxEnter1->isChecked() && t.CheckBoxEnter4->isChecked());
    // The boxes carry no words; each hint says what it makes Enter do.
    EXPECT_EQ(t.CheckBoxEnter1->toolTip(), QStringLiteral("回车保存"));
    EXPECT_EQ(t.CheckBoxEnter2->toolTip(), QStringLiteral("回车关闭工具窗口"));
    EXPECT_EQ(t.CheckBoxEnter3->toolTip(), QStringLiteral("回车跳到上一条"));
    EXPECT_EQ(t.CheckBoxEnter4->toolTip(), QStringLiteral("回车跳到下一条"));
    // Box 4 starts checked, so this click has to clear it. click() is used because it sends the
    // same signals as a user's click, whichever of them the window listens to.
    t.CheckBoxEnter3->click();
    EXPECT_FALSE(t.CheckBoxEnter4->isChecked()) << "Enter never steps both ways";
    EXPECT_FALSE(t.ButtonFixTiming->isEnabled()) << "nothing to fix before a file is open";
}

}  // namespace
}  // namespace tle::test
