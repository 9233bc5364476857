#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tle {

// A running hash of a file's bytes, fed in pieces as they are read or written. It takes the bytes
// eight at a time: a whole subtitle file is hashed at every save and every read.
class ContentHash {
public:
    void Add(std::string_view bytes);
    uint64_t Value() const;
    uint64_t Size() const { return m_size; }

private:
    void Mix(uint64_t word);

    uint64_t m_value = 14695981039346656037ull;
    uint64_t m_size = 0;
    char m_pending[8] = {};  // the bytes of a word not yet whole
    size_t m_pendingSize = 0;
};

uint64_t HashOf(std::string_view bytes);

// What this program last read or wrote of a file: which file it was, its size and times, and a hash
// of its bytes. A file that another program has written since differs in one of them; where the
// times are too coarse to tell (a write within the same tick of the file system's clock), the bytes
// decide.
struct FileStamp {
    bool Known = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    int64_t Size = -1;
    int64_t ModifiedNs = 0;
    int64_t ChangedNs = 0;
    int64_t TakenNs = 0;  // the wall clock when the stamp was taken
    uint64_t Hash = 0;    // of the bytes, Size of them
};

// The stamp of the file that ST describes, whose bytes hash to HASH.
FileStamp StampOfStat(const struct stat& st, uint64_t hash);
// The same for the file at PATH (through a symbolic link, the file it names).
FileStamp StampOfPath(const std::string& path, uint64_t hash);

enum class DiskCheck {
    kSame,     // still the file of the stamp (or the same bytes again)
    kMissing,  // no file there now
    kChanged,  // another content: BYTES holds it
};

// Looks whether the file at PATH is still the one STAMP describes. A file of another identity or
// time whose bytes are still the stamp's is the same: STAMP then takes its new identity. A file
// that cannot be read counts as changed, with no bytes.
DiskCheck CheckAgainstStamp(const std::string& path, FileStamp& stamp, std::optional<std::string>& bytes);

}  // namespace tle
