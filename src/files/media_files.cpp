/*
 * Decides which files belong together around a film: names derived from it, the film that matches
 * a dropped subtitle, whether a set is complete, and the list of recent files. A dropped path is
 * first classified by name, then a subtitle is resolved to its film by listing the folder; the
 * film's name in turn yields the companion names that the readiness check and the deletion work
 * on. Nothing is cached here, so each answer reflects the disk at the moment of the call.
 */
#include "files/media_files.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "files/ini_file.h"

namespace tle {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Position of the "." that starts the extension of the path's file name, if any.
std::string::size_type ExtensionDot(const std::string& path) {
    const auto slash = path.rfind('/');
    const auto nameStart = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = path.rfind('.');
    // A dot in a folder name or at the very start of the file name does not count. For "/v.1/film"
    // the last dot is at 2 and the name starts at 5, so there is no extension.
    if (dot == std::string::npos || dot <= nameStart) return std::string::npos;
    return dot;
}

std::string CompanionName(const std::string& baseName, std::string_view ext, std::string_view mediaExt) {
    // Without the extra ".tle" a film that is itself a "wav" would get its own name as companion:
    // "a.wav" yields "a.tle.wav", while "a.mkv" yields "a.wav".
    if (Lower(ext) == Lower(mediaExt)) return baseName + ".tle." + std::string(ext);
    return baseName + "." + std::string(ext);
}

}  // namespace

bool IsExistingFile(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // The error_code overload turns a failed lookup, such as an unreadable folder, into false
    // instead of an exception.
    return fs::is_regular_file(fs::path(path), ec);
}

bool IsKnownMediaExtension(std::string_view extension) {
    const std::string lower = Lower(extension);
    // Only the argument is lowered, so entries of MediaExtensions must be lower case and carry no
    // dot.
    return std::find(MediaExtensions.begin(), MediaExtensions.end(), lower) != MediaExtensions.end();
}

OpenFiles DeriveCompanionNames(const std::string& videoFileName) {
    OpenFiles files;
    files.VideoFileName = videoFileName;
    const auto dot = ExtensionDot(videoFileName);
    files.BaseName = dot == std::string::npos ? videoFileName : videoFileName.substr(0, dot);
    const std::string mediaExt = dot == std::string::npos ? std::string() : videoFileName.substr(dot + 1);
    files.WavFileName = CompanionName(files.BaseName, "wav", mediaExt);
    files.WsFileName = CompanionName(files.BaseName, "ws", mediaExt);
    files.AiFileName = CompanionName(files.BaseName, "ai", mediaExt);
    files.ShotsFileName = CompanionName(files.BaseName, "shots", mediaExt);
    return files;
}

std::string NotMediaMessage(const std::string& path) {
    const auto dot = ExtensionDot(path);
    const std::string shown =
        dot == std::string::npos ? path : path.substr(0, dot + 1) + Lower(path.substr(dot + 1));
    return "　　" + shown + " 既不是视频、音频文件，也不是字幕文件。";
}

std::string SeveralSubtitlesMessage() {
    return "　　字幕文件有多个，需要清理。";
}

std::string NoMediaForSubtitleMessage(const std::string& subtitlePath) {
    return "　　" + subtitlePath +
           " 旁边没有同名的视频或音频文件。\r\r　　请把字幕文件和影片放在同一文件夹，并使用相同的文件名。";
}

DroppedFile ClassifyDroppedFile(const std::string& path) {
    DroppedFile drop;
    std::error_code ec;
    // Folders are refused before the extension is looked at, so a folder called "x.ass" is not
    // taken for a subtitle. A path that does not exist passes this test and is judged by its name
    // alone.
    if (path.empty() || fs::is_directory(fs::path(path), ec)) {
        drop.ErrorText = NotMediaMessage(path);
        return drop;
    }
    // All four subtitle endings are four bytes long including the dot, which is why the last four
    // bytes suffice here and the same four are cut off for BaseName.
    const std::string tail = path.size() >= 4 ? Lower(path.substr(path.size() - 4)) : std::string();
    if (tail == ".txt" || tail == ".srt" || tail == ".ass" || tail == ".ssa") {
        drop.Kind = DroppedKind::Subtitle;
        drop.SubFileName = path;
        drop.BaseName = path.substr(0, path.size() - 4);
        return drop;
    }
    const auto dot = ExtensionDot(path);
    if (dot == std::string::npos || !IsKnownMediaExtension(path.substr(dot + 1))) {
        drop.ErrorText = NotMediaMessage(path);
        return drop;
    }
    drop.Kind = DroppedKind::Media;
    drop.VideoFileName = path.substr(0, dot + 1) + Lower(path.substr(dot + 1));
    return drop;
}

std::string FindMediaForSubtitle(const std::string& baseName) {
    const fs::path base(baseName);
    const std::string stem = base.filename().string() + ".";
    fs::path folder = base.parent_path();
    if (folder.empty()) folder = ".";
    // One listing of the folder: the extension matches in any case, the name itself exactly.
    std::vector<std::string> candidates;
    std::error_code ec;
    // A listing that fails, at the start or midway, ends the loop quietly; the names gathered
    // until then are still considered.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > stem.size() && name.starts_with(stem) && IsExistingFile(it->path().string()))
            candidates.push_back(name.substr(stem.size()));
    }
    // Directory order is unspecified. Sorting makes the pick repeatable when names differ only in
    // case: with "MKV" and "Mkv" present, "MKV" wins.
    std::sort(candidates.begin(), candidates.end());
    // The order of MediaExtensions sets the priority between several films of one name. Within one
    // extension the exact lower-case spelling goes first, then other spellings in sorted order,
    // and the name is returned as spelled on disk.
    for (std::string_view ext : MediaExtensions) {
        if (std::find(candidates.begin(), candidates.end(), ext) != candidates.end())
            return baseName + "." + std::string(ext);
        for (const auto& candidate : candidates)
            if (Lower(candidate) == ext) return baseName + "." + candidate;
    }
    return {};
}

// A ".txt" beside the film is not counted, although ClassifyDroppedFile accepts one as a subtitle.
// The suffixes are tested in lower case only.
int CountSubtitleFiles(const std::string& baseName) {
    int count = 0;
    for (const char* ext : {".srt", ".ssa", ".ass"})
        count += IsExistingFile(baseName + ext) ? 1 : 0;
    return count;
}

// A subtitle without a matching film leaves the outcome with neither a film nor an error text, so
// a caller has to treat that as a case of its own. Several subtitles are reported only once a film
// was found.
DropOutcome ResolveDroppedFile(const std::string& path) {
    const DroppedFile drop = ClassifyDroppedFile(path);
    DropOutcome outcome;
    if (drop.Kind == DroppedKind::NotMedia) {
        outcome.ErrorText = drop.ErrorText;
    } else if (drop.Kind == DroppedKind::Media) {
        outcome.VideoFileName = drop.VideoFileName;
    } else if (std::string media = FindMediaForSubtitle(drop.BaseName); !media.empty()) {
        if (CountSubtitleFiles(drop.BaseName) > 1) {
            outcome.ErrorText = SeveralSubtitlesMessage();
        } else {
            outcome.VideoFileName = std::move(media);
        }
    }
    return outcome;
}

FileReadiness CheckFileReady(const OpenFiles& files, const std::string& subFileName) {
    FileReadiness result;
    // ShotsFileName is not required here, so a film without it still counts as ready.
    result.FilesReady = IsExistingFile(files.VideoFileName) && IsExistingFile(files.WavFileName) &&
                        IsExistingFile(files.WsFileName) && IsExistingFile(files.AiFileName) &&
                        IsExistingFile(subFileName);
    if (result.FilesReady) {
        result.Caption = fs::path(subFileName).filename().string() + " - " + std::string(HomeCaption);
    } else {
        result.Caption = std::string(HomeCaption);
    }
    // This does not depend on FilesReady: a subtitle alone is enough, as long as no text file of
    // the base name exists yet.
    result.SaveAsTxtEnabled =
        IsExistingFile(subFileName) && !files.BaseName.empty() && !IsExistingFile(files.BaseName + ".txt");
    return result;
}

std::array<std::string, 6> RefreshHistory(const std::string& addFn, const std::array<std::string, 6>& stored,
                                          const FileExistsCheck& exists) {
    // Seven slots hold the new name ahead of the six stored ones. With A to F stored, all
    // existing, adding G gives G, A, B, C, D, E and F drops out.
    std::array<std::string, 7> slots;
    slots[0] = addFn;
    std::copy(stored.begin(), stored.end(), slots.begin() + 1);
    // The earlier of two equal names survives, so reopening a listed file moves it to the front:
    // adding B to A, B, C gives B, A, C.
    for (size_t i = 0; i < slots.size(); ++i)
        for (size_t j = i + 1; j < slots.size(); ++j)
            if (!slots[i].empty() && slots[j] == slots[i]) slots[j].clear();
    std::array<std::string, 6> list;
    size_t next = 0;
    // Blanked, empty and vanished entries are skipped, which closes the gaps; unused places at the
    // end stay empty.
    for (const auto& slot : slots)
        if (next < list.size() && !slot.empty() && exists(slot)) list[next++] = slot;
    return list;
}

FileHistory FileHistoryRefresh(IniFile& ini, const std::string& addFn) {
    std::array<std::string, 6> stored;
    for (size_t i = 0; i < stored.size(); ++i)
        stored[i] = ini.ReadString("File", "File" + std::to_string(i + 1), "");
    FileHistory history;
    // A name with a line break cannot be kept in the settings file; it is left out of the list.
    history.Files = RefreshHistory(addFn, stored, [](const std::string& path) {
        // WriteStrings rejects the whole batch for one such value, so a single bad name would keep
        // the other five from being stored.
        return path.find_first_of("\r\n") == std::string::npos && IsExistingFile(path);
    });
    // An unchanged list causes no write, so a settings file that cannot be written goes unreported
    // until there is something to store.
    if (history.Files == stored) return history;
    std::vector<std::pair<std::string, std::string>> values;
    // All six keys are written, empty ones too; otherwise a shortened list would leave old names
    // behind in the last keys.
    for (size_t i = 0; i < history.Files.size(); ++i)
        values.emplace_back("File" + std::to_string(i + 1), history.Files[i]);
    history.StoreFailed = !ini.WriteStrings("File", values);
    return history;
}

void DeleteCompanionFiles(const OpenFiles& files) {
    for (const std::string* name : {&files.AiFileName, &files.WsFileName, &files.WavFileName}) {
        if (name->empty() || *name == files.VideoFileName) continue;
        std::error_code ec;
        // The comparison of names above misses the film reached by another path or through a link;
        // this one compares the files themselves. When it cannot tell, it yields false and the
        // removal is attempted.
        if (fs::equivalent(fs::path(*name), fs::path(files.VideoFileName), ec)) continue;
        // Removal is best effort: a missing or undeletable companion is passed over and the loop
        // goes on.
        fs::remove(fs::path(*name), ec);
    }
}

}  // namespace tle
