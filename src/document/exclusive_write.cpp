/*
 * Gives a finished file its name only when that name is free. Publishing tries a no-replace
 * rename, then a hard link, then an exclusive create, moving on only when the file system refuses
 * the method itself. Writing text encodes every line before any file is touched and leaves the
 * creation to CreateFileAtomically.
 */
#include "document/exclusive_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "document/text_file.h"
#include "files/atomic_file.h"

namespace tle {
namespace {

CreateResult Failed(int err) {
    return {CreateStatus::kFailed, std::strerror(err)};
}

// EPERM counts too, since link() reports it where hard links are not supported. EEXIST must stay
// out, or a taken name would lead to another attempt.
bool Unsupported(int err) {
    return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP || err == EPERM;
}

// For file systems that can neither rename without replacing nor make hard links: claim the name
// with an exclusive create, then replace our own empty claim in one rename.
CreateResult PublishByClaim(const std::string& staging, const std::string& target) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Kept before unlink, which may overwrite errno.
        const int err = errno;
        ::unlink(staging.c_str());
        return err == EEXIST ? CreateResult{CreateStatus::kExists, {}} : Failed(err);
    }
    ::close(fd);
    // The rename takes the staging name away with it, so only the failure path has two names to
    // remove.
    if (::rename(staging.c_str(), target.c_str()) == 0) return {CreateStatus::kCreated, {}};
    const int err = errno;
    ::unlink(target.c_str());
    ::unlink(staging.c_str());
    return Failed(err);
}

}  // namespace

std::string TargetExistsMessage(const std::string& target) {
    return "　　" + target + " 已经存在，没有覆盖它。";
}

CreateResult PublishWithoutReplacing(const std::string& staging, const std::string& target) {
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return {CreateStatus::kCreated, {}};
    }
    int err = errno;
    if (Unsupported(err)) {
        // A hard link is refused just the same when the name is taken.
        if (::link(staging.c_str(), target.c_str()) == 0) {
            ::unlink(staging.c_str());
            return {CreateStatus::kCreated, {}};
        }
        // From here the error is that of link, so a name found taken by either call ends as
        // kExists below.
        err = errno;
        if (Unsupported(err)) return PublishByClaim(staging, target);
    }
    ::unlink(staging.c_str());
    if (err == EEXIST) return {CreateStatus::kExists, {}};
    return Failed(err);
}

CreateResult CreateTextFileExclusively(const std::vector<std::string>& lines, const std::string& target) {
    size_t badLine = 0;
    const auto bytes = EncodeTextLines(lines, TextEncoding::kUtf8Bom, "UTF-8", &badLine);
    if (!bytes) return {CreateStatus::kFailed, "第" + std::to_string(badLine + 1) + "行不是有效的UTF-8文本"};
    bool existed = false;
    if (auto error = CreateFileAtomically(target, *bytes, existed)) return {CreateStatus::kFailed, *error};
    return {existed ? CreateStatus::kExists : CreateStatus::kCreated, {}};
}

}  // namespace tle
