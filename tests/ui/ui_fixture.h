#pragma once

#include <QApplication>
#include <memory>

#include "app/editor_hooks.h"
#include "document/document.h"
#include "files/ini_file.h"
#include "support/fake_clock.h"
#include "support/fake_dialogs.h"
#include "support/test_paths.h"
#include "timing/timeline.h"
#include "ui/main_window.h"
#include "ui/null_media.h"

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

// The open sequence finds the subtitle file beside the media, as the reader would.
class ReaderStandIn final : public EditorHooks {
public:
    explicit ReaderStandIn(Document& doc) : m_doc(doc) {}
    bool PreparatoryWork(OpenFiles& files) override {
        m_doc.SubFileName = files.BaseName + ".ass";
        return true;
    }

private:
    Document& m_doc;
};

// A main window over a settings file in a fresh folder.
struct WindowFixture {
    WindowFixture() {
        App();
        ini = std::make_unique<IniFile>(dir.Path() / "TarvikTLE.ini");
    }
    TForm1& Window() {
        if (!window) {
            window = std::make_unique<TForm1>(
                doc, timeline, FormPorts{dialogs, clock, *ini, player, sound, hooks, std::string()});
        }
        return *window;
    }

    TempDir dir;
    std::unique_ptr<IniFile> ini;
    Document doc;
    Timeline timeline;
    FakeClock clock;
    FakeDialogs dialogs;
    NullVideoPlayer player;
    NullSoundOutput sound;
    ReaderStandIn hooks{doc};
    std::unique_ptr<TForm1> window;
};

}  // namespace tle::test
