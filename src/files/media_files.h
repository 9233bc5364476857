#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace tle {

class IniFile;

// The window caption on the home screen.
inline constexpr std::string_view HomeCaption = "塔维克时间轴 V3.2";

// The extensions recognised as media, in the order the media of a dropped subtitle is sought.
inline constexpr size_t kVideoExtensionCount = 54;
inline constexpr std::array<std::string_view, 74> MediaExtensions = {
    // video group
    "3g2", "3gp", "3gp2", "3gpp", "aac", "ac3", "aif", "aifc", "aiff", "alac", "amr", "aob", "ape", "avi",
    "bdmv", "divx", "dv", "evo", "f4v", "flv", "hdmov", "ifo", "m1v", "m2p", "m2t", "m2ts", "m2v", "m4v",
    "mk3d", "mkv", "mov", "mp2v", "mp4", "mp4v", "mpe", "mpeg", "mpg", "mpv2", "mts", "mxf", "ogm", "mgv",
    "ram", "rec", "rm", "rmvb", "ssif", "tp", "tps", "trp", "ts", "vob", "webm", "wtv",
    // sound group
    "amv", "asf", "caf", "cda", "dts", "flac", "m4a", "mka", "mlp", "mp3", "mpl", "oga", "ogg", "opus", "ra",
    "spx", "tak", "tta", "wav", "wv"};

// Any case: "MKV" counts.
bool IsKnownMediaExtension(std::string_view extension);

// The media file and the companion files made beside it, and whether all of them and the subtitle
// file were found by the last readiness check.
struct OpenFiles {
    std::string VideoFileName;
    std::string BaseName;
    std::string WavFileName;
    std::string WsFileName;
    std::string AiFileName;
    std::string ShotsFileName;  // the film's shot changes, made when it is first edited
    bool FilesReady = false;
    // A film in a folder that cannot be written: its companions in the user's cache
    // (LocateCompanionFiles), its subtitle in a folder the user chose.
    bool FilmFolderWritable = true;
    bool CompanionsInCache = false;
};

// BaseName is the media path without the extension of its file name: a "." in a folder name or
// at the start of the file name is no extension, and a name without one keeps the whole path.
// A companion whose extension equals the media's own (a WAV, or any file picked under the
// "有声媒体" filter) gets ".tle" before its extension, so the user's media is never rewritten
// or deleted as a companion.
OpenFiles DeriveCompanionNames(const std::string& videoFileName);

// A file dropped on the home screen.
enum class DroppedKind { Subtitle, Media, NotMedia };
struct DroppedFile {
    DroppedKind Kind = DroppedKind::NotMedia;
    std::string SubFileName;    // Subtitle: the path as dropped
    std::string BaseName;       // Subtitle: the path without its four-character extension
    std::string VideoFileName;  // Media: the path with its extension in lower case
    std::string ErrorText;      // NotMedia: the message for the user
};
// A folder or a path without a recognised extension is NotMedia.
DroppedFile ClassifyDroppedFile(const std::string& path);

// "　　" + path + " 既不是视频、音频文件，也不是字幕文件。" (path with its extension in lower case)
std::string NotMediaMessage(const std::string& path);
// "　　字幕文件有多个，需要清理。"
std::string SeveralSubtitlesMessage();
// A subtitle file opened from the file manager with no film of its base name beside it.
std::string NoMediaForSubtitleMessage(const std::string& subtitlePath);

// The media beside a dropped subtitle: BaseName + "." + each of MediaExtensions in order, the
// first that is an existing file. The extension's case on disk does not matter (film.MKV is found,
// an exact lower-case name wins). Empty when none exists.
std::string FindMediaForSubtitle(const std::string& baseName);
// How many of BaseName + ".srt", ".ssa", ".ass" exist; more than one is refused for a dropped subtitle.
int CountSubtitleFiles(const std::string& baseName);

// The whole decision on a dropped path: the media to open, or the message to show, or neither
// (a subtitle without a media beside it ends quietly on the home screen).
struct DropOutcome {
    std::string VideoFileName;
    std::string ErrorText;
};
DropOutcome ResolveDroppedFile(const std::string& path);

// What the readiness check decides; the window applies it.
struct FileReadiness {
    bool FilesReady = false;
    bool SaveAsTxtEnabled = false;  // the subtitle file exists and BaseName + ".txt" does not
    std::string Caption;            // subtitle file name + " - " + HomeCaption, or HomeCaption
};
FileReadiness CheckFileReady(const OpenFiles& files, const std::string& subFileName);

// The recent-files list: ADD_FN (may be empty) on top, then the stored entries; later duplicates
// (exact text) and entries that are no existing file drop out, the rest move up; six at most.
using FileExistsCheck = std::function<bool(const std::string&)>;
std::array<std::string, 6> RefreshHistory(const std::string& addFn, const std::array<std::string, 6>& stored,
                                          const FileExistsCheck& exists);
// Reads "File1".."File6" of section "File", refreshes them as above and stores them when they
// changed. When storing fails, StoreFailed is set and ini.LastError() holds the message; the list
// is returned either way.
struct FileHistory {
    std::array<std::string, 6> Files;
    bool StoreFailed = false;
};
FileHistory FileHistoryRefresh(IniFile& ini, const std::string& addFn);

// Shift+click on the home button: removes AiFileName, WsFileName and WavFileName in that order,
// never a name that is the media itself. Missing files are no error.
void DeleteCompanionFiles(const OpenFiles& files);

// A regular file (or a link to one) exists at PATH.
bool IsExistingFile(const std::string& path);

}  // namespace tle
