/*
 * Makes paths refuse writes while an object lives, and undoes the change when it dies.
 * Unchangeable tries its means one after another, and a means counts only once WritesFail has
 * attempted a real write and been refused; one of them mounts the path onto itself through
 * ReadOnlyMount. ReadOnlyMount also stands on its own for showing one folder at another place.
 * AsUnprivilegedUser shares no state with either: it switches the file-system ids of the calling
 * thread and back.
 */
#include "support/read_only.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tle::test {
namespace {

constexpr uid_t kNobody = 65534;

// The flags are read first and written back with one bit changed, so the file's other attributes
// survive. O_NONBLOCK keeps the open from waiting on a pipe.
bool SetImmutable(const std::filesystem::path& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

}  // namespace

ReadOnlyMount::ReadOnlyMount(const std::filesystem::path& source, std::filesystem::path target)
    : m_target(std::move(target)) {
    if (::geteuid() == 0) {
        if (::mount(source.c_str(), m_target.c_str(), nullptr, MS_BIND, nullptr) != 0) return;
        // Set before the remount, so that the destructor detaches the mount even if making it
        // read-only fails. The second call is needed because Linux ignores MS_RDONLY when a bind
        // mount is first made.
        m_mounted = true;
        m_held = ::mount(nullptr, m_target.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        return;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(source, error)) {
        std::filesystem::create_hard_link(entry.path(), m_target / entry.path().filename(), error);
        if (error) return;
    }
    // A source that cannot be listed gives a loop without entries and leaves its error for this
    // check.
    if (error) return;
    m_moded = ::chmod(m_target.c_str(), 0555) == 0;
    const std::filesystem::path probe = m_target / ".write-probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
    }
    m_held = m_moded && fd < 0;
}

ReadOnlyMount::~ReadOnlyMount() {
    if (m_mounted) ::umount2(m_target.c_str(), MNT_DETACH);
    if (m_moded) ::chmod(m_target.c_str(), 0755);
}

Unchangeable::Unchangeable(std::filesystem::path path) : m_path(std::move(path)) {
    m_held = TryImmutable() || TryReadOnlyMount() || TryMode();
}

Unchangeable::~Unchangeable() {
    if (m_immutable) SetImmutable(m_path, false);
    if (m_moded) ::chmod(m_path.c_str(), m_mode);
}

bool Unchangeable::TryImmutable() {
    m_immutable = SetImmutable(m_path, true);
    m_how = "immutable attribute";
    if (m_immutable && WritesFail()) return true;
    // The attribute must come off before the next means, since the mode of an immutable file
    // cannot be changed.
    if (m_immutable) SetImmutable(m_path, false);
    m_immutable = false;
    return false;
}

bool Unchangeable::TryReadOnlyMount() {
    if (::geteuid() != 0) return false;
    m_how = "read-only bind mount";
    m_mount.emplace(m_path, m_path);
    if (m_mount->Held() && WritesFail()) return true;
    m_mount.reset();
    return false;
}

bool Unchangeable::TryMode() {
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0) return false;
    // Keeps the permission, set-id and sticky bits for the destructor and drops the file type.
    m_mode = st.st_mode & 07777;
    m_how = "mode";
    m_moded = ::chmod(m_path.c_str(), S_ISDIR(st.st_mode) ? 0555 : 0444) == 0;
    return m_moded && WritesFail();
}

bool Unchangeable::WritesFail() const {
    if (std::filesystem::is_directory(m_path)) {
        const std::filesystem::path probe = m_path / ".write-probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }
    // Opened for appending without truncation, so the probe leaves the content as it was.
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return true;
    ::close(fd);
    return false;
}

AsUnprivilegedUser::AsUnprivilegedUser() {
    if (::geteuid() != 0) return;
    // Changing the file-system ids away from 0 drops the capabilities that let root read anything.
    ::setfsgid(kNobody);
    ::setfsuid(kNobody);
    m_switched = true;
}

AsUnprivilegedUser::~AsUnprivilegedUser() {
    if (!m_switched) return;
    ::setfsuid(0);
    ::setfsgid(0);
}

}  // namespace tle::test
