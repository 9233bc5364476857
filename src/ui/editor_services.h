#pragma once

#include <atomic>
#include <memory>

#include "app/editor_hooks.h"
#include "audio/analysis.h"
#include "audio/preparation_view.h"
#include "document/subtitle_writer.h"
#include "files/ini_file.h"
#include "platform/clock.h"
#include "platform/media_probe.h"
#include "platform/process_runner.h"
#include "platform/user_dialogs.h"
#include "timing/timeline.h"

namespace tle {

class TForm1;

// The work of the other subsystems behind the application states, on the real files: the media
// preparation (run off the window's thread so that the window keeps painting), the subtitle
// reader and the writer. Entering editing still waits for the player and the sound device.
class EditorServices final : public EditorHooks, public PreparationView {
public:
    EditorServices(Document& doc, Timeline& timeline, IniFile& ini, UserDialogs& dialogs, const Clock& clock,
                   ProcessRunner& runner, MediaProbe& probe);

    // The window that shows the progress; set once it exists.
    void SetWindow(TForm1* window) { m_window = window; }
    void CancelWork() override { m_cancel = true; }

    bool PreparatoryWork(OpenFiles& files) override;
    void SubtitleSave() override { m_writer.SubtitleSave(); }
    void AutosaveTick() override { m_writer.Timer4SaveFileTimer(); }
    int PlaybackVolume() override { return 0; }
    void ReadAnalysis(const OpenFiles& files) override;
    std::optional<WaveFormat> OpenWaveReader(const std::string& path) override;
    void CloseWaveReader() override { m_wave.reset(); }
    PcmSound ReadWholeSound() override;
    const Analysis& LoadedAnalysis() const { return m_analysis; }

    // PreparationView, callable from any thread.
    void ShowProgress(int position) override;
    void HideProgress() override;
    void ShowTips(const std::string& text) override;
    void HideTips() override;
    void SetCaption(const std::string& text) override;
    bool CancelRequested() const override { return m_cancel; }

private:
    bool LoadSubtitles(const OpenFiles& files);

    Document& m_doc;
    Timeline& m_timeline;
    IniFile& m_ini;
    UserDialogs& m_dialogs;
    ProcessRunner& m_runner;
    MediaProbe& m_probe;
    SubtitleWriter m_writer;
    TForm1* m_window = nullptr;
    Analysis m_analysis;
    std::unique_ptr<TReadWaveFile> m_wave;
    std::atomic<bool> m_cancel = false;
};

}  // namespace tle
