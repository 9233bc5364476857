#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

namespace tle {
namespace {

namespace fs = std::filesystem;
using SteadyTime = std::chrono::steady_clock::time_point;

constexpr size_t kLongestName = NAME_MAX;
constexpr const char* kBusyMessage = "另一个程序正在写入这个文件";
constexpr std::time_t kWorkFileSettledSeconds = 10;

std::string Reason(int error) {
    return std::strerror(error);
}

std::string FolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? "." : folder.string();
}

// BYTES cut to at most MAX bytes without splitting a UTF-8 character.
std::string CutUtf8(const std::string& bytes, size_t max) {
    if (bytes.size() <= max) return bytes;
    size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80)
        --n;
    return bytes.substr(0, n);
}

// ".XXXXXX.tmp": six random letters or digits.
std::string WorkSuffix() {
    return "." + RandomToken() + ".tmp";
}

int WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// A rename is only durable once the folder that holds the name is flushed too.
void SyncFolder(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Fills an open working file; returns 0 or the errno value of the failure.
using Fill = std::function<int(int fd)>;

Fill BytesOf(std::string_view bytes) {
    return [bytes](int fd) { return WriteAll(fd, bytes); };
}

Fill StreamOf(const std::function<void(ByteSink&)>& produce) {
    return [&produce](int fd) {
        int error = 0;
        ByteSink sink([fd, &error](std::string_view bytes) { return (error = WriteAll(fd, bytes)) == 0; });
        produce(sink);
        sink.Flush();
        return error;
    };
}

// Copies in pieces, so that a large file is never held in memory whole.
Fill CopyOf(const std::string& source) {
    return [&source](int fd) {
        const int in = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (in < 0) return errno;
        std::vector<char> buffer(1 << 16);
        int error = 0;
        for (;;) {
            const ssize_t n = ::read(in, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = n < 0 ? errno : 0;
                break;
            }
            if ((error = WriteAll(fd, std::string_view(buffer.data(), static_cast<size_t>(n)))) != 0) break;
        }
        ::close(in);
        return error;
    };
}

// A working file of its own beside TARGET, filled by FILL; its name and descriptor in WORK.
struct WorkFile {
    std::string name;
    int fd = -1;
};

std::optional<std::string> MakeWorkFile(const std::string& target, const Fill& fill, WorkFile& work) {
    for (int attempt = 0; attempt < 100 && work.fd < 0; ++attempt) {
        work.name = SideFileName(target, WorkSuffix());
        work.fd = ::open(work.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (work.fd < 0 && errno != EEXIST) return Reason(errno);
    }
    if (work.fd < 0) return Reason(EEXIST);
    // Held while the working file lives: a working file nobody holds was left by a writer now gone.
    ::flock(work.fd, LOCK_EX | LOCK_NB);
    if (const int error = fill(work.fd)) return Reason(error);
    return std::nullopt;
}

std::optional<std::string> Finish(WorkFile& work, bool keepFile) {
    std::optional<std::string> error;
    if (work.fd >= 0 && ::fsync(work.fd) != 0) error = Reason(errno);
    if (work.fd >= 0 && ::close(work.fd) != 0 && !error) error = Reason(errno);
    work.fd = -1;
    if (error || !keepFile) ::unlink(work.name.c_str());
    return error;
}

std::optional<std::string> Fail(WorkFile& work, std::string reason) {
    Finish(work, false);
    return reason;
}

// Gives the working file the target's permission bits and, where the system allows, its owner.
std::optional<std::string> TakeOverMode(int fd, const struct stat& old) {
    if (::fchmod(fd, old.st_mode & 07777) != 0) return Reason(errno);
    // Only root may give a file away; anyone else's save simply makes the file theirs.
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
        (void)ignored;
    }
    return std::nullopt;
}

enum class Locked { kYes, kBusy, kUnsupported };

Locked FlockUntil(int fd, SteadyTime deadline) {
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Locked::kYes;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return Locked::kUnsupported;
        if (std::chrono::steady_clock::now() >= deadline) return Locked::kBusy;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(10'000));
    }
}

bool SameFile(int fd, const std::string& path) {
    struct stat held {};
    struct stat now {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
           held.st_ino == now.st_ino;
}

bool Missing(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "文件夹";
    if (S_ISCHR(mode)) return "字符设备";
    if (S_ISBLK(mode)) return "块设备";
    if (S_ISFIFO(mode)) return "管道";
    if (S_ISSOCK(mode)) return "套接字";
    return "特殊文件";
}

}  // namespace

FileWriteLock::~FileWriteLock() {
    if (m_fd >= 0) ::close(m_fd);
}

FileWriteLock::FileWriteLock(FileWriteLock&& other) noexcept : m_fd(other.m_fd) {
    other.m_fd = -1;
}

FileWriteLock& FileWriteLock::operator=(FileWriteLock&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

std::optional<std::string> LockForWriting(const std::string& path, FileWriteLock& lock,
                                          std::chrono::milliseconds patience) {
    lock = FileWriteLock{};
    const std::string target = WriteTargetOf(path);
    const SteadyTime deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (auto kind = NotARegularFile(path)) return kind;
        // While the file does not exist its folder is locked; once it exists, the file itself.
        const bool missing = Missing(target);
        const int fd = missing ? ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                               : ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            if (errno == ENOENT && !missing) continue;  // replaced between the two looks
            return std::nullopt;                        // the write itself will say why it fails
        }
        const Locked locked = FlockUntil(fd, deadline);
        if (locked != Locked::kYes) {
            ::close(fd);
            if (locked == Locked::kBusy) return std::string(kBusyMessage);
            return std::nullopt;
        }
        // The file may have been created, or replaced by a rename, while we waited for its lock.
        if (missing ? Missing(target) : SameFile(fd, target)) {
            lock.m_fd = fd;
            return std::nullopt;
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() >= deadline) return std::string(kBusyMessage);
    }
}

std::string WriteTargetOf(const std::string& path) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    return ec ? path : resolved.string();
}

std::string SideFileName(const std::string& path, std::string_view suffix) {
    const fs::path p(path);
    const std::string name =
        CutUtf8(p.filename().string(), kLongestName - std::min(kLongestName, suffix.size()));
    return (p.parent_path() / (name + std::string(suffix))).string();
}

std::optional<std::string> NotARegularFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::nullopt;
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::error_code ec;
        const fs::path to = fs::weakly_canonical(path, ec);
        std::string text = std::string("是一个符号链接，指向") + KindOf(st.st_mode);
        if (!ec) text.append(" ").append(to.string());
        return text;
    }
    return std::string("是一个") + KindOf(st.st_mode);
}

namespace {

// Whether TARGET (PATH resolved) may be replaced: missing, or a regular file with a write bit; its
// status in OLD and EXISTS.
std::optional<std::string> CheckReplaceable(const std::string& path, const std::string& target,
                                            struct stat& old, bool& exists) {
    exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return Reason(errno);
    if (exists && !S_ISREG(old.st_mode)) return NotARegularFile(path);
    // Root may write anything; a file without write bits was still made read-only on purpose.
    if (exists && (old.st_mode & 0222) == 0) return Reason(EACCES);
    return std::nullopt;
}

std::optional<std::string> ReplaceWith(const std::string& path, const Fill& fill) {
    const std::string target = WriteTargetOf(path);
    struct stat old {};
    bool exists = false;
    if (auto error = CheckReplaceable(path, target, old, exists)) return error;
    WorkFile work;
    if (auto error = MakeWorkFile(target, fill, work)) return Fail(work, *error);
    if (exists) {
        if (auto error = TakeOverMode(work.fd, old)) return Fail(work, *error);
    }
    if (auto error = Finish(work, true)) return error;
    if (::rename(work.name.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(work.name.c_str());
        return Reason(error);
    }
    SyncFolder(target);
    return std::nullopt;
}

std::optional<std::string> CreateWith(const std::string& target, const Fill& fill, bool& existed) {
    existed = false;
    WorkFile work;
    if (auto error = MakeWorkFile(target, fill, work)) return Fail(work, *error);
    if (auto error = Finish(work, true)) return error;
    // A hard link gives the whole file its name only if the name is free; where the file system
    // has no hard links, a rename that refuses to replace does the same.
    int result = ::link(work.name.c_str(), target.c_str());
    if (result != 0 && errno != EEXIST) {
        result = ::renameat2(AT_FDCWD, work.name.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    }
    const int error = result == 0 ? 0 : errno;
    ::unlink(work.name.c_str());
    if (error == EEXIST) {
        existed = true;
        return std::nullopt;
    }
    if (error != 0) return Reason(error);
    SyncFolder(target);
    return std::nullopt;
}

// The working file's name when it is one of TARGET's: TARGET's own name (cut as SideFileName cuts
// it), a dot, six letters or digits, ".tmp".
bool IsWorkFileOf(const std::string& name, const std::string& pattern) {
    if (name.size() != pattern.size()) return false;
    const size_t token = name.size() - 10;
    for (size_t i = 0; i < name.size(); ++i) {
        const bool inToken = i >= token && i < token + 6;
        if (inToken ? !std::isalnum(static_cast<unsigned char>(name[i])) : name[i] != pattern[i])
            return false;
    }
    return true;
}

// Removes the stale working files in FOLDER whose names fit one of PATTERNS.
void RemoveStaleWorkFilesIn(const std::string& folder, const std::vector<std::string>& patterns) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (std::none_of(patterns.begin(), patterns.end(),
                         [&name](const std::string& pattern) { return IsWorkFileOf(name, pattern); }))
            continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        // A writer takes its lock a moment after making the file, and lets go a moment before it
        // is renamed: a file changed in the last seconds may still be a live writer's.
        struct stat st {};
        const bool settled =
            ::fstat(fd, &st) == 0 && std::time(nullptr) - st.st_mtime > kWorkFileSettledSeconds;
        if (settled && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(it->path().c_str());
        ::close(fd);
    }
}

}  // namespace

std::string RandomToken() {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::string token;
    for (int i = 0; i < 6; ++i)
        token += kChars[random() % (sizeof kChars - 1)];
    return token;
}

StagedFile::~StagedFile() {
    Drop();
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_work(std::move(other.m_work)),
      m_fd(other.m_fd),
      m_flushed(std::move(other.m_flushed)) {
    other.m_fd = -1;
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        Drop();
        m_path = std::move(other.m_path);
        m_work = std::move(other.m_work);
        m_fd = other.m_fd;
        m_flushed = std::move(other.m_flushed);
        other.m_fd = -1;
    }
    return *this;
}

std::optional<std::string> StagedFile::Write(const std::string& path, std::string_view bytes) {
    Drop();
    const std::string target = WriteTargetOf(path);
    struct stat old {};
    bool exists = false;
    if (auto error = CheckReplaceable(path, target, old, exists)) return error;
    WorkFile work;
    if (auto error = MakeWorkFile(target, BytesOf(bytes), work)) return Fail(work, *error);
    m_path = path;
    m_work = work.name;
    m_fd = work.fd;
    const auto flush = [fd = m_fd] { return ::fsync(fd) == 0 ? 0 : errno; };
    try {
        m_flushed = std::async(std::launch::async, flush);
    } catch (const std::system_error&) {
        // No thread to spare: flushed here and now.
        std::promise<int> now;
        now.set_value(flush());
        m_flushed = now.get_future();
    }
    return std::nullopt;
}

std::optional<std::string> StagedFile::Commit() {
    if (m_fd < 0) return Reason(ENOENT);
    std::optional<std::string> error;
    if (const int flushError = m_flushed.get()) error = Reason(flushError);
    FileWriteLock lock;
    if (!error) error = LockForWriting(m_path, lock);
    const std::string target = WriteTargetOf(m_path);
    struct stat old {};
    bool exists = false;
    if (!error) error = CheckReplaceable(m_path, target, old, exists);
    if (!error && exists) error = TakeOverMode(m_fd, old);
    // Renamed while still held, so that no one takes it for a leftover in between.
    if (!error && ::rename(m_work.c_str(), target.c_str()) != 0) error = Reason(errno);
    if (error) {
        Drop();
        return error;
    }
    ::close(m_fd);
    m_fd = -1;
    SyncFolder(target);
    return std::nullopt;
}

void StagedFile::Drop() {
    if (m_fd < 0) return;
    if (m_flushed.valid()) m_flushed.wait();
    ::unlink(m_work.c_str());
    ::close(m_fd);
    m_fd = -1;
}

void RemoveStaleWorkFiles(const std::vector<std::string>& paths) {
    std::map<std::string, std::vector<std::string>> patterns;  // of the working files, by folder
    for (const std::string& path : paths) {
        const std::string target = WriteTargetOf(path);
        patterns[FolderOf(target)].push_back(
            fs::path(SideFileName(target, ".000000.tmp")).filename().string());
    }
    for (const auto& [folder, names] : patterns)
        RemoveStaleWorkFilesIn(folder, names);
}

std::optional<std::string> ReplaceFileAtomically(const std::string& target, std::string_view bytes) {
    return ReplaceWith(target, BytesOf(bytes));
}

std::optional<std::string> ReplaceFileAtomically(const std::string& target,
                                                 const std::function<void(ByteSink&)>& produce) {
    return ReplaceWith(target, StreamOf(produce));
}

std::optional<std::string> CopyFileAtomically(const std::string& source, const std::string& target) {
    return ReplaceWith(target, CopyOf(source));
}

std::optional<std::string> CreateFileAtomically(const std::string& target, std::string_view bytes,
                                                bool& existed) {
    return CreateWith(target, BytesOf(bytes), existed);
}

std::optional<std::string> CopyToNewFile(const std::string& source, const std::string& target,
                                         bool& existed) {
    return CreateWith(target, CopyOf(source), existed);
}

std::optional<std::string> ReadFileBytes(const std::string& path, size_t maxBytes, std::string& error) {
    // Not blocking on open: a pipe named like a subtitle file must not hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = Reason(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = Reason(errno);
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = std::string("是一个") + KindOf(st.st_mode);
        ::close(fd);
        return std::nullopt;
    }
    // One byte more than allowed tells a file that is (or grew) too large.
    std::string bytes(std::min(static_cast<size_t>(st.st_size), maxBytes) + 1, '\0');
    size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxBytes) break;
            bytes.resize(std::min(maxBytes + 1, bytes.size() + 65536));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Reason(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got > maxBytes) {
        ::close(fd);
        error = "文件太大，不像是字幕或文本文件";
        return std::nullopt;
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

}  // namespace tle
