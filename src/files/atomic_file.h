#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tle {

// Every file this program writes (subtitle files, their .bak and .orig copies, the settings file)
// goes through these functions, so that a crash, a full disk or a second writer never leaves half a
// file, and two writers of one file never meet.

// Holds the advisory lock that serialises the writers of one file across processes. Released when
// destroyed.
class FileWriteLock {
public:
    FileWriteLock() = default;
    ~FileWriteLock();
    FileWriteLock(FileWriteLock&& other) noexcept;
    FileWriteLock& operator=(FileWriteLock&& other) noexcept;
    FileWriteLock(const FileWriteLock&) = delete;
    FileWriteLock& operator=(const FileWriteLock&) = delete;

    bool Held() const { return m_fd >= 0; }

private:
    friend std::optional<std::string> LockForWriting(const std::string& path, FileWriteLock& lock,
                                                     std::chrono::milliseconds patience);
    int m_fd = -1;
};

// Waits until no other writer (of this or another process) holds PATH, then holds it in LOCK until
// LOCK is destroyed. The lock sits on the file itself, or on its folder while the file does not
// exist yet, so nothing is left beside the file. A reader that opens the file after the lock is
// taken sees whatever the last writer finished. Fails with the reason when PATH is not a regular file
// or another writer holds it longer than PATIENCE (a write takes milliseconds: one that holds a file
// far longer is stuck); a file this user may not open is written without the lock (the write itself
// then says why it fails).
std::optional<std::string> LockForWriting(const std::string& path, FileWriteLock& lock,
                                          std::chrono::milliseconds patience = std::chrono::seconds(10));

// The file a write of PATH changes: PATH itself, or the file a symbolic link at PATH names, so that
// a write keeps the link.
std::string WriteTargetOf(const std::string& path);

// PATH + SUFFIX, with the name cut (at a character boundary) where the whole would exceed the
// longest name the system allows.
std::string SideFileName(const std::string& path, std::string_view suffix);

// What a path that exists but is no regular file is, for the user ("是一个文件夹"); nothing for a
// regular or missing file.
std::optional<std::string> NotARegularFile(const std::string& path);

// Replaces TARGET (through a symbolic link, the file it names) by BYTES without ever leaving half a
// file: writes a working file of its own, created exclusively in the target's folder, flushes it to
// disk and renames it over the target. An existing target keeps its permission bits (and its owner
// where the system allows); a target without any write bit is refused as read-only. On failure the
// working file is removed, the target is as it was and the result holds the reason. The caller holds
// the target's lock where other writers may run.
std::optional<std::string> ReplaceFileAtomically(const std::string& target, std::string_view bytes);
// Collects the bytes of a file being written and hands them on in large pieces, so that a large file
// is written without ever being held in memory whole.
class ByteSink {
public:
    explicit ByteSink(std::function<bool(std::string_view)> write) : m_write(std::move(write)) {
        m_buffer.reserve(kPiece);
    }
    void Put(std::string_view bytes) {
        if (m_buffer.size() + bytes.size() > kPiece) Flush();
        if (bytes.size() >= kPiece) {
            m_ok = m_ok && m_write(bytes);
        } else {
            m_buffer.append(bytes);
        }
    }
    // False once a write has failed; later bytes are dropped.
    bool Flush() {
        if (!m_buffer.empty()) m_ok = m_ok && m_write(m_buffer);
        m_buffer.clear();
        return m_ok;
    }

private:
    static constexpr size_t kPiece = size_t{1} << 18;
    std::function<bool(std::string_view)> m_write;
    std::string m_buffer;
    bool m_ok = true;
};

// The same with the content that PRODUCE puts into the sink it is given, in order.
std::optional<std::string> ReplaceFileAtomically(const std::string& target,
                                                 const std::function<void(ByteSink&)>& produce);
// The same with a copy of the file SOURCE as the new content.
std::optional<std::string> CopyFileAtomically(const std::string& source, const std::string& target);

// The new content of a file, written now to a working file of its own beside it (as
// ReplaceFileAtomically writes) and put in place later by Commit, when other work that must come
// first is done; dropped when destroyed without a Commit. Two writers of one file each stage their
// own, and the last to commit wins whole. The flush to disk runs beside that other work: on a busy
// disk it waits for other programs' data too, and Commit waits for it only then.
class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile();
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Writes BYTES as the coming content of PATH (through a symbolic link, the file it names) and
    // starts flushing them to disk; the reason on failure, when nothing is left behind.
    std::optional<std::string> Write(const std::string& path, std::string_view bytes);
    // Puts the content in place holding PATH's write lock once it is on disk; on failure (the flush's
    // included) the working file is removed and PATH is as it was.
    std::optional<std::string> Commit();
    void Drop();

private:
    std::string m_path;
    std::string m_work;
    int m_fd = -1;
    std::future<int> m_flushed;  // the flush's errno, 0 when it succeeded
};

// Six random letters or digits, for names of files of one's own.
std::string RandomToken();

// Removes the working files beside each of PATHS that writers no longer running left behind (a
// working file is held by its writer while it is written and until it is put in place; one changed
// in the last ten seconds is left alone). Each folder is read once.
void RemoveStaleWorkFiles(const std::vector<std::string>& paths);

// Writes BYTES (or a copy of SOURCE) as the new file TARGET, whole or not at all, and never over an
// existing file: when TARGET exists the result is nothing and EXISTED is set.
std::optional<std::string> CreateFileAtomically(const std::string& target, std::string_view bytes,
                                                bool& existed);
std::optional<std::string> CopyToNewFile(const std::string& source, const std::string& target, bool& existed);

// Reads the whole regular file at PATH (at most MAX_BYTES); nothing and the reason in ERROR otherwise.
std::optional<std::string> ReadFileBytes(const std::string& path, size_t maxBytes, std::string& error);

}  // namespace tle
