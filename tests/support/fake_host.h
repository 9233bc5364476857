#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/editor_views.h"
#include "support/fake_clock.h"

namespace tle::test {

// The window an editor runs in, recorded: the states applied, the layouts asked for, the modes and
// windows it was told to show and what each display tick changed.
class FakeHost final : public FormHost, public TickView {
public:
    void ApplyState(const FormView& view, const TimerSet&) override {
        ++applied;
        shown = view;
    }
    void FormResize() override { ++resized; }
    void Post(std::function<void()> work) override { posted.push_back(std::move(work)); }
    int ScreenWidth() const override { return screenWidth; }
    bool FullScreen() const override { return fullScreen; }
    void SetFullScreen(bool on) override { fullScreen = on; }
    void FitWindow() override { ++fitted; }
    void FitClientWidth(int width) override { clientWidth = width; }
    bool OtherWindowOpen() const override { return otherWindowOpen; }
    void ShowHelp() override { ++helpShown; }
    Settings ShowSetupWindow(const Settings& current) override {
        ++setupShown;
        return setupChange ? setupChange(current) : current;
    }
    // The tool window runs modally: WHILETOOLSSHOWN is what the user does in it.
    void ShowToolsWindow() override {
        ++toolsShown;
        if (whileToolsShown) whileToolsShown();
    }
    std::string AskMediaFile() override { return chosenMedia; }
    // The folder dialog: asked with the offered folder, answered with CHOSENFOLDER (unset: the offered one).
    std::string AskFolder(const std::string&, const std::string& offered) override {
        offeredFolders.push_back(offered);
        return chosenFolder.value_or(offered);
    }
    std::vector<std::string> offeredFolders;
    std::optional<std::string> chosenFolder;
    void Close() override { ++closed; }
    HeldKeys KeysHeld() const override { return held; }
    bool PlayerHasFocus() const override { return playerFocus; }

    void ShowClock(const std::string& text) override { clocks.push_back(text); }
    void ShowCaption(CaptionSlot slot, const CaptionLabel& label) override {
        captions.emplace_back(slot, label);
    }
    void RepaintWave(int, int) override { ++waveRepaints; }
    void ShowWaveCursor(WaveCursor cursor) override { waveCursors.push_back(cursor); }
    void ShowMouseIcon(int numb) override { mouseIcon = numb; }
    void ShowWindowCursor(WindowCursor cursor, bool) override { windowCursor = cursor; }
    void ShowProgress(const ProgressBarPlace& place) override { progress.push_back(place); }
    void ShowPointer(const PointerLook& look) override { looks.push_back(look); }
    void RepaintToleranceChart() override { ++chartRepaints; }
    void ShowToleranceHint(const ToleranceHintView& hint) override { hints.push_back(hint); }
    void ShowStatus(const std::string& text) override { statuses.push_back(text); }
    void ShowReadingSpeed(const std::string& text, bool warn) override { speeds.emplace_back(text, warn); }
    void ShowLineList(const LineListChange& change) override { lineLists.push_back(change); }

    // Runs what was posted, as the window's event loop would next.
    void RunPosted() {
        std::vector<std::function<void()>> work;
        work.swap(posted);
        for (auto& w : work)
            w();
    }

    int screenWidth = 1920;
    int clientWidth = 0;  // what the grave key asked for
    bool fullScreen = false;
    bool otherWindowOpen = false;
    std::function<void()> whileToolsShown;
    // What the user sets in the settings window; unchanged when empty.
    std::function<Settings(Settings)> setupChange;
    std::string chosenMedia;
    HeldKeys held;
    bool playerFocus = false;

    FormView shown;
    int applied = 0, resized = 0, fitted = 0, helpShown = 0, setupShown = 0, toolsShown = 0, closed = 0;
    std::vector<std::function<void()>> posted;
    std::vector<std::string> clocks;
    std::vector<std::pair<CaptionSlot, CaptionLabel>> captions;
    int waveRepaints = 0;
    std::vector<ProgressBarPlace> progress;
    std::vector<PointerLook> looks;
    int chartRepaints = 0;
    std::vector<ToleranceHintView> hints;
    std::vector<std::string> statuses;
    std::vector<std::pair<std::string, bool>> speeds;
    std::vector<LineListChange> lineLists;
    std::vector<WaveCursor> waveCursors;
    int mouseIcon = 0;
    WindowCursor windowCursor = WindowCursor::kUnchanged;
};

}  // namespace tle::test
