#pragma once

#include <memory>

#include "app/editor.h"
#include "support/editor_outside.h"
#include "support/fake_host.h"
#include "support/run_set_up.h"

namespace tle::test {

// The main window's client as the window measures it.
inline LayoutMeasures Client(int width, int height) {
    LayoutMeasures m;
    m.ClientWidth = width;
    m.ClientHeight = height;
    m.WindowWidth = width;
    m.LabelStrHeight = 30;
    m.LabelStrPrevHeight = 24;
    m.LabelLoadAudioWidth = 120;
    return m;
}

// An editor over a folder holding film.mkv and, unless asked otherwise, all its companions, run
// through the core alone: the window, the player and the sound are fakes.
struct EditorFixture : EditorOutside {
    explicit EditorFixture(bool companions = true) {
        WriteFilm(FilmFiles{}, companions);
        StartEditor();
    }

    // A new editor over the same folder, as at the next start of the program.
    void StartEditor() {
        editor = std::make_unique<Editor>(EditorPorts{host, host, dialogs, clock, store, player, sound,
                                                      programs, programs, work, nullptr, picture});
        editor->FormCreate();
    }

    // Drops the film and lets the tick run the set-up to its end.
    void Open() {
        editor->DropFiles({Film()});
        FinishSetUp();
    }
    void FinishSetUp() { RunSetUp(*editor, &clock); }
    Document& Doc() { return editor->Doc(); }
    Timeline& Line() { return editor->Timeline(); }

    FakeHost host;
    PictureFrames* picture = nullptr;  // none: no shot changes are looked for
    std::unique_ptr<Editor> editor;
};

}  // namespace tle::test
