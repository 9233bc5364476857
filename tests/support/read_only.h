#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace tle::test {

// The folder or file SOURCE seen read-only at TARGET (which must exist) while it lives: by a bind
// mount for root (as in CI); for any other user the files of a flat folder SOURCE are hard-linked into
// TARGET, which then loses its write permission (the same files, so a change made through SOURCE is
// seen at TARGET, and nothing new can be made there). SOURCE itself stays writable.
class ReadOnlyMount {
public:
    ReadOnlyMount(const std::filesystem::path& source, std::filesystem::path target);
    ~ReadOnlyMount();
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    bool Held() const { return m_held; }

private:
    std::filesystem::path m_target;
    bool m_mounted = false;
    bool m_moded = false;
    bool m_held = false;
};

// Makes a file or folder unchangeable while it lives, for root as well, so that the tests of failed
// writes run in CI (which runs as root): the immutable attribute where the file system has it, else a
// read-only bind mount of the path onto itself (root), else its mode (any other user). Held() says
// whether writing there really fails now.
class Unchangeable {
public:
    explicit Unchangeable(std::filesystem::path path);
    ~Unchangeable();
    Unchangeable(const Unchangeable&) = delete;
    Unchangeable& operator=(const Unchangeable&) = delete;

    bool Held() const { return m_held; }
    // How it was done, for the failure message of a test that could not make it.
    const std::string& How() const { return m_how; }

private:
    bool TryImmutable();
    bool TryReadOnlyMount();
    bool TryMode();
    bool WritesFail() const;

    std::filesystem::path m_path;
    bool m_immutable = false;
    std::optional<ReadOnlyMount> m_mount;
    bool m_moded = false;
    mode_t m_mode = 0;
    bool m_held = false;
    std::string m_how;
};

// While it lives, this thread's file accesses are checked as those of an unprivileged user, so that a
// file without read permission cannot be read even when the tests run as root. Nothing changes for
// a user who is not root.
class AsUnprivilegedUser {
public:
    AsUnprivilegedUser();
    ~AsUnprivilegedUser();
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

private:
    bool m_switched = false;
};

}  // namespace tle::test
