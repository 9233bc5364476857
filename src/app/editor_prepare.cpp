// Preparing a film for editing: its sound extracted and analysed away from the window's thread,
// then its subtitles read on it.
#include "app/editor.h"
#include "audio/analysis_settings.h"
#include "audio/preparatory_work.h"
#include "document/subtitle_reader.h"
#include "timing/document_files.h"

namespace tle {

namespace {

// The boxes of the preparation, shown on the window's thread.
class WindowThreadDialogs final : public UserDialogs {
public:
    WindowThreadDialogs(UserDialogs& inner, BackgroundWork& work) : m_inner(inner), m_work(work) {}
    void ShowError(const std::string& text) override {
        m_work.OnWindowThread([&] { m_inner.ShowError(text); });
    }
    void ShowMessage(const std::string& text) override {
        m_work.OnWindowThread([&] { m_inner.ShowMessage(text); });
    }
    bool AskYesNo(const std::string& caption, const std::string& text) override {
        bool yes = false;
        m_work.OnWindowThread([&] { yes = m_inner.AskYesNo(caption, text); });
        return yes;
    }

private:
    UserDialogs& m_inner;
    BackgroundWork& m_work;
};

}  // namespace

// What the preparation reports goes into the window's state on the window's thread: the progress
// bar, the tips line and the caption.
class Editor::PreparationReport final : public PreparationView {
public:
    explicit PreparationReport(Editor& editor) : m_editor(editor) {}

    void ShowProgress(int position) override {
        Show([position](FormView& v) {
            v.ProgressBar1 = true;
            v.ProgressPosition = position;
        });
    }
    void HideProgress() override {
        Show([](FormView& v) { v.ProgressBar1 = false; });
    }
    void ShowTips(const std::string& text) override {
        Show([&text](FormView& v) { v.StaticTextTips = text; });
    }
    void HideTips() override {
        Show([](FormView& v) { v.StaticTextTips.clear(); });
    }
    void SetCaption(const std::string& text) override {
        Show([&text](FormView& v) { v.Caption = text; });
    }
    bool CancelRequested() const override { return m_editor.m_cancel; }

private:
    template <typename Change>
    void Show(Change change) {
        m_editor.m_ports.Work.OnWindowThread([&] {
            change(m_editor.m_view);
            m_editor.Apply();
        });
    }

    Editor& m_editor;
};

bool Editor::PreparatoryWork() {
    const AnalysisSettings analysis = AnalysisSettingsOf(m_settings);
    PreparationReport report(*this);
    WindowThreadDialogs dialogs(m_ports.Dialogs, m_ports.Work);
    MediaPreparation preparation(dialogs, report, m_ports.Runner, m_ports.Probe);
    const OpenFiles named = m_files;
    PreparationResult result;
    bool loaded = false;
    const auto subtitleLoad = [&] {
        // A new ASS file plays at the film's own size, which the probe reads off the window's thread.
        const std::optional<PictureSize> picture =
            NeedsNewSubtitleFile(named.BaseName) ? m_ports.Probe.Picture(named.VideoFileName) : std::nullopt;
        m_ports.Work.OnWindowThread([&] { loaded = LoadDocument(named, picture); });
        return loaded;
    };
    StartShotSearch();  // the picture is looked at while the sound is prepared
    m_preparing = true;
    m_ports.Work.RunAside([&] { result = preparation.PreparatoryWork(named, analysis, subtitleLoad); });
    m_preparing = false;
    m_view.ProgressBar1 = false;
    Apply();
    if (!result.ok && !loaded) Doc().SubFileName.clear();
    return result.ok && loaded;
}

bool Editor::LoadDocument(const OpenFiles& files, std::optional<PictureSize> picture) {
    // The code page may have been written into the settings file since, as a failed load asks.
    m_ports.Store.ReloadHandEditedKeys(m_settings);
    LoadRequest request = LoadRequestFor(files);
    if (picture) {
        request.PlayResX = picture->Width;
        request.PlayResY = picture->Height;
    }
    m_session.Files.SetRequest(request);
    m_wave.View.Unsure.clear();
    m_view.LabelAutoTime.clear();
    const LoadResult result = LoadSubtitles(request, Doc(), Timeline(), m_ports.Dialogs);
    ShowLoadedLayer(result);
    if (result.ok) ClaimSubtitleFile();
    return result.ok;
}

// The layer field shows the layer the load chose; the reader's answer is no change of the user's
// wish: the document stays.
void Editor::ShowLoadedLayer(const LoadResult& result) {
    if (!result.LayerField) return;
    m_view.LabeledEditLayer = *result.LayerField;
    m_session.Settings.EditLayer = *result.LayerField;
    Apply();
}

LoadRequest Editor::LoadRequestFor(const OpenFiles& files) const {
    LoadRequest request;
    request.BaseName = files.BaseName;
    request.WsFileName = files.WsFileName;
    request.Layer = m_session.Settings.EditLayer;
    request.MinDuration = m_session.Settings.MinDuration();
    request.SavedSubCurr = m_ports.Store.StoredSubCurr();
    request.CodePage = m_settings.CodePage;
    return request;
}

}  // namespace tle
