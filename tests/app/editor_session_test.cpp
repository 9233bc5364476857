// A whole editing session through the core alone, what a display tick may touch, and the keys the
// window hands to the editor.
#include <gtest/gtest.h>

#include <cmath>

#include "editor_fakes.h"
#include "input/form_keys.h"
#include "support/test_paths.h"

namespace tle::test {
namespace {

// An editor editing the fixture's film in a window of 1280 x 800.
struct EditingFixture : EditorFixture {
    EditingFixture() {
        Open();
        editor->FormLayoutFor(Client(1280, 800));
    }
    void TickAt(int64_t playPosMs) {
        editor->Session().Place.PlayPos = playPosMs;
        editor->Timer4ShowWavTimer();
    }
};

TEST(EditorSession, OpenEditSaveAndCloseThroughTheCore) {
    EditingFixture f;
    ASSERT_EQ(f.editor->AppState(), 5) << (f.dialogs.errors.empty() ? "" : f.dialogs.errors[0]);
    EXPECT_EQ(f.work.runs, 1) << "the film was prepared away from the window";
    EXPECT_EQ(f.Line().WavSelect.size(), 61000u) << "the map covers the analysis and a margin";
    EXPECT_EQ(f.editor->Session().Magnets.In.size(), 60500u);
    EXPECT_EQ(f.sound.samples, 240000u) << "the whole sound went to the device";

    // The first tick shows the clock and the subtitle at the play cursor.
    f.editor->Timer4ShowWavTimer();
    EXPECT_EQ(f.editor->View().LabelBigTime, "0:00:05.0");
    EXPECT_EQ(f.Line().CursorSub, 0);
    EXPECT_EQ(f.editor->View().LabelStrText, "一");
    EXPECT_EQ(f.editor->View().LabelStrNextText, "二");

    // A timing edit moves the subtitle in focus; the captions follow at once, the autosave writes it.
    const int stepPoints = f.editor->Session().Settings.KeyStep();
    f.editor->ApplicationEvents1Message({'F', {}});  // Move(1, +KeyStep)
    EXPECT_EQ(f.Doc().Subs[0].TimeIn, 500 + stepPoints);
    ASSERT_FALSE(f.host.captions.empty());
    EXPECT_EQ(f.host.captions.back().second.Caption, "一");
    EXPECT_TRUE(f.Doc().SubsDirty);
    f.editor->Timer4SaveFileTimer();
    EXPECT_FALSE(f.Doc().SubsDirty);
    EXPECT_NE(ReadBytes(f.dir.File("film.ass")).find("Dialogue: 0,0:00:05.20,0:00:08.20"), std::string::npos);

    // Closing stores the place and releases the player and the sound; the next start reads the edit.
    f.editor->FormDestroy();
    EXPECT_FALSE(f.player.isOpen);
    EXPECT_FALSE(f.sound.isOpen);
    EXPECT_EQ(f.ini.ReadInteger("Setup", "SubCurr", -1), 0);
    f.StartEditor();
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    EXPECT_EQ(f.Doc().Subs[0].TimeIn, 500 + stepPoints);
    EXPECT_TRUE(f.dialogs.errors.empty());
}

TEST(EditorSession, TicksAndStateChangesReadNoFileAndTellOnlyWhatChanged) {
    EditingFixture f;
    ASSERT_EQ(f.editor->AppState(), 5);
    const int accesses = f.store.Accesses();
    f.TickAt(3000);  // near the start the view stands still while the cursor moves
    const size_t clocks = f.host.clocks.size();
    const size_t captions = f.host.captions.size();
    const int applied = f.host.applied;

    f.TickAt(3005);  // less than a tick's worth: nothing at all
    EXPECT_EQ(f.host.clocks.size(), clocks);
    f.TickAt(3200);  // the same view and focus: only the clock
    EXPECT_EQ(f.host.clocks.size(), clocks + 1);
    EXPECT_EQ(f.host.captions.size(), captions);
    EXPECT_EQ(f.host.applied, applied) << "a tick applies no state";
    // A jump to the next subtitle: the view scrolls, and the focus follows from the view just shown.
    f.TickAt(10100);
    f.TickAt(10200);
    EXPECT_EQ(f.editor->View().LabelStrText, "二");
    EXPECT_GT(f.host.captions.size(), captions);

    // Ticks of every timer, and state changes with their layout, keep to the settings in memory.
    for (int64_t ms = 0; ms < 30000; ms += 40) {
        f.TickAt(ms);
        f.editor->Timer2GetMouseXYTimer({});
        f.editor->Timer4VideoSeekTimer({});
        f.editor->Timer4SaveFileTimer();
    }
    f.editor->Timer4RemindTimer();
    f.editor->ApplicationEvents1Message({vk::Tab, {}});
    EXPECT_EQ(f.editor->AppState(), 6);
    f.editor->FormLayoutFor(Client(1280, 800));
    f.editor->ApplicationEvents1Message({vk::Tab, {}});
    EXPECT_EQ(f.editor->AppState(), 5);
    EXPECT_EQ(f.store.Accesses(), accesses);

    // A resize by the user reads the keys edited in the file by hand, and nothing else.
    f.ini.WriteInteger("Setup", "SubFontSize", 40);
    f.editor->ClientResized();
    EXPECT_EQ(f.store.Accesses(), accesses + 1);
    EXPECT_EQ(f.editor->CaptionFontsFor(1080).Sizes.Current, 40);
}

TEST(EditorSession, ACodePageWrittenIntoTheSettingsFileServesTheNextLoad) {
    EditorFixture f;
    f.ini.WriteString("Setup", "CodePage", "BIG5");  // as a load that failed asks the user to
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    EXPECT_EQ(f.Doc().CodePage, "BIG5");
    EXPECT_EQ(f.editor->CurrentSettings().CodePage, "BIG5");
}

TEST(EditorSession, SettingsWindowKeepsTheStoredPlaceWhenNothingWasLoaded) {
    EditorFixture f;
    f.ini.WriteInteger("Setup", "SubCurr", 42);
    f.host.setupChange = [](Settings s) {
        s.WCWP = true;
        return s;
    };
    f.editor->ImageSetupClick();  // closed before any file was opened
    EXPECT_EQ(f.ini.ReadInteger("Setup", "SubCurr", -99), 42);
    EXPECT_EQ(f.ini.ReadInteger("Setup", "WCWP", -99), 1);
    EXPECT_TRUE(f.editor->CurrentSettings().WCWP);
    f.Doc().SubCurr = 0;
    f.editor->ImageSetupClick();
    EXPECT_EQ(f.ini.ReadInteger("Setup", "SubCurr", -99), 0);
}

TEST(EditorSession, AnUnwritableSettingsFileIsReportedAndTheSettingsStayInUse) {
    EditorFixture f;
    std::filesystem::remove(f.dir.File("TarvikTLE.ini"));
    std::filesystem::create_directory(f.dir.File("TarvikTLE.ini"));  // the file's place is taken
    f.host.setupChange = [](Settings s) {
        s.Law = 1;
        return s;
    };
    f.editor->ImageSetupClick();
    ASSERT_EQ(f.dialogs.errors.size(), 1u);
    EXPECT_NE(f.dialogs.errors[0].find("无法写入"), std::string::npos) << f.dialogs.errors[0];
    EXPECT_EQ(f.editor->CurrentSettings().Law, 1);
    EXPECT_EQ(f.editor->Session().Settings.Law, 1) << "the timing engine follows";
}

TEST(FormKeys, DecisionsByState) {
    struct Case {
        int key;
        int state;
        bool fullScreen;
        bool barsShown;
        FormKeyCommand expected;
    };
    using C = FormKeyCommand;
    const Case cases[] = {
        {vk::Tab, 0, false, true, C::ToggleToolbar},
        {vk::Tab, 1, false, false, C::ToggleToolbar},
        {vk::Tab, 5, false, true, C::HideBars},
        {vk::Tab, 6, false, false, C::ShowBars},
        {vk::Tab, 7, true, false, C::ShowBars},
        {vk::Escape, 1, true, false, C::RestoreHome},
        {vk::Escape, 5, false, true, C::CloseFile},
        {vk::Escape, 5, true, true, C::BackToWindow},
        {vk::Escape, 6, false, false, C::BackToWindow},
        {vk::Escape, 7, true, false, C::BackToWindow},
        {vk::F11, 1, false, true, C::SwitchFullScreen},
        {vk::F11, 7, true, false, C::SwitchFullScreen},
        {vk::Grave, 0, false, true, C::FitWindow},
        {vk::Grave, 1, true, true, C::FitWindow},
        {vk::Grave, 5, false, true, C::FitToPicture},
        {vk::F1, 5, false, true, C::ShowHelp},
        {vk::F8, 1, false, true, C::ShowSetupWindow},
        {vk::F9, 6, false, false, C::ShowToolsWindow},
        {'F', 5, false, true, C::None},
    };
    for (const Case& c : cases) {
        FormKeyContext context;
        context.AppState = c.state;
        context.FullScreen = c.fullScreen;
        context.BarsShown = c.barsShown;
        EXPECT_EQ(DecideFormKey({c.key, {}}, context), c.expected) << "key " << c.key << " state " << c.state;
    }
}

TEST(FormKeys, NothingActsWhileAnotherWindowHasTheKeysOrAFilmIsSetUp) {
    for (const int key : {vk::Tab, vk::Escape, vk::F1, vk::F8, vk::F11, vk::Grave}) {
        FormKeyContext other;
        other.AppState = 5;
        other.OtherWindowOpen = true;
        EXPECT_EQ(DecideFormKey({key, {}}, other), FormKeyCommand::None) << key;
        FormKeyContext busy;
        busy.AppState = 4;
        busy.Busy = true;
        // Help goes on to the focused control; the rest is held back from the set-up.
        EXPECT_EQ(DecideFormKey({key, {}}, busy),
                  key == vk::F1 ? FormKeyCommand::None : FormKeyCommand::Swallow)
            << key;
    }
}

TEST(FormKeys, TheEditorCarriesOutWhatTheKeysAskFor) {
    EditingFixture f;
    ASSERT_EQ(f.editor->AppState(), 5);
    // F11: full screen with the bars hidden, and back to a window with them still hidden.
    EXPECT_TRUE(f.editor->ApplicationEvents1Message({vk::F11, {}}));
    EXPECT_TRUE(f.host.fullScreen);
    EXPECT_EQ(f.editor->AppState(), 7);
    f.editor->ApplicationEvents1Message({vk::F11, {}});
    EXPECT_FALSE(f.host.fullScreen);
    EXPECT_EQ(f.editor->AppState(), 6);
    // Esc from full screen: a window again, with the bars.
    f.editor->ApplicationEvents1Message({vk::F11, {}});
    f.editor->ApplicationEvents1Message({vk::Escape, {}});
    EXPECT_FALSE(f.host.fullScreen);
    EXPECT_EQ(f.editor->AppState(), 5);
    EXPECT_TRUE(f.editor->View().PanelMainState);
    // The settings window opens once the key has been handled.
    f.editor->ApplicationEvents1Message({vk::F8, {}});
    EXPECT_EQ(f.host.setupShown, 0);
    f.host.RunPosted();
    EXPECT_EQ(f.host.setupShown, 1);
    // With a file open the grave key fits the window's width to the picture's shape.
    EXPECT_TRUE(f.editor->ApplicationEvents1Message({vk::Grave, {}}));
    EXPECT_EQ(f.host.fitted, 0);
    const MediaFacts& media = f.editor->Media();
    const double width = static_cast<double>(media.VideoSourceWidth) / media.VideoSourceHeight *
                         f.editor->Panel().VideoWindHeight;
    EXPECT_EQ(f.host.clientWidth, static_cast<int>(std::nearbyint(width)));
    // Esc with the bars in a window closes the file; at home Tab flips the toolbar.
    f.editor->ApplicationEvents1Message({vk::Escape, {}});
    EXPECT_EQ(f.editor->AppState(), 1);
    EXPECT_TRUE(f.SubtitlesSaved());
    f.editor->ApplicationEvents1Message({vk::Tab, {}});
    EXPECT_FALSE(f.editor->View().PanelMainState);
    f.editor->ApplicationEvents1Message({vk::Grave, {}});
    EXPECT_EQ(f.host.fitted, 1);
}

}  // namespace
}  // namespace tle::test
