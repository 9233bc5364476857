#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <memory>

#include "support/editor_outside.h"
#include "support/null_media.h"
#include "ui/main_window.h"

namespace tle::test {

// One QApplication for the whole test program (offscreen, set by CTest). It is never destroyed:
// tearing it down among the exit handlers, after Qt's own globals, crashes.
inline QApplication& App() {
    static int argc = 1;
    static char name[] = "tle_tests_ui";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Lets the window's events run (its tick among them) until EDITOR has done entering editing: begun
// editing, or gone home again; it returns right after the step that ended it, before what that step
// posted runs. A fake CLOCK is moved on to each set-up step as it is armed.
inline void WaitForSetUp(const Editor& editor, FakeClock* clock = nullptr) {
    QElapsedTimer waited;
    waited.start();
    while (editor.AppState() == 4 && waited.elapsed() < 30000) {
        if (clock != nullptr) clock->Advance(editor.NextTickInMs().value_or(0));
        QApplication::processEvents();
        if (editor.AppState() == 4) QThread::msleep(1);
    }
}

// A main window over the outside of its editor: a settings file in a fresh folder and fakes. With
// a FILM, the folder holds a film ready for editing and the player takes it; without, the player
// takes nothing.
struct WindowFixture : EditorOutside {
    explicit WindowFixture(bool film = false) : m_film(film) {
        App();
        if (film) WriteFilm();
    }
    TForm1& Window() {
        if (!window) {
            VideoPlayer& shownPlayer = m_film ? static_cast<VideoPlayer&>(player) : nullPlayer;
            SoundOutput& heard = m_film ? static_cast<SoundOutput&>(sound) : nullSound;
            BackgroundWork& aside = realWork != nullptr ? *realWork : static_cast<BackgroundWork&>(work);
            window = std::make_unique<TForm1>(FormPorts{dialogs, clock, store, shownPlayer, heard, programs,
                                                        programs, aside, std::string(), speech});
        }
        return *window;
    }
    // Drops the film and waits until editing has begun (or failed).
    void Open() {
        Window().Core().DropFiles({Film()});
        WaitForSetUp(Window().Core(), &clock);
    }

    NullVideoPlayer nullPlayer;
    NullSoundOutput nullSound;
    BackgroundWork* realWork = nullptr;   // set before Window(): the window's long work runs there
    SpeechSynthesizer* speech = nullptr;  // likewise: the auto-timing speaks with it
    std::unique_ptr<TForm1> window;

private:
    bool m_film;
};

}  // namespace tle::test
