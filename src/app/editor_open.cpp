/*
 * Takes a film from its name to state 5, where editing begins, and back to state 1. A drop, a
 * command-line path, the open dialog and a recent label all put a name into m_files and meet in
 * OpenSequence, which finds the companion files, prepares sound and subtitles and enters editing
 * only if CheckFileReady sets FilesReady. On failure the film's name is emptied again. The methods
 * share m_files, the document's SubFileName and the view, whose changes show once Apply runs.
 */
#include "app/editor.h"

#include "audio/shot_file.h"

namespace tle {

// Only the first path counts. AcceptDrops goes off before the work starts, so a second drop is
// refused meanwhile; each failing way out turns it on again, here or in RejectDrop.
void Editor::DropFiles(const std::vector<std::string>& paths) {
    if (!m_view.AcceptDrops || m_appState > 1 || paths.empty()) return;
    m_view.AcceptDrops = false;
    m_files = OpenFiles{};
    Doc().SubFileName.clear();
    m_view.Caption = std::string(HomeCaption);
    m_view.ButtonSaveAsTxt = false;
    const DroppedFile drop = ClassifyDroppedFile(paths.front());
    switch (drop.Kind) {
        case DroppedKind::NotMedia:
            RejectDrop(drop.ErrorText);
            return;
        case DroppedKind::Subtitle:
            Doc().SubFileName = drop.SubFileName;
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

// DropFiles would go on without a word when a subtitle has no film, so that case is told here.
// RejectDrop empties the film's name, hence the question to AcceptsDrops first.
void Editor::OpenFromCommandLine(const std::string& path) {
    const DroppedFile dropped = ClassifyDroppedFile(path);
    if (dropped.Kind == DroppedKind::Subtitle && FindMediaForSubtitle(dropped.BaseName).empty()) {
        if (!AcceptsDrops()) return;
        RejectDrop(NoMediaForSubtitleMessage(path));
        return;
    }
    DropFiles({path});
}

void Editor::RejectDrop(const std::string& message) {
    ShowError(message);
    m_files.VideoFileName.clear();
    CheckFileReady();
    m_view.AcceptDrops = true;
    Apply();
}

void Editor::OpenSequence() {
    if (!m_files.VideoFileName.empty()) {
        // This replaces the whole of m_files, not just the companion names.
        m_files = LocateCompanionFiles(m_files.VideoFileName, *m_companions);
        if (!m_files.FilmFolderWritable && !PlaceSubtitleAwayFromFilm()) {
            Doc().SubFileName.clear();
            m_files.VideoFileName.clear();
        } else if (!PreparatoryWork()) {
            Doc().SubFileName.clear();
        }
    }
    CheckFileReady();
    if (m_files.FilesReady) {
        FileHistoryRefresh(m_files.VideoFileName);
        TransForm1State(5);
        return;
    }
    // The name goes only after the first check, and the check runs again because the buttons and
    // the caption are derived from m_files.
    m_files.VideoFileName.clear();
    CheckFileReady();
}

// The film's folder cannot be written: its subtitle goes to a folder the user chooses, told once (a
// folder that already holds this film's subtitle is taken without a word). False when the user
// cancelled or the folder cannot take it (told).
bool Editor::PlaceSubtitleAwayFromFilm() {
    const SubtitlePlace place = OfferSubtitleFolder(m_files, m_ports.Store.SubtitleFolder(), *m_companions);
    std::string folder = place.Folder;
    if (place.Ask) {
        m_ports.Dialogs.ShowMessage(place.Message + "接下来可以另选文件夹。");
        folder = m_ports.Host.AskFolder("选择保存字幕文件的文件夹", place.Folder);
        if (folder.empty()) return false;
        if (!m_companions->CanWriteFolder(folder)) {
            ShowError(FolderNotWritableMessage(folder));
            return false;
        }
        // The folder was tested above, so an unwritable one is not remembered. Failing to remember
        // it is told, but the film still opens with it.
        if (!m_ports.Store.StoreSubtitleFolder(folder)) ShowError(m_ports.Store.LastError());
    }
    if (auto error = MoveSubtitleTo(m_files, folder)) {
        ShowError(*error);
        return false;
    }
    return true;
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

void Editor::LabelNewFileClick() {
    if (Busy()) return;
    // The names and subtitles are emptied before the dialog shows, so cancelling it does not bring
    // them back.
    PrepareOpenDialog();
    const std::string chosen = m_ports.Host.AskMediaFile();
    if (chosen.empty()) return;
    m_files.VideoFileName = chosen;
    FileTranslate();
}

// The index counts from 1 to 6, while LabelHistory counts from 0.
void Editor::OpenRecent(int index) {
    if (Busy() || index < 1 || index > 6) return;
    m_files.VideoFileName = m_ports.Store.RecentFile(index);
    FileTranslate();
}

// More than a query: files that are not ready also send the window to state 1.
void Editor::CheckFileReady() {
    const FileReadiness ready = tle::CheckFileReady(m_files, Doc().SubFileName);
    m_files.FilesReady = ready.FilesReady;
    if (!ready.FilesReady) TransForm1State(1);
    m_view.ButtonAutoAdjBegin = m_view.ButtonSkipR = m_view.ButtonSkipB = ready.FilesReady;
    m_view.ButtonAutoTime = ready.FilesReady && m_ports.Speech != nullptr;
    // Dialogue only starts at the first subtitle.
    if (ready.FilesReady && m_playback.Modes.DialogOnly && !Doc().Subs.empty())
        m_session.Engine.InitializeSubCurr(0);
    m_view.Caption = ready.Caption;
    if (ready.FilesReady && Doc().ReadOnly) m_view.Caption += "（只读）";
    m_view.ButtonSaveAsTxt = ready.SaveAsTxtEnabled;
    Apply();
    if (ready.FilesReady) PaintBoxTolerPaint();
}

void Editor::FileHistoryRefresh(const std::string& addFileName) {
    const FileHistory history = m_ports.Store.RefreshHistory(addFileName);
    if (history.StoreFailed) ShowError(m_ports.Store.LastError());
    for (size_t i = 0; i < 6; ++i)
        m_view.LabelHistory[i] = history.Files[i];
    // Above state 1 the names are updated, but which labels show stays untouched.
    if (m_appState > 1) return;
    m_view.LabelNewFile = true;
    // A label is offered exactly while it names a file that is still there.
    for (size_t i = 0; i < 6; ++i)
        m_view.LabelHistoryShown[i] = !history.Files[i].empty();
    Apply();
    m_ports.Host.FormResize();
}

void Editor::ImageHomeClick(bool lightPixel, bool shiftHeld) {
    if (Busy()) return;
    if (m_appState < 5) {
        TransForm1State(1);
        return;
    }
    // From state 5 up, only a click on a light pixel leaves editing.
    if (!lightPixel) return;
    TransForm1State(1);
    // Still editing when a held mouse button refused the request: nothing may be deleted then.
    if (m_appState != 1 || !shiftHeld) return;
    DeleteCompanionFiles(m_files);
    RemoveShotFile(m_files.ShotsFileName);
    m_files.VideoFileName.clear();
    if (!m_ports.Store.ForgetRecentFile(1)) ShowError(m_ports.Store.LastError());
    FileHistoryRefresh("");
}

void Editor::PrepareOpenDialog() {
    m_view.Caption = std::string(HomeCaption);
    // Editing is left while names and subtitles are still there; emptying them first would hand
    // that step an empty document.
    TransForm1State(1);
    m_view.ButtonSaveAsTxt = false;
    m_files = OpenFiles{};
    Doc().SubFileName.clear();
    m_session.Place.PlayPos = 0;
    Doc().Subs.clear();
    Timeline().Tolerances.clear();
    Apply();
}

void Editor::ImageBackgroundDblClick() {
    if (Busy()) return;
    const bool home = m_appState == 1;
    // A double click counts as two in any state, unless busy.
    m_stats.ClickCount += 2;
    if (home) LabelNewFileClick();
}

}  // namespace tle
