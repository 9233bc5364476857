// The tool window's 自动打轴 button in the real window, the work on a thread of its own: the button
// turns into the stop button and the rest of the window waits; Esc stops the work and keeps the
// window open; pressed again it places the script.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "support/fake_speech.h"
#include "support/spoken_film.h"
#include "ui/qt_background_work.h"
#include "ui/tools_window.h"
#include "ui_fixture.h"

namespace tle::test {
namespace {

// A synthesizer whose first line waits until the window's thread lets it go on.
class HeldSynthesizer final : public SpeechSynthesizer {
public:
    bool Speak(const std::string& text, const std::string& language, SynthesizedSpeech& out) override {
        if (hold) {
            entered = true;
            while (hold)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return inner.Speak(text, language, out);
    }
    FakeSynthesizer inner;
    std::atomic<bool> hold = false, entered = false;
};

TEST(ToolsWindow, AutoTimeButtonStopsOnEscAndPlacesTheScript) {
    WindowFixture f(true);
    const std::vector<Spoken> spoken = WriteSpokenFilm(
        f, {"one small garden behind the house", "we never went back", "快点走吧我们要迟到了"});
    QtBackgroundWork aside;
    HeldSynthesizer synth;
    f.realWork = &aside;
    f.speech = &synth;
    TForm1& window = f.Window();
    window.show();
    f.Open();
    ASSERT_EQ(window.Core().AppState(), 5);
    ToolsWindow& t = window.Tools();
    EXPECT_EQ(t.ButtonAutoTime->text(), QStringLiteral("自动打轴"));
    EXPECT_EQ(t.ButtonAutoTime->toolTip(), QStringLiteral("把未定时的字幕自动放到语音上"));
    EXPECT_EQ(t.ButtonAutoTime->parentWidget(), t.PageControlTools->widget(0)) << "on the 对齐 tab";

    bool sawWorking = false, stayedOpen = false, placed = false;
    std::string stoppedTips;
    // While the first line is held: the button says stop, the rest waits, Esc stops.
    const std::function<void()> whileHeld = [&] {
        if (!synth.entered) {
            QTimer::singleShot(5, &t, whileHeld);
            return;
        }
        sawWorking = t.ButtonAutoTime->text() == QStringLiteral("停止自动打轴") &&
                     t.ButtonAutoTime->isEnabled() && !t.ButtonAutoAdjBegin->isEnabled() &&
                     !t.PageControlTools->tabBar()->isEnabled();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&t, &esc);
        synth.hold = false;
    };
    QTimer::singleShot(0, &t, [&] {
        EXPECT_TRUE(t.isVisible());
        EXPECT_TRUE(t.ButtonAutoTime->isEnabled());
        synth.hold = true;
        QTimer::singleShot(5, &t, whileHeld);
        t.ButtonAutoTime->click();  // returns when the stopped work is over
        stayedOpen = t.isVisible();
        stoppedTips = window.Core().View().StaticTextTips;
        EXPECT_EQ(t.LabelAutoTime->text().toStdString(), stoppedTips) << "shown in the tool window too";
        t.ButtonAutoTime->click();  // again, to its end
        placed = window.Core().Doc().Subs[0].TimeIn < ParkingTime;
        EXPECT_TRUE(t.LabelAutoTime->text().startsWith(QStringLiteral("自动打轴完成：放好了 3 条字幕")))
            << t.LabelAutoTime->text().toStdString();
        t.reject();  // nothing runs: the window closes
    });
    window.Core().ImageToolClick();  // returns when the tool window has closed
    EXPECT_TRUE(sawWorking);
    EXPECT_TRUE(stayedOpen) << "Esc stopped the work and left the window open";
    EXPECT_EQ(stoppedTips, "自动打轴已停止，字幕没有改动。");
    EXPECT_TRUE(placed);
    EXPECT_FALSE(t.isVisible());
    const std::vector<TSub>& subs = window.Core().Doc().Subs;
    for (size_t k = 0; k < spoken.size(); ++k)
        EXPECT_NEAR(subs[k].TimeIn / 100.0, spoken[k].start, 0.12) << k;
    EXPECT_TRUE(window.Core().History().CanUndo());
    EXPECT_TRUE(f.SubtitlesSaved());
    EXPECT_EQ(t.ButtonAutoTime->text(), QStringLiteral("自动打轴"));
    EXPECT_TRUE(t.PageControlTools->tabBar()->isEnabled());
}

}  // namespace
}  // namespace tle::test
