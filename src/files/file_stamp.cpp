#include "files/file_stamp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "files/atomic_file.h"

namespace tle {
namespace {

// Times this close to the moment a stamp was taken may be shared by a later write: FAT and some
// network file systems keep times in steps of up to two seconds.
constexpr int64_t kCoarseTimesNs = 3'000'000'000;
// The largest subtitle file read back to compare its bytes.
constexpr size_t kLargestCompared = size_t{1} << 30;

int64_t Ns(const timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

int64_t NowNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Ns(now);
}

FileStamp StampOf(const struct stat& st, uint64_t hash) {
    FileStamp s;
    s.Known = true;
    s.Device = st.st_dev;
    s.Inode = st.st_ino;
    s.Size = st.st_size;
    s.ModifiedNs = Ns(st.st_mtim);
    s.ChangedNs = Ns(st.st_ctim);
    s.TakenNs = NowNs();
    s.Hash = hash;
    return s;
}

bool SameIdentity(const FileStamp& s, const struct stat& st) {
    return s.Device == st.st_dev && s.Inode == st.st_ino && s.Size == st.st_size &&
           s.ModifiedNs == Ns(st.st_mtim) && s.ChangedNs == Ns(st.st_ctim);
}

// A stamp taken within the file system's clock step of the file's last change cannot tell a write
// made in the same step.
bool InDoubt(const FileStamp& s) {
    return s.TakenNs - s.ChangedNs < kCoarseTimesNs || s.TakenNs - s.ModifiedNs < kCoarseTimesNs;
}

}  // namespace

void ContentHash::Add(std::string_view bytes) {
    uint64_t h = m_value;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    m_value = h;
    m_size += bytes.size();
}

uint64_t HashOf(std::string_view bytes) {
    ContentHash h;
    h.Add(bytes);
    return h.Value();
}

FileStamp StampOfStat(const struct stat& st, uint64_t hash) {
    return StampOf(st, hash);
}

FileStamp StampOfPath(const std::string& path, uint64_t hash) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return StampOf(st, hash);
}

DiskCheck CheckAgainstStamp(const std::string& path, FileStamp& stamp, std::optional<std::string>& bytes) {
    bytes.reset();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return DiskCheck::kMissing;
        return DiskCheck::kChanged;
    }
    if (!stamp.Known) return DiskCheck::kSame;
    if (SameIdentity(stamp, st) && !InDoubt(stamp)) return DiskCheck::kSame;
    std::string error;
    bytes = ReadFileBytes(path, kLargestCompared, error);
    if (!bytes) return DiskCheck::kChanged;
    if (static_cast<int64_t>(bytes->size()) == stamp.Size && HashOf(*bytes) == stamp.Hash) {
        // The identity looked at before the bytes were read: a change since then differs from it.
        stamp = StampOf(st, stamp.Hash);
        bytes.reset();
        return DiskCheck::kSame;
    }
    return DiskCheck::kChanged;
}

}  // namespace tle
