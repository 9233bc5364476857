/*
 * Decides where a film's companion files and subtitles go when the film's own folder cannot be
 * written. LocateCompanionFiles probes that folder and, if the probe fails, points four companion
 * names into a per-user cache, under a key built from the film's path, size and modification time.
 * Subtitles go another way: OfferSubtitleFolder proposes a folder, and MoveSubtitleTo copies
 * existing subtitles there before it switches BaseName.
 */
#include "files/companion_location.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "files/atomic_file.h"

namespace tle {
namespace {

namespace fs = std::filesystem;

// FNV-1a, 64 bits: a short, stable name for a long key.
uint64_t Hash(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// At most MAX bytes of TEXT, never cutting a UTF-8 character.
std::string Clipped(const std::string& text, size_t max) {
    if (text.size() <= max) return text;
    size_t end = max;
    // A byte of the form 10xxxxxx continues a character, so the cut moves back to that character's
    // first byte: with MAX 64 and a two-byte character at offsets 63 and 64, 63 bytes remain.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::string Extension(const std::string& videoFileName) {
    const OpenFiles beside = DeriveCompanionNames(videoFileName);
    return beside.BaseName.size() < videoFileName.size() ? videoFileName.substr(beside.BaseName.size()) : "";
}

}  // namespace

// Tries a real file, since permission bits alone do not reveal a read-only mount. mkstemp puts the
// chosen name into PROBE, which unlink then needs.
bool SystemCompanionStore::CanWriteFolder(const std::string& folder) const {
    std::string probe = (folder.empty() ? std::string(".") : folder) + "/.tarvik-write-test-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

std::optional<FilmIdentity> SystemCompanionStore::Identify(const std::string& film) const {
    struct stat st {};
    if (::stat(film.c_str(), &st) != 0) return std::nullopt;
    return FilmIdentity{static_cast<uintmax_t>(st.st_size),
                        static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// Links are resolved so that one film reached by several paths gets one cache key; on an error the
// path is used as given.
std::string SystemCompanionStore::AbsolutePath(const std::string& film) const {
    std::error_code ec;
    const fs::path path = fs::weakly_canonical(fs::absolute(film, ec), ec);
    return ec ? film : path.string();
}

std::string SystemCompanionStore::CacheFolder() const {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // A relative value is ignored, as it would move the cache with the working directory.
    if (cache && cache[0] == '/') return std::string(cache) + "/tarvik";
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.cache/tarvik";
}

std::string SystemCompanionStore::HomeFolder() const {
    const char* home = std::getenv("HOME");
    return home && home[0] == '/' ? std::string(home) : std::string();
}

bool SystemCompanionStore::MakeFolder(const std::string& folder) const {
    std::error_code ec;
    // True only when the folder was created just now: an existing one keeps its permissions, and
    // still counts as success below.
    if (fs::create_directories(folder, ec)) fs::permissions(folder, fs::perms::owner_all, ec);
    return fs::is_directory(folder, ec);
}

void SystemCompanionStore::RemoveOthers(const std::string& folder, const std::string& prefix,
                                        const std::string& keep) const {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || name.rfind(keep, 0) == 0) continue;
        if (entry.is_regular_file(ec)) fs::remove(entry.path(), ec);
    }
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FilmStem(const std::string& videoFileName) {
    const std::string base = DeriveCompanionNames(videoFileName).BaseName;
    const auto slash = base.rfind('/');
    return slash == std::string::npos ? base : base.substr(slash + 1);
}

std::string CacheKeyPrefix(const std::string& absolutePath) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Hash(absolutePath)));
    // The stem is for people, the hash tells apart films of the same name in different folders.
    // Clipping to 64 bytes leaves room for the hashes and an extension in the file name.
    return Clipped(FilmStem(absolutePath), 64) + "-" + hex + "-";
}

std::string CacheKey(const std::string& absolutePath, const FilmIdentity& identity) {
    // The line break keeps the two numbers apart: sizes and times 1, 23 and 12, 3 would otherwise
    // hash the same text.
    const uint64_t h = Hash(std::to_string(identity.Size) + '\n' + std::to_string(identity.ModifiedNs));
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08llx", static_cast<unsigned long long>(h & 0xFFFFFFFFu));
    return CacheKeyPrefix(absolutePath) + hex;
}

OpenFiles LocateCompanionFiles(const std::string& videoFileName, const CompanionStore& store) {
    OpenFiles files = DeriveCompanionNames(videoFileName);
    files.FilmFolderWritable = store.CanWriteFolder(FolderOf(videoFileName));
    if (files.FilmFolderWritable) return files;
    const std::string cache = store.CacheFolder();
    const std::optional<FilmIdentity> identity = store.Identify(videoFileName);
    // Without a usable cache the names stay beside the film, with FilmFolderWritable false to tell
    // the caller.
    if (cache.empty() || !identity || !store.MakeFolder(cache)) return files;
    // The names the film would give its companions if it lay in the cache.
    const std::string absolute = store.AbsolutePath(videoFileName);
    const std::string key = CacheKey(absolute, *identity);
    // Same path but another size or time means the film was changed, so its older cache files go;
    // the dot ends the key that is kept.
    store.RemoveOthers(cache, CacheKeyPrefix(absolute), key + ".");
    const OpenFiles cached = DeriveCompanionNames(cache + "/" + key + Extension(videoFileName));
    files.WavFileName = cached.WavFileName;
    files.WsFileName = cached.WsFileName;
    files.AiFileName = cached.AiFileName;
    files.ShotsFileName = cached.ShotsFileName;
    files.CompanionsInCache = true;
    return files;
}

SubtitlePlace OfferSubtitleFolder(const OpenFiles& files, const std::string& remembered,
                                  const CompanionStore& store) {
    SubtitlePlace place;
    const std::string stem = FilmStem(files.VideoFileName);
    if (!remembered.empty() && store.CanWriteFolder(remembered)) {
        place.Folder = remembered;
        // Subtitles already there under the film's name mean the folder was settled earlier, so
        // there is no need to ask again.
        place.Ask = CountSubtitleFiles(remembered + "/" + stem) == 0;
    } else {
        place.Folder = store.HomeFolder();
    }
    place.Message = "　　" + FolderOf(files.VideoFileName) +
                    " 不能写入，字幕文件无法保存在影片旁边。\r\r　　字幕文件改用影片的名字 " + stem +
                    " 保存到 " + place.Folder + "。";
    return place;
}

std::optional<std::string> MoveSubtitleTo(OpenFiles& files, const std::string& folder) {
    // OfferSubtitleFolder yields an empty folder when HOME is unset or relative.
    if (folder.empty()) return FolderNotWritableMessage(FolderOf(files.VideoFileName));
    const std::string base = folder + "/" + FilmStem(files.VideoFileName);
    if (CountSubtitleFiles(base) == 0) {
        for (const char* ext : {".ass", ".ssa", ".srt", ".txt"}) {
            if (!IsExistingFile(files.BaseName + ext)) continue;
            bool existed = false;
            // A file already at the new place is left as it is and does not count as a failure.
            if (auto error = CopyToNewFile(files.BaseName + ext, base + ext, existed); error && !existed)
                return error;
        }
    }
    // Switched last, so that after a failed copy FILES still names the old subtitles.
    files.BaseName = base;
    return std::nullopt;
}

std::string FolderNotWritableMessage(const std::string& folder) {
    return "　　" + folder + " 不能写入，请另选文件夹。";
}

}  // namespace tle
