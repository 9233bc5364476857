/*
 * Keeps a film's shot changes in a text companion and hands them back while the film's size is
 * unchanged. ShotChangesOfFilm drives it: it takes the size, tries the companion, and decodes the
 * picture only when that is not usable, then writes the result back. Reading, writing and removing
 * all test the first line before they treat a file as ours. ShotFileText and ParseShots must agree
 * word for word, so a change to one needs the other.
 */
#include "audio/shot_file.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/shot_detection.h"
#include "files/atomic_file.h"

namespace tle {
namespace {

// Only the first bytes are needed to tell ours from a user's file.
bool StartsWithMark(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // An empty file or one that cannot be opened gives false, so it counts as the user's and is
    // left alone.
    return in && std::getline(in, line) && line.rfind(kShotFileMarkStem, 0) == 0;
}

// Expects IN just past the mark line. On failure SHOTS may be partly filled, so the caller must
// discard it.
bool ParseShots(std::istream& in, uint64_t mediaBytes, ShotChanges& shots) {
    std::string word;
    uint64_t bytes = 0;
    double frameMs = 0;
    int64_t count = -1;
    if (!(in >> word) || word != "media-bytes" || !(in >> bytes) || bytes != mediaBytes) return false;
    // NaN would slip through both range comparisons, hence the separate finite test.
    if (!(in >> word) || word != "frame-ms" || !(in >> frameMs) || !std::isfinite(frameMs) || frameMs < 1 ||
        frameMs > 1000)
        return false;
    if (!(in >> word) || word != "shots" || !(in >> count) || count < 0) return false;
    shots.FrameMs = frameMs;
    shots.Shots.clear();
    // COUNT is not used to reserve memory: a garbled huge count simply fails at the first missing
    // number.
    for (int64_t i = 0; i < count; ++i) {
        int64_t ms = -1;
        // Times must be above 0 and strictly rising: 1001, 5005 passes, 5005, 5005 does not.
        if (!(in >> ms) || ms <= 0 || (!shots.Shots.empty() && ms <= shots.Shots.back())) return false;
        shots.Shots.push_back(ms);
    }
    return (in >> word) && word == "end" && !(in >> word);
}

}  // namespace

ShotFileRead ReadShotFile(const std::string& path, uint64_t mediaBytes) {
    ShotFileRead read;
    std::error_code e;
    if (!std::filesystem::exists(path, e)) return read;
    if (!std::filesystem::is_regular_file(path, e) || !StartsWithMark(path)) {
        read.State = ShotFileState::NotOurs;
        return read;
    }
    std::ifstream in(path, std::ios::binary);
    std::string mark;
    std::getline(in, mark);
    // The whole line must match here, so a file with the stem but another version number ends as
    // Damaged and is made again.
    const bool current = mark == kShotFileMark;
    read.State =
        current && ParseShots(in, mediaBytes, read.Shots) ? ShotFileState::Usable : ShotFileState::Damaged;
    if (read.State != ShotFileState::Usable) read.Shots = {};
    return read;
}

std::string ShotFileText(const ShotChanges& shots, uint64_t mediaBytes) {
    char frame[64];
    // 17 significant digits bring the same double back when read.
    std::snprintf(frame, sizeof frame, "%.17g", shots.FrameMs);
    std::string text = std::string(kShotFileMark) + "\nmedia-bytes " + std::to_string(mediaBytes) +
                       "\nframe-ms " + frame + "\nshots " + std::to_string(shots.Shots.size()) + "\n";
    for (int64_t ms : shots.Shots)
        text += std::to_string(ms) + "\n";
    return text + "end\n";
}

std::optional<std::string> WriteShotFile(const std::string& path, const ShotChanges& shots,
                                         uint64_t mediaBytes) {
    // Taken before the ownership test, so that test and the replacement both run under the lock.
    FileWriteLock lock;
    if (auto failed = LockForWriting(path, lock)) return failed;
    std::error_code e;
    if (std::filesystem::exists(path, e) && !StartsWithMark(path))
        return "“" + path + "”不是本程序的镜头切换文件，不会覆盖它。";
    return ReplaceFileAtomically(path, ShotFileText(shots, mediaBytes));
}

void RemoveShotFile(const std::string& path) {
    std::error_code e;
    if (std::filesystem::is_regular_file(path, e) && StartsWithMark(path)) std::filesystem::remove(path, e);
}

std::optional<uint64_t> MediaBytes(const std::string& media) {
    std::error_code e;
    const uintmax_t size = std::filesystem::file_size(media, e);
    if (e) return std::nullopt;
    return static_cast<uint64_t>(size);
}

FilmShotChanges ShotChangesOfFilm(PictureFrames& frames, const std::string& media,
                                  const std::string& shotsFile,
                                  const std::function<bool(double done)>& progress) {
    FilmShotChanges film;
    const std::optional<uint64_t> bytes = MediaBytes(media);
    std::error_code e;
    if (!bytes || !std::filesystem::is_regular_file(media, e)) {
        film.Error = "找不到媒体文件“" + media + "”。";
        return film;
    }
    const ShotFileRead read = ReadShotFile(shotsFile, *bytes);
    if (read.State == ShotFileState::Usable) {
        film.Ok = film.FromFile = true;
        film.Shots = read.Shots;
        return film;
    }
    ShotDetectionResult found = DetectShotChanges(frames, media, progress);
    switch (found.Outcome) {
        case PictureOutcome::Stopped:
            film.Stopped = true;
            return film;
        case PictureOutcome::Failed:
            film.Error = found.Error;
            return film;
        case PictureOutcome::NoPicture:
            film.Ok = true;  // a sound: nothing to keep, asking again costs only a probe
            return film;
        case PictureOutcome::Done:
            break;
    }
    film.Ok = true;
    film.Shots = std::move(found.Shots);
    // A user's file or a failed write costs only the keeping: the changes found are still returned
    // with Ok set.
    if (read.State != ShotFileState::NotOurs) {
        if (auto failed = WriteShotFile(shotsFile, film.Shots, *bytes)) film.WriteError = *failed;
    }
    return film;
}

}  // namespace tle
