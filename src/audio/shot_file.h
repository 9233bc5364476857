#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <functional>

#include "document/shot_list.h"
#include "platform/picture_frames.h"

namespace tle {

// The shot changes of a film are kept beside it, like its sound's companion files, so that a film
// is looked at once. The file is text: a first line that marks it as ours, the film's size (a film
// replaced under the same name makes it stale), the frame duration, the count and the shot times:
//
//   Tarvik shot changes 2
//   media-bytes 123456789
//   frame-ms 41.708333333333336
//   shots 2
//   1001
//   5005
//   end
inline constexpr const char* kShotFileMark = "Tarvik shot changes 2";
// Any version of the file begins so: an older one is ours too (made again, never kept).
inline constexpr const char* kShotFileMarkStem = "Tarvik shot changes ";

enum class ShotFileState {
    Missing,  // no such file: it is made
    Usable,   // ours, whole and for this film
    Damaged,  // ours but cut short, garbled or for another film: made again
    NotOurs,  // a file of the user's under that name: never written over, never removed
};

struct ShotFileRead {
    ShotFileState State = ShotFileState::Missing;
    ShotChanges Shots;  // when Usable
};

// Reads PATH, the companion of the film of MEDIABYTES bytes.
ShotFileRead ReadShotFile(const std::string& path, uint64_t mediaBytes);
// The file's text for SHOTS of the film of MEDIABYTES bytes.
std::string ShotFileText(const ShotChanges& shots, uint64_t mediaBytes);
// Writes the companion whole or not at all; never over a file that is not ours. The reason on failure.
std::optional<std::string> WriteShotFile(const std::string& path, const ShotChanges& shots,
                                         uint64_t mediaBytes);
// Removes PATH when it is ours (the delete-companions action); a user's file stays.
void RemoveShotFile(const std::string& path);
// The size of the media file, nothing when it cannot be read.
std::optional<uint64_t> MediaBytes(const std::string& media);

// The shot changes of a film, from its companion when that is usable, else found in its picture and
// kept in the companion (unless a file of the user's holds that name).
struct FilmShotChanges {
    bool Ok = false;        // SHOTS holds the film's shot changes (none for a sound without picture)
    bool Stopped = false;   // PROGRESS asked to stop
    bool FromFile = false;  // read from the companion
    ShotChanges Shots;
    std::string Error;       // why it failed
    std::string WriteError;  // found, but the companion could not be written
};
FilmShotChanges ShotChangesOfFilm(PictureFrames& frames, const std::string& media,
                                  const std::string& shotsFile,
                                  const std::function<bool(double done)>& progress);

}  // namespace tle
