/*
 * Keeps an advisory "this file is open" mark as a small file whose exclusive flock lives exactly
 * as long as its descriptor. Take builds the mark under a temporary name and renames it into
 * place, HeldByOther probes the lock from a fresh descriptor, and Release deletes the mark only
 * while the name still leads to the inode recorded by Take.
 */
#include "files/editor_mark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>

#include "files/atomic_file.h"

namespace tle {
namespace {

std::string ReadHolder(int fd) {
    char buffer[256];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0) return {};
    std::string text(buffer, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

std::string HostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "?";
    return name;
}

}  // namespace

EditorMark::~EditorMark() {
    Release();
}

std::string EditorMark::MarkName(const std::string& file) {
    const std::filesystem::path p(WriteTargetOf(file));
    const std::string name = "." + p.filename().string();
    return SideFileName((p.parent_path() / name).string(), ".tarvik-open");
}

std::optional<std::string> EditorMark::HeldByOther(const std::string& file) {
    const std::string mark = MarkName(file);
    // O_NONBLOCK keeps a FIFO planted under this name from hanging the open; the S_ISREG test
    // below then rejects it.
    const int fd = ::open(mark.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> holder;
    struct stat st {};
    // A shared lock is enough to collide with a holder's exclusive one, while two editors probing
    // together do not collide with each other.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_SH | LOCK_NB) != 0 &&
        errno == EWOULDBLOCK) {
        holder = ReadHolder(fd);
        if (holder->empty()) holder = "?";
    }
    ::close(fd);
    return holder;
}

bool EditorMark::Take(const std::string& file) {
    Release();
    const std::string mark = MarkName(file);
    const std::string work = SideFileName(mark, "." + RandomToken() + ".tmp");
    const int fd = ::open(work.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string holder = "进程 " + std::to_string(::getpid()) + "，主机 " + HostName() + "\n";
    struct stat st {};
    // Locking and writing come before the rename, so the mark never shows under its real name
    // unlocked or without its holder text.
    const bool ready = ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                       ::write(fd, holder.data(), holder.size()) == static_cast<ssize_t>(holder.size()) &&
                       ::fstat(fd, &st) == 0 && ::rename(work.c_str(), mark.c_str()) == 0;
    if (!ready) {
        ::unlink(work.c_str());
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = mark;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    return true;
}

void EditorMark::Release() {
    if (m_fd < 0) return;
    struct stat st {};
    // After a takeover the name belongs to another inode, which must stay.
    if (::lstat(m_path.c_str(), &st) == 0 && st.st_dev == m_device && st.st_ino == m_inode)
        ::unlink(m_path.c_str());
    ::close(m_fd);
    m_fd = -1;
}

}  // namespace tle
