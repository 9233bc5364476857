// The settings window: every key written, read back, clamped, and the slider captions.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include "ui/setup_window.h"
#include "ui_fixture.h"

namespace tle::test {
namespace {

// Checks that settings travel from the store into the controls of the settings window and back
// again. ShowSettings fills the controls from loaded values and CurrentSettings collects them,
// while Load and Save belong to the store, so the window's state and the file can be checked
// apart. Tests that need a settings file take a WindowFixture, which brings a fresh folder; the
// others build the window straight after App(). The layout tests first show the window and turn to
// the rules tab, because visibility and final geometry depend on both.
TEST(SetupWindow, WindowAndTabs) {
    // Qt cannot construct a widget before the QApplication exists, so this comes before the
    // window. Tests with a WindowFixture get the same call from its constructor.
    App();
    SetupWindow w(nullptr);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("塔维克设置"));
    EXPECT_EQ(w.size(), QSize(420, 460));
    EXPECT_EQ(w.PageControlSetup->pos(), QPoint(42, 40));
    ASSERT_EQ(w.PageControlSetup->count(), 4);
    EXPECT_EQ(w.PageControlSetup->tabText(3), QStringLiteral("　字幕检查　"));
    EXPECT_EQ(w.PageControlSetup->tabText(0), QStringLiteral("　常用选项　"));
    EXPECT_EQ(w.PageControlSetup->tabText(1), QStringLiteral("　约束规则　"));
    EXPECT_EQ(w.PageControlSetup->tabText(2), QStringLiteral("　键盘鼠标　"));
    EXPECT_EQ(w.RadioGroupLaw->button(3)->text(), QStringLiteral(" 双方相互适应、协同调整；"));
    // The window is not shown here, so isVisible() would be false for each control in it. For a
    // child widget, isHidden() is true only when it was hidden explicitly, which is what tells
    // these two apart. Both still have stored keys, Sing and UseMagnet.
    EXPECT_TRUE(w.CheckBoxSing->isHidden());
    EXPECT_TRUE(w.chkBoxUseMagnet->isHidden());
    EXPECT_EQ(w.LabeledEditLayer->toolTip(), QStringLiteral("0:对白，1~99:特效"));
}

TEST(SetupWindow, PreciseSnappingSitsBesideTheOutPointDelay) {
    App();
    SetupWindow w(nullptr);
    QCheckBox* box = w.CheckBoxPreciseMagnets;
    EXPECT_EQ(box->objectName(), QStringLiteral("CheckBoxPreciseMagnets"));
    EXPECT_EQ(box->text(), QStringLiteral("精确吸附"));
    EXPECT_EQ(box->toolTip(), QStringLiteral("把出入点吸附到语音真正的起止处"));
    EXPECT_EQ(box->parentWidget(), w.TrackBarOutDelay->parentWidget());  // the tab of the constraint rules
    QLayout* layout = box->parentWidget()->layout();
    // indexOf() gives -1 for a widget outside the layout, so this also fails if the box merely
    // shares the parent without being laid out there.
    EXPECT_EQ(layout->indexOf(box), layout->indexOf(w.TrackBarOutDelay) + 1);
    w.show();
    QApplication::processEvents();
    // Pages other than the current one are hidden, so the box becomes visible only after this
    // switch; the events that follow let the layout settle before positions are read.
    w.PageControlSetup->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(box->isVisible());
    // Wholly inside its tab, above the next slider's caption.
    EXPECT_TRUE(box->parentWidget()->rect().contains(box->geometry()));
    // geometry() counts from the parent widget, so the two edges can be compared only while the
    // box and the caption have the same parent.
    EXPECT_LE(box->geometry().bottom(), w.LabelMinTime->geometry().top());
}

TEST(SetupWindow, ShotChangeSettingsShowWhollyInTheRulesTab) {
    WindowFixture f;
    SetupWindow w(nullptr);
    w.ShowSettings(f.store.Load());
    EXPECT_EQ(w.CheckBoxSnapShots->text(), QStringLiteral("吸附镜头切换"));
    EXPECT_TRUE(w.CheckBoxSnapShots->isChecked());
    EXPECT_EQ(w.SpinShotZone->value(), 12);
    EXPECT_EQ(w.SpinShotOutGap->value(), 2);
    EXPECT_EQ(w.CheckBoxAlignToFrames->text(), QStringLiteral("对齐到帧"));
    EXPECT_FALSE(w.CheckBoxAlignToFrames->isChecked());
    w.show();
    w.PageControlSetup->setCurrentIndex(1);
    QApplication::processEvents();
    for (QWidget* control : std::initializer_list<QWidget*>{w.CheckBoxSnapShots, w.SpinShotZone,
                                                            w.SpinShotOutGap, w.CheckBoxAlignToFrames}) {
        EXPECT_TRUE(control->isVisible());
        // A control may sit in a container inside the page, where its own geometry() would count
        // from that container. mapTo() turns its corner into page coordinates, which the page's
        // rect() can be tested against.
        const QRect inTab(control->mapTo(w.PageControlSetup->currentWidget(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(w.PageControlSetup->currentWidget()->rect().contains(inTab))
            << control->objectName().toStdString();
    }
}

TEST(SetupWindow, NoSettingsFileGivesTheDefaults) {
    WindowFixture f;
    SetupWindow w(nullptr);
    w.TrackBarMinTime->setValue(4);  // the controls' own positions are overridden
    w.CheckBoxClickPlay->setChecked(true);
    w.ShowSettings(f.store.Load());
    // Position 0 does not mean no time: the caption adds a base of 0.3 seconds. Position 5, used
    // in the round trip below, reads 0.8, so a step is worth 0.1.
    EXPECT_EQ(w.TrackBarMinTime->value(), 0);
    EXPECT_EQ(w.LabelMinTime->text(), QStringLiteral("最短时轴:0.3秒"));
    EXPECT_FALSE(w.CheckBoxClickPlay->isChecked());
    EXPECT_EQ(w.RadioGroupLaw->checkedId(), 4);
    EXPECT_TRUE(w.ChkBoxWavSmooth->isChecked());
    EXPECT_TRUE(w.CheckBoxReduce->isChecked());
    EXPECT_TRUE(w.CheckBoxPreciseMagnets->isChecked());
    EXPECT_EQ(w.LabelKeyStep->text(), QStringLiteral("键盘粒度：0.20 秒"));
    EXPECT_EQ(w.LabelMouseStep->text(), QStringLiteral("滚轮粒度：0.10 秒"));
    EXPECT_EQ(w.LabelLoopTime->text(), QStringLiteral("首尾区间:1.5秒"));
    EXPECT_EQ(w.LabelOutDelay->text(), QStringLiteral("出点后移:0.3秒"));
}

TEST(SetupWindow, StoredValuesOutOfRangeAreClamped) {
    WindowFixture f;
    f.ini.WriteInteger("Setup", "KeyStep", 15);
    // The two values leave their ranges at opposite ends: 15 comes back as 9 and -3 as 0. A slider
    // bounds its own value, but a button group does not; an unclamped -3 would match no button.
    f.ini.WriteInteger("Setup", "Law", -3);
    SetupWindow w(nullptr);
    w.ShowSettings(f.store.Load());
    EXPECT_EQ(w.TrackBarKeyStep->value(), 9);
    // The caption must follow the clamped position 9, not the stored 15.
    EXPECT_EQ(w.LabelKeyStep->text(), QStringLiteral("键盘粒度：0.50 秒"));
    EXPECT_EQ(w.RadioGroupLaw->checkedId(), 0);
}

TEST(SetupWindow, EveryKeyIsWrittenAndReadBack) {
    WindowFixture f;
    SetupWindow w(nullptr);
    w.ShowSettings(f.store.Load());
    // Every control away from its default.
    w.TraBarRhythm->setValue(0);
    w.TrackBarVol->setValue(4);
    w.CheckBoxShowSub->setChecked(false);
    w.ChkBoxWavSmooth->setChecked(false);
    w.CheckBoxReduce->setChecked(false);
    // The group is exclusive, so checking button 1 also releases the default, button 4.
    w.RadioGroupLaw->button(1)->setChecked(true);
    w.TrackBarLoopTime->setValue(5);
    w.TrackBarOutDelay->setValue(0);
    w.CheckBoxPreciseMagnets->setChecked(false);
    w.TrackBarMinTime->setValue(5);
    // Hidden from the user, yet still part of what is saved, as is chkBoxUseMagnet below.
    w.CheckBoxSing->setChecked(false);
    w.TrackBarKeyStep->setValue(0);
    w.TrackBarMouseStep->setValue(9);
    w.CheckBoxGestureFlat->setChecked(false);
    w.CheckBoxGestureOffset->setChecked(true);
    w.chkBoxUseMagnet->setChecked(false);
    w.CheckBoxClickPlay->setChecked(true);
    w.CheckBoxSnapShots->setChecked(false);
    w.SpinShotZone->setValue(20);
    w.SpinShotOutGap->setValue(3);
    w.CheckBoxAlignToFrames->setChecked(true);
    w.SpinReadingSpeed->setValue(15);
    w.SpinReadingSpeedCjk->setValue(7);
    // The spin boxes hold seconds but the file holds whole hundredths: 1.0 is stored as 100 and
    // 6.5 as 650.
    w.SpinCheckMinTime->setValue(1.0);
    w.SpinCheckMaxTime->setValue(6.5);
    w.SpinCheckGapFrames->setValue(3);
    Settings chosen = w.CurrentSettings();
    // None of the controls set above supplies SubCurr, so it is put into the settings by hand to
    // cover its key too.
    chosen.SubCurr = 17;
    ASSERT_TRUE(f.store.Save(chosen));

    // Key names are the file's format and often differ from the control names: TrackBarLoopTime is
    // stored as TimeEdge, TrackBarOutDelay as ReadDelay and CheckBoxClickPlay as WCWP. Changing a
    // key would orphan values in existing files.
    const std::pair<const char*, int> stored[] = {
        {"Rhythm", 0},         {"Volume", 4},          {"ShowSub", 0},
        {"WavSmooth", 0},      {"MagnetReduce", 0},    {"Law", 1},
        {"TimeEdge", 5},       {"ReadDelay", 0},       {"MinTime", 5},
        {"Sing", 0},           {"KeyStep", 0},         {"MouseStep", 9},
        {"GestureFlat", 0},    {"GestureOffset", 1},   {"UseMagnet", 0},
        {"WCWP", 1},           {"PreciseMagnets", 0},  {"SubCurr", 17},
        {"ReadingSpeed", 15},  {"ReadingSpeedCjk", 7}, {"CheckMinTime", 100},
        {"CheckMaxTime", 650}, {"CheckGapFrames", 3},  {"SnapToShots", 0},
        {"ShotZone", 20},      {"ShotOutGap", 3},      {"AlignToFrames", 1}};
    // The fallback -99 equals none of the expected values, so a key that was not written fails
    // instead of passing as 0.
    for (const auto& [key, value] : stored)
        EXPECT_EQ(f.ini.ReadInteger("Setup", key, -99), value) << key;

    // A second window starts from its own defaults, so the values found in it must have come
    // through Load, not from controls left over in the first.
    SetupWindow again(nullptr);
    again.ShowSettings(f.store.Load());
    EXPECT_EQ(again.CurrentSettings().Rhythm, 0);
    EXPECT_EQ(again.CurrentSettings().MouseStep, 9);
    EXPECT_EQ(again.RadioGroupLaw->checkedId(), 1);
    EXPECT_TRUE(again.CheckBoxClickPlay->isChecked());
    EXPECT_FALSE(again.chkBoxUseMagnet->isChecked());
    EXPECT_FALSE(again.CheckBoxPreciseMagnets->isChecked());
    EXPECT_FALSE(again.CheckBoxSnapShots->isChecked());
    EXPECT_EQ(again.SpinShotZone->value(), 20);
    EXPECT_EQ(again.SpinShotOutGap->value(), 3);
    EXPECT_TRUE(again.CheckBoxAlignToFrames->isChecked());
    EXPECT_EQ(again.LabelLoopTime->text(), QStringLiteral("首尾区间:3.0秒"));
    EXPECT_EQ(again.LabelMinTime->text(), QStringLiteral("最短时轴:0.8秒"));
    EXPECT_EQ(again.LabelOutDelay->text(), QStringLiteral("出点后移:0.0秒"));
    EXPECT_EQ(again.SpinCheckMaxTime->value(), 6.5);
}

TEST(SetupWindow, AnUnwritableSettingsFileReportsTheWriteAndKeepsTheControls) {
    WindowFixture f;
    WriteBytes(f.dir.File("plain"), "x");
    IniFile blocked(f.dir.Path() / "plain" / "TarvikTLE.ini");  // its folder is a file
    IniSettingsStore store(blocked);
    SetupWindow w(nullptr);
    w.ShowSettings(store.Load());
    w.TrackBarVol->setValue(0);
    EXPECT_FALSE(store.Save(w.CurrentSettings()));
    EXPECT_FALSE(blocked.LastError().empty());
    // A failed save must not throw away what the user chose, so the slider stays where it was put.
    EXPECT_EQ(w.TrackBarVol->value(), 0);
}

TEST(SetupWindow, LayerFieldTakesTwoDigitsAndAnnouncesEveryChange) {
    App();
    SetupWindow w(nullptr);
    int changes = 0;
    // The counter hears changes made by code as well as typing: the setText below raises it once.
    QObject::connect(&w, &SetupWindow::layerChanged, [&changes] { ++changes; });
    w.LabeledEditLayer->setText(QStringLiteral("12"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(w.EditedLayer(), 12);
    // The field is already full with 12, so it is emptied before the typing starts.
    w.LabeledEditLayer->clear();
    for (QChar c : QStringLiteral("x7y45")) {
        // The key code is 0 because the line edit inserts the event's text. Of x7y45, the letters
        // are dropped, 7 and 4 are taken, and 5 is refused as a third digit.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w.LabeledEditLayer, &press);
    }
    EXPECT_EQ(w.LabeledEditLayer->text(), QStringLiteral("74")) << "digits only, two at most";
}

}  // namespace
}  // namespace tle::test
