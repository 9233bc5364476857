#include <filesystem>

#include "app/editor.h"

#include "timing/timeline.h"

namespace tle {

void Editor::DropFiles(const std::vector<std::string>& paths) {
    if (!m_view.AcceptDrops || m_appState > 1 || paths.empty()) return;
    m_view.AcceptDrops = false;
    m_files = OpenFiles{};
    m_doc.SubFileName.clear();
    m_view.Caption = std::string(HomeCaption);
    m_view.ButtonSaveAsTxt = false;
    const DroppedFile drop = ClassifyDroppedFile(paths.front());
    switch (drop.Kind) {
        case DroppedKind::NotMedia:
            RejectDrop(drop.ErrorText);
            return;
        case DroppedKind::Subtitle:
            m_doc.SubFileName = drop.SubFileName;
            m_files.VideoFileName = FindMediaForSubtitle(drop.BaseName);
            if (!m_files.VideoFileName.empty() && CountSubtitleFiles(drop.BaseName) > 1) {
                RejectDrop(SeveralSubtitlesMessage());
                return;
            }
            break;
        case DroppedKind::Media:
            m_files.VideoFileName = drop.VideoFileName;
            break;
    }
    OpenSequence();
    if (!m_files.FilesReady) m_view.AcceptDrops = true;
    Apply();
}

void Editor::RejectDrop(const std::string& message) {
    m_ports.Dialogs.ShowError(message);
    m_files.VideoFileName.clear();
    CheckFileReady();
    m_view.AcceptDrops = true;
    Apply();
}

void Editor::OpenSequence() {
    if (!m_files.VideoFileName.empty()) {
        m_files = DeriveCompanionNames(m_files.VideoFileName);
        if (!m_ports.Hooks.PreparatoryWork(m_files)) m_doc.SubFileName.clear();
    }
    CheckFileReady();
    if (m_files.FilesReady) {
        FileHistoryRefresh(m_files.VideoFileName);
        TransForm1State(5);
        return;
    }
    m_files.VideoFileName.clear();
    CheckFileReady();
}

void Editor::FileTranslate() {
    if (m_files.VideoFileName.empty()) return;
    m_view.LabelNewFile = false;
    m_view.LabelHistoryShown.fill(false);
    m_view.AcceptDrops = false;
    Apply();
    OpenSequence();
    if (!m_files.FilesReady) {
        m_view.AcceptDrops = m_appState <= 1;
        Apply();
    }
}

void Editor::OpenRecent(int index) {
    if (index < 1 || index > 6) return;
    m_files.VideoFileName = m_ports.Profile.ReadString("File", "File" + std::to_string(index), "");
    FileTranslate();
}

void Editor::CheckFileReady() {
    const FileReadiness ready = tle::CheckFileReady(m_files, m_doc.SubFileName);
    m_files.FilesReady = ready.FilesReady;
    if (ready.FilesReady) {
        if (m_ports.Hooks.DialogOnly() && !m_doc.Subs.empty()) m_ports.Hooks.InitializeSubCurr(0);
    } else {
        TransForm1State(1);
    }
    m_view.ButtonAutoAdjBegin = m_view.ButtonSkipR = m_view.ButtonSkipB = ready.FilesReady;
    m_view.Caption = ready.Caption;
    m_view.ButtonSaveAsTxt = ready.SaveAsTxtEnabled;
    Apply();
}

void Editor::FileHistoryRefresh(const std::string& addFileName) {
    const FileHistory history = tle::FileHistoryRefresh(m_ports.Profile, addFileName);
    if (history.StoreFailed) m_ports.Dialogs.ShowError(m_ports.Profile.LastError());
    for (size_t i = 0; i < 6; ++i)
        m_view.LabelHistory[i] = history.Files[i];
    if (m_appState > 1) return;
    m_view.LabelNewFile = true;
    // A label is offered exactly while it names a file that is still there.
    for (size_t i = 0; i < 6; ++i)
        m_view.LabelHistoryShown[i] = !history.Files[i].empty();
    Apply();
    m_ports.Host.FormResize();
}

void Editor::ImageHomeClick(bool lightPixel, bool shiftHeld) {
    if (m_appState < 5) {
        TransForm1State(1);
        return;
    }
    if (!lightPixel) return;
    TransForm1State(1);
    // Still editing when a held mouse button refused the request: nothing may be deleted then.
    if (m_appState != 1 || !shiftHeld) return;
    DeleteCompanionFiles(m_files);
    m_files.VideoFileName.clear();
    if (!m_ports.Profile.WriteString("File", "File1", ""))
        m_ports.Dialogs.ShowError(m_ports.Profile.LastError());
    FileHistoryRefresh("");
}

void Editor::PrepareOpenDialog() {
    m_view.Caption = std::string(HomeCaption);
    TransForm1State(1);
    m_view.ButtonSaveAsTxt = false;
    m_files = OpenFiles{};
    m_doc.SubFileName.clear();
    m_playPos = 0;
    m_doc.Subs.clear();
    m_ports.Hooks.ClearTolerances();
    Apply();
}

void Editor::ImageBackgroundDblClick() {
    m_stats.ClickCount += 2;
}

void Editor::ApplyChangedOptions(int code) {
    if (code <= 0) return;
    const int remembered = m_appState;
    TransForm1State(1);
    if (m_appState != 1) return;  // a held mouse button refused leaving editing
    if (code >= 10 && !m_files.VideoFileName.empty()) {
        std::error_code ec;
        std::filesystem::remove(m_files.WsFileName, ec);
        if (!m_ports.Hooks.PreparatoryWork(m_files)) m_doc.SubFileName.clear();
    }
    CheckFileReady();
    if (remembered < 5 || !m_files.FilesReady) return;
    // Hidden bars come back only over a loaded document: enter editing first, then hide them.
    TransForm1State(5);
    if (remembered > 5 && m_appState == 5) TransForm1State(remembered);
}

void Editor::LabeledEditLayerChange() {
    // An SRT file has no layers: emptying its subtitles would let the next save write an empty file.
    if (m_doc.SubFormat == kSrt) return;
    // Until the next load no subtitle is shown and a save reproduces the file; the map must not
    // point into the emptied list.
    m_doc.Subs.clear();
    FillWavSelect(m_timeline.WavSelect, m_doc.Subs);
    m_timeline.CursorSub = -1;
    m_ports.Hooks.ClearTolerances();
}

}  // namespace tle
