#include "files/file_stamp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "files/atomic_file.h"

namespace tle {
namespace {

// Times this close to the moment a stamp was taken may be shared by a later write: FAT and some
// network file systems keep times in steps of up to two seconds.
constexpr int64_t kCoarseTimesNs = 3'000'000'000;
// The largest subtitle file read back to compare its bytes.
constexpr size_t kLargestCompared = size_t{1} << 30;

uint64_t Word(const char* bytes) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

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

void ContentHash::Mix(uint64_t word) {
    m_value = std::rotl((m_value ^ word) * 0x9E3779B97F4A7C15ull, 29);
}

void ContentHash::Add(std::string_view bytes) {
    if (bytes.empty()) return;  // an empty view may have no bytes to point at
    m_size += bytes.size();
    if (m_pendingSize > 0) {
        const size_t take = std::min(bytes.size(), sizeof m_pending - m_pendingSize);
        std::memcpy(m_pending + m_pendingSize, bytes.data(), take);
        m_pendingSize += take;
        bytes.remove_prefix(take);
        if (m_pendingSize < sizeof m_pending) return;
        Mix(Word(m_pending));
        m_pendingSize = 0;
    }
    while (bytes.size() >= sizeof(uint64_t)) {
        Mix(Word(bytes.data()));
        bytes.remove_prefix(sizeof(uint64_t));
    }
    std::memcpy(m_pending, bytes.data(), bytes.size());
    m_pendingSize = bytes.size();
}

uint64_t ContentHash::Value() const {
    // The last bytes, zero-padded, then the size (which tells the padding from zero bytes), and a
    // final mix that spreads every bit over the whole value.
    char last[8] = {};
    std::memcpy(last, m_pending, m_pendingSize);
    ContentHash tail = *this;
    tail.Mix(Word(last));
    tail.Mix(m_size);
    uint64_t h = tail.m_value;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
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
