#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace tle {

// Tells other editors that this one has a subtitle file open: a small hidden file beside it (its
// name and ".tarvik-open") that this editor holds locked while the file is open. The lock goes with
// the process, so a mark left by an editor that died counts for nothing.
class EditorMark {
public:
    EditorMark() = default;
    ~EditorMark();
    EditorMark(const EditorMark&) = delete;
    EditorMark& operator=(const EditorMark&) = delete;

    // The mark's name for FILE.
    static std::string MarkName(const std::string& file);
    // Which running editor has FILE open ("进程 1234，主机 name"), or nothing when none has.
    static std::optional<std::string> HeldByOther(const std::string& file);

    // Marks FILE as open here, in place of any earlier mark (another editor's too, when the user takes
    // the file over). False when the folder takes no mark; editing goes on without one.
    bool Take(const std::string& file);
    // Removes the mark unless another editor has taken the file over since.
    void Release();
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    std::string m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

}  // namespace tle
