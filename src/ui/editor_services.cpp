/*
 * Runs the media preparation on a worker thread while a local event loop keeps the window alive,
 * and loads subtitles, analysis and sound for the editor. Anything the worker needs from the
 * document or the window is passed to the window's thread: dialogs and the subtitle load block the
 * worker until they finish, while progress, tips and captions are posted without waiting. The
 * window pointer may be null, in which case the work goes on without display.
 */
#include "ui/editor_services.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <thread>

#include "audio/analysis_settings.h"
#include "audio/preparatory_work.h"
#include "document/subtitle_reader.h"
#include "files/settings.h"
#include "ui/main_window.h"

namespace tle {

namespace {

// Runs WORK on the window's thread and waits for it; directly when already there.
template <typename Work>
void OnWindowThread(Work work) {
    // A blocking queued call to the caller's own thread would deadlock, hence the direct call.
    // From another thread it returns only after WORK has run, so WORK may capture locals by
    // reference; the window's thread must be processing events meanwhile, or the wait never ends.
    QCoreApplication* app = QCoreApplication::instance();
    if (QThread::currentThread() == app->thread()) {
        work();
    } else {
        QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
    }
}

// The boxes of a worker thread, shown on the window's thread.
class WindowThreadDialogs final : public UserDialogs {
public:
    explicit WindowThreadDialogs(UserDialogs& inner) : m_inner(inner) {}
    void ShowError(const std::string& text) override {
        OnWindowThread([&] { m_inner.ShowError(text); });
    }
    void ShowMessage(const std::string& text) override {
        OnWindowThread([&] { m_inner.ShowMessage(text); });
    }
    bool AskYesNo(const std::string& caption, const std::string& text) override {
        bool yes = false;
        OnWindowThread([&] { yes = m_inner.AskYesNo(caption, text); });
        return yes;
    }

private:
    UserDialogs& m_inner;
};

}  // namespace

EditorServices::EditorServices(Document& doc, Timeline& timeline, IniFile& ini, UserDialogs& dialogs,
                               const Clock& clock, ProcessRunner& runner, MediaProbe& probe)
    : m_doc(doc),
      m_timeline(timeline),
      m_ini(ini),
      m_dialogs(dialogs),
      m_runner(runner),
      m_probe(probe),
      m_writer(doc, dialogs, clock) {}

bool EditorServices::PreparatoryWork(OpenFiles& files) {
    const AnalysisSettings analysis = AnalysisSettingsOf(LoadSettings(m_ini));
    WindowThreadDialogs dialogs(m_dialogs);
    MediaPreparation preparation(dialogs, *this, m_runner, m_probe);
    PreparationResult result;
    bool loaded = false;
    const OpenFiles named = files;
    // The preparation calls this on the worker, but the load changes the document and reads the
    // window, so it is moved to the window's thread. The worker waits, so loaded is set before it
    // is returned.
    auto subtitleLoad = [&] {
        OnWindowThread([&] { loaded = LoadSubtitles(named); });
        return loaded;
    };
    // The window keeps painting and answering while ffmpeg and the analysis run.
    if (m_window != nullptr) m_window->SetBusy(true);
    QEventLoop waiting;
    std::thread worker([&] {
        result = preparation.PreparatoryWork(named, analysis, subtitleLoad);
        // Queued, so that a worker finishing before exec() starts still ends the loop: the event
        // stays pending until the loop runs, whereas a direct quit() that early would be lost.
        QMetaObject::invokeMethod(
            &waiting, [&waiting] { waiting.quit(); }, Qt::QueuedConnection);
    });
    waiting.exec();
    // The result is written by the worker and may be read only after this join, which also keeps
    // the captured locals alive long enough.
    worker.join();
    if (m_window != nullptr) {
        m_window->HideProgress();
        m_window->SetBusy(false);
    }
    // The name is dropped only if the subtitles were not loaded either; a preparation that fails
    // after a successful load keeps it.
    if (!result.ok && !loaded) m_doc.SubFileName.clear();
    return result.ok && loaded;
}

bool EditorServices::LoadSubtitles(const OpenFiles& files) {
    const Settings settings = LoadSettings(m_ini);
    LoadRequest request;
    request.BaseName = files.BaseName;
    request.WsFileName = files.WsFileName;
    request.Layer = m_window != nullptr ? m_window->EditedLayer() : 0;
    request.MinDuration = MinDuration(settings.MinTime);
    request.SavedSubCurr = settings.SubCurr;
    request.CodePage = settings.CodePage;
    if (m_window != nullptr) {
        request.PlayResX = m_window->width();
        // The fixed heights add up to 432: a window 900 high gives 468, while one 480 high would
        // give 48 and is raised to 100.
        request.PlayResY = std::max(m_window->height() - 25 - 72 - 80 - 220 - 35, 100);
    }
    const LoadResult result = SubtitleLoad(request, m_doc, m_timeline, m_dialogs);
    if (result.LayerField && m_window != nullptr) m_window->ShowEditedLayer(*result.LayerField);
    return result.ok;
}

void EditorServices::ReadAnalysis(const OpenFiles& files) {
    const Settings settings = LoadSettings(m_ini);
    // Precise snapping moves the magnets onto the speech boundaries heard in the conditioned WAV.
    const std::string preciseWav = settings.PreciseMagnets ? files.WavFileName : std::string();
    LoadAnalysis(files.WsFileName, files.AiFileName, settings.ReadDelay, m_analysis, preciseWav);
}

std::optional<WaveFormat> EditorServices::OpenWaveReader(const std::string& path) {
    m_wave = std::make_unique<TReadWaveFile>();
    if (!m_wave->Open(path)) {
        // Dropping the reader after a failed open means a non-null m_wave has been opened, which
        // ReadWholeSound relies on.
        m_wave.reset();
        return std::nullopt;
    }
    return m_wave->FFormat();
}

PcmSound EditorServices::ReadWholeSound() {
    PcmSound sound;
    if (!m_wave || m_wave->FFormat().wBitsPerSample != 16) return sound;
    sound.Channels = m_wave->FFormat().nChannels;
    sound.SampleRate = static_cast<int>(m_wave->FFormat().nSamplesPerSec);
    // Samples are counted over all channels, two bytes each: 176400 bytes of stereo make 88200
    // samples, or 44100 per channel. If the read fails the samples are cleared, but the channel
    // count and rate remain set.
    sound.Samples.resize(m_wave->FSize() / 2);
    if (!m_wave->Read(sound.Samples.data(), static_cast<uint32_t>(sound.Samples.size() * 2)))
        sound.Samples.clear();
    return sound;
}

void EditorServices::ShowProgress(int position) {
    // From the worker this is queued and returns at once; on the window's thread it runs directly.
    // The position is captured by value because the caller may be gone by then, and m_window is
    // tested when the call runs.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this, position] {
        if (m_window != nullptr) m_window->ShowProgress(position);
    });
}

void EditorServices::HideProgress() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this] {
        if (m_window != nullptr) m_window->HideProgress();
    });
}

void EditorServices::ShowTips(const std::string& text) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this, text] {
        if (m_window != nullptr) m_window->ShowTipsText(QString::fromStdString(text));
    });
}

void EditorServices::HideTips() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this] {
        if (m_window != nullptr) m_window->ShowTipsText(QString());
    });
}

void EditorServices::SetCaption(const std::string& text) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this, text] {
        if (m_window != nullptr) m_window->setWindowTitle(QString::fromStdString(text));
    });
}

}  // namespace tle
