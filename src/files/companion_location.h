#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "files/media_files.h"

namespace tle {

// Where a film's companion files live. Beside the film when its folder can be written; else (a
// DVD, a read-only mount) in the user's cache folder, under a name made from the film's file name
// and a key of its path, size and modification time, so that a changed film is analysed afresh.
// The subtitle of such a film is kept in a folder the user chooses, under the film's name.

// What makes a film the same film.
struct FilmIdentity {
    uintmax_t Size = 0;
    int64_t ModifiedNs = 0;
};

// What the choice depends on: the file system and the user's folders.
class CompanionStore {
public:
    virtual ~CompanionStore() = default;
    // A new file can be made in FOLDER (tried, not guessed from its permissions).
    virtual bool CanWriteFolder(const std::string& folder) const = 0;
    virtual std::optional<FilmIdentity> Identify(const std::string& film) const = 0;
    // The absolute path the film is known by (the same film through any relative path).
    virtual std::string AbsolutePath(const std::string& film) const = 0;
    // $XDG_CACHE_HOME/tarvik, else ~/.cache/tarvik; empty when the user has no home.
    virtual std::string CacheFolder() const = 0;
    virtual std::string HomeFolder() const = 0;
    // Makes FOLDER (and its parents) for the user alone; false when it cannot be made.
    virtual bool MakeFolder(const std::string& folder) const = 0;
    // Removes the files of FOLDER whose names begin with PREFIX but not with KEEP.
    virtual void RemoveOthers(const std::string& folder, const std::string& prefix,
                              const std::string& keep) const = 0;
};

// The real file system and environment.
class SystemCompanionStore final : public CompanionStore {
public:
    bool CanWriteFolder(const std::string& folder) const override;
    std::optional<FilmIdentity> Identify(const std::string& film) const override;
    std::string AbsolutePath(const std::string& film) const override;
    std::string CacheFolder() const override;
    std::string HomeFolder() const override;
    bool MakeFolder(const std::string& folder) const override;
    void RemoveOthers(const std::string& folder, const std::string& prefix,
                      const std::string& keep) const override;
};

// The folder of PATH ("." for a bare file name).
std::string FolderOf(const std::string& path);
// The film's file name without its extension.
std::string FilmStem(const std::string& videoFileName);

// The cache name of a film: its file name without extension (at most 64 bytes of it), 16 hex digits
// of a hash of its absolute path and 8 of its size and modification time. The first two parts are
// the film's whatever its version (CacheKeyPrefix, ending with "-").
std::string CacheKey(const std::string& absolutePath, const FilmIdentity& identity);
std::string CacheKeyPrefix(const std::string& absolutePath);

// The film's companion names: DeriveCompanionNames beside it, or in the cache when its folder
// cannot be written (CompanionsInCache); the companions of earlier versions of the film (another
// size or time) are removed from the cache then. With no cache to turn to they stay beside it, and
// the preparation reports what it cannot make. BaseName, the subtitle's, stays beside the film.
OpenFiles LocateCompanionFiles(const std::string& videoFileName, const CompanionStore& store);

// Where the subtitle of a film in an unwritable folder goes, and whether the user is to be told.
struct SubtitlePlace {
    std::string Folder;   // offered: the remembered folder when it can be written, else home
    bool Ask = true;      // false when the remembered folder already holds this film's subtitle
    std::string Message;  // what to tell the user when asking
};
SubtitlePlace OfferSubtitleFolder(const OpenFiles& files, const std::string& remembered,
                                  const CompanionStore& store);

// Moves the subtitle of FILES into FOLDER: BaseName becomes FOLDER + "/" + the film's stem. When
// FOLDER holds no subtitle file of that name yet, the film's own subtitle and text files (.ass,
// .ssa, .srt, .txt beside it) are copied there first, so that the work goes on from them; nothing
// is ever written over. The message when a copy failed, else nothing.
std::optional<std::string> MoveSubtitleTo(OpenFiles& files, const std::string& folder);

// "　　" + folder + " 不能写入，请另选文件夹。"
std::string FolderNotWritableMessage(const std::string& folder);

}  // namespace tle
