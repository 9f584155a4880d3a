#include "platform/posix/safe_write_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "notation/shown_name.h"
#include "platform/posix/crash_restore_posix.h"
#include "platform/posix/file_metadata_posix.h"
#include "platform/posix/paths_posix.h"

namespace aspects {

namespace {

constexpr int kMaxNameAttempts = 100;  // unique names tried before giving up
constexpr int kMaxSizedReads = 4;      // of a value that keeps growing while it is read

std::string reason_of(int error) {
    return std::strerror(error);
}

// Six letters or digits for a temporary name.
std::string random_suffix() {
    static std::mt19937_64 generator(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    static constexpr std::string_view kChars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, kChars.size() - 1);
    std::string suffix(6, ' ');
    for (char& c : suffix)
        c = kChars[pick(generator)];
    return suffix;
}

// A name "folder/.NAME.XXXXXX" beside the target that nothing holds yet.
std::string temporary_name(const std::string& target) {
    return join_path(folder_of(target), "." + base_of(target) + "." + random_suffix());
}

// The file that path finally names after following every symbolic link.
struct Target {
    std::string path;
    bool exists = false;
    struct stat info {};
};

// Whether the save may follow a link, by the rule with which Linux guards links
// (protected_symlinks): in a sticky folder that others may write, such as /tmp, only a
// link of the user's own or of the folder's owner. Anyone else's link there may have
// been put in place of DATA1.SEQ to lead the save onto another file the user may write.
// Returns errno, or 0.
int may_follow(const std::string& link, const struct stat& link_info, const FileOps& ops) {
    if (link_info.st_uid == ::geteuid())
        return 0;
    struct stat folder {};
    if (ops.stat(folder_of(link).c_str(), &folder) != 0)
        return errno;
    const bool guarded = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return guarded && link_info.st_uid != folder.st_uid ? EACCES : 0;
}

// Follows the symbolic links from path to the file they finally name, into target.
// Returns errno, or 0; a target that does not exist is no error.
int resolve_target(const std::string& path, const FileOps& ops, Target& target) {
    target.path = path;
    for (int hops = 0;; ++hops) {
        if (ops.lstat(target.path.c_str(), &target.info) != 0) {
            if (errno == ENOENT) {
                target.exists = false;
                return 0;
            }
            return errno;
        }
        if (!S_ISLNK(target.info.st_mode)) {
            target.exists = true;
            return 0;
        }
        if (hops == kMaxLinkHops)
            return ELOOP;
        if (const int error = may_follow(target.path, target.info, ops); error != 0)
            return error;
        std::string next;
        if (const int error = next_in_link_chain(target.path, ops, next); error != 0)
            return error;
        target.path = std::move(next);
    }
}

// Creates a new temporary file beside the target; its name goes to temp.
int create_temporary(const std::string& target, mode_t mode, const FileOps& ops,
                     std::string& temp) {
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        temp = temporary_name(target);
        int fd = ops.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The errors of creating a file that say the folder takes no new one; the old file can
// then still be rewritten in place.
bool folder_takes_no_new_file(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC ||
           error == EDQUOT;
}

FileWrite failed(int error) {
    return {FileWrite::Status::Failed, reason_of(error)};
}

// Writes every byte, retrying interrupted and short writes. Returns errno, or 0.
int write_all(int fd, std::string_view bytes, const FileOps& ops) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ops.write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

// Reads from fd to its end, at most kMaxDataFileSize bytes. Returns errno, or 0.
int read_all(int fd, std::string& text, const FileOps& ops) {
    int error = 0;
    const auto read_some = [&](char* buffer, std::size_t size) -> std::int64_t {
        const ssize_t got = read_retrying(fd, buffer, size, ops, EndSignalDuringRead::Waits);
        if (got < 0)
            error = errno;
        return got;
    };
    switch (read_bounded(0, read_some, text)) {
        case BoundedRead::Whole:
            return 0;
        case BoundedRead::TooLarge:
            return EFBIG;
        case BoundedRead::Failed:
            break;
    }
    return error;
}

// Content, sync and close of a new file; the descriptor is closed on every path.
// Returns errno, or 0.
int fill_and_close(int fd, std::string_view bytes, const FileOps& ops) {
    int error = write_all(fd, bytes, ops);
    if (error == 0 && ops.fsync(fd) != 0)
        error = errno;
    // The descriptor is released even when close fails.
    if (ops.close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// Makes the rename in the folder durable. Returns errno, or 0.
int sync_folder(const std::string& folder, const FileOps& ops) {
    const int fd = ops.open_folder(folder.c_str());
    // A folder that may be written but not read cannot be synced by its user: the
    // rename stands as the file system keeps it.
    if (fd < 0)
        return errno == EACCES ? 0 : errno;
    int error = 0;
    // A file system that cannot sync a folder says EINVAL; that is no failure of ours.
    if (ops.fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (ops.close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// Whether the new file carries what the old one has beside its content.
enum class Carried { Yes, No };

// Reads a value whose size the system tells first, as listxattr and getxattr do: ask
// gives the size for no buffer, then fills a buffer of that size. One that grew in
// between (ERANGE) is asked for again. The value's length, or -1 and errno.
template <typename Ask>
ssize_t read_sized(std::vector<char>& value, Ask ask) {
    for (int attempt = 1;; ++attempt) {
        const ssize_t size = ask(nullptr, 0);
        if (size <= 0) {
            value.clear();
            return size;
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ask(value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return got;
        }
        if (errno != ERANGE || attempt == kMaxSizedReads)
            return -1;
    }
}

// Every extended attribute of the old file, read by name and set on the new one. One
// that cannot be read or set (a security.* one the user may not set, one the folder's
// file system refuses) would be lost by the rename: No.
Carried carry_attributes(const std::string& old_path, int new_fd, const FileOps& ops) {
    std::vector<char> names;
    if (read_sized(names, [&](char* buffer, std::size_t size) {
            return ops.list_attributes(old_path.c_str(), buffer, size);
        }) < 0)
        return errno == ENOTSUP ? Carried::Yes : Carried::No;  // none on this system
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        const ssize_t size = read_sized(value, [&](char* buffer, std::size_t size) {
            return ops.get_attribute(old_path.c_str(), name, buffer, size);
        });
        if (size < 0) {
            if (errno == ENODATA)
                continue;  // removed since it was listed
            return Carried::No;
        }
        if (ops.set_attribute(new_fd, name, value.data(), value.size()) != 0)
            return Carried::No;
    }
    return Carried::Yes;
}

// The inode flags of the old file that say how it is to be kept (such as nodump), set
// on the new one and read back; No where the new file does not take them all.
Carried carry_inode_flags(const std::string& old_path, const std::string& new_path, int new_fd,
                          unsigned carried, const FileOps& ops) {
    unsigned old_flags = 0;
    if (ops.get_inode_flags(old_path.c_str(), &old_flags) != 0)
        return errno == ENOTTY || errno == EOPNOTSUPP || errno == ENOTSUP || errno == ENOSYS
                   ? Carried::Yes  // the file system has no such flags
                   : Carried::No;
    const unsigned wanted = old_flags & carried;
    if (wanted == 0)
        return Carried::Yes;
    unsigned new_flags = 0;
    if (ops.get_inode_flags(new_path.c_str(), &new_flags) != 0)
        return Carried::No;
    if ((new_flags & wanted) == wanted)
        return Carried::Yes;
    if (ops.set_inode_flags(new_fd, new_flags | wanted) != 0 ||
        ops.get_inode_flags(new_path.c_str(), &new_flags) != 0)
        return Carried::No;
    return (new_flags & wanted) == wanted ? Carried::Yes : Carried::No;
}

// What the rename path did, with the errno of the step that failed.
struct RenameOutcome {
    enum class Result {
        Renamed,           // the new file is in place and synced
        RenamedNotSynced,  // the new file is in place, but the folder's sync failed
        Failed,            // a step failed; the old file is as it was
        InPlace,           // not suited to this file: it is rewritten in place, a copy beside
        InPlaceNoCopy,     // the same where the folder takes no new file: the copy in memory
    };
    Result result = Result::Failed;
    int error = 0;  // for RenamedNotSynced and Failed
};
using RenameResult = RenameOutcome::Result;

RenameOutcome replace_by_rename(const Target& target, std::string_view bytes, const FileOps& ops) {
    // An old file's bits are set by fchmod, past the umask; a new file gets 0644 less
    // the umask.
    std::string temp;
    const int fd = create_temporary(target.path, target.exists ? 0600 : 0644, ops, temp);
    if (fd < 0) {
        if (target.exists && folder_takes_no_new_file(errno))
            return {RenameResult::InPlaceNoCopy};
        return {RenameResult::Failed, errno};
    }
    // Until it is renamed into place or removed, a crash removes it: it holds nothing
    // that is not in memory, and the old file is whole beside it.
    const RemovedAfterCrash removed_after_crash(temp.c_str());
    if (target.exists) {
        // The old owner and group, where the new file did not get them (its group may be
        // the folder's); only root may give a file away, and only a member of a group
        // may give the group. Before the mode, since a change of owner clears the set-ID
        // bits.
        struct stat made {};
        int error = ops.fstat(fd, &made) != 0 ? errno : 0;
        if (error == 0 &&
            (made.st_uid != target.info.st_uid || made.st_gid != target.info.st_gid) &&
            ops.fchown(fd, target.info.st_uid, target.info.st_gid) != 0)
            error = errno;
        if (error == 0 && ops.fchmod(fd, target.info.st_mode & 07777) != 0)
            error = errno;
        if (error != 0) {
            ops.close(fd);
            ops.unlink(temp.c_str());
            if (error == EPERM)
                return {RenameResult::InPlace};
            return {RenameResult::Failed, error};
        }
        // What the new file cannot carry the old one keeps when it is rewritten in place.
        if (carry_attributes(target.path, fd, ops) == Carried::No ||
            carry_inode_flags(target.path, temp, fd, carried_inode_flags(), ops) == Carried::No) {
            ops.close(fd);
            ops.unlink(temp.c_str());
            return {RenameResult::InPlace};
        }
    }
    if (const int error = fill_and_close(fd, bytes, ops); error != 0) {
        ops.unlink(temp.c_str());
        return {RenameResult::Failed, error};
    }
    if (ops.rename(temp.c_str(), target.path.c_str()) != 0) {
        const int error = errno;
        ops.unlink(temp.c_str());
        return {RenameResult::Failed, error};
    }
    forget_removal_after_crash();  // the name is DATA1.SEQ's now
    // The new file is in place: a folder that fails to sync leaves it there, and says
    // that it may not last.
    if (const int error = sync_folder(folder_of(target.path), ops); error != 0)
        return {RenameResult::RenamedNotSynced, error};
    return {RenameResult::Renamed};
}

// Truncates the open file and writes bytes from its start, synced. Returns errno, or 0.
int overwrite(int fd, std::string_view bytes, const FileOps& ops) {
    if (ops.ftruncate(fd, 0) != 0 || ops.lseek(fd, 0, SEEK_SET) != 0)
        return errno;
    if (const int error = write_all(fd, bytes, ops); error != 0)
        return error;
    return ops.fsync(fd) == 0 ? 0 : errno;
}

FileWrite rewrite_in_place(const Target& target, std::string_view bytes, bool copy_beside,
                           const FileOps& ops) {
    // Not blocking, so that a FIFO put there since the look cannot hang the save.
    const int fd = ops.open(target.path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0)
        return failed(errno);
    struct stat now {};
    int error = ops.fstat(fd, &now) != 0 ? errno : 0;
    if (error == 0 && !S_ISREG(now.st_mode)) {
        ops.close(fd);
        return {FileWrite::Status::Failed, kNotRegularFile};
    }
    std::string old;
    if (error == 0)
        error = read_all(fd, old, ops);
    if (error != 0) {
        ops.close(fd);
        return failed(error);
    }

    // The old content beside the file until the new one is synced, so that a crash
    // part-way leaves it on the disk; in memory only where the folder takes no new file.
    std::string copy;
    if (copy_beside) {
        const int copy_fd = create_temporary(target.path, 0600, ops, copy);
        if (copy_fd < 0) {
            error = errno;
            copy.clear();
            if (!folder_takes_no_new_file(error)) {
                ops.close(fd);
                return failed(error);
            }
        } else {
            // While the old file is whole the copy holds nothing of value: a crash
            // before the truncation removes it.
            const RemovedAfterCrash removed_after_crash(copy.c_str());
            if (error = fill_and_close(copy_fd, old, ops); error != 0) {
                ops.unlink(copy.c_str());
                ops.close(fd);
                return failed(error);
            }
        }
    }

    if (error = overwrite(fd, bytes, ops); error != 0) {
        const bool restored = overwrite(fd, old, ops) == 0;
        ops.close(fd);
        if (restored) {
            if (!copy.empty())
                ops.unlink(copy.c_str());
            return failed(error);
        }
        return {FileWrite::Status::Failed,
                reason_of(error) + (copy.empty() ? "; the file may be incomplete"
                                                 : "; the old content is in " + shown_name(copy))};
    }
    // The new content is written and synced; a close that then reports an error leaves
    // it in place, but not known to be on the disk.
    error = ops.close(fd) != 0 ? errno : 0;
    if (!copy.empty())
        ops.unlink(copy.c_str());
    if (error != 0)
        return {FileWrite::Status::WrittenNotDurable, reason_of(error)};
    return {FileWrite::Status::Written, {}};
}

}  // namespace

FileWrite replace_file(const std::string& path, std::string_view bytes, const FileOps& ops) {
    Target target;
    if (const int error = resolve_target(path, ops, target); error != 0)
        return failed(error);
    bool copy_beside = true;
    if (target.exists) {
        if (!S_ISREG(target.info.st_mode))
            return {FileWrite::Status::Failed, kNotRegularFile};
        if (ops.may_write(target.path.c_str()) != 0)
            return failed(errno);
    }
    // A file whose access list cannot be told is rewritten in place, which keeps it.
    if (!target.exists ||
        (target.info.st_nlink == 1 && ops.has_access_list(target.path.c_str()) == 0)) {
        const RenameOutcome renamed = replace_by_rename(target, bytes, ops);
        switch (renamed.result) {
            case RenameResult::Renamed:
                return {FileWrite::Status::Written, {}};
            case RenameResult::RenamedNotSynced:
                return {FileWrite::Status::WrittenNotDurable, reason_of(renamed.error)};
            case RenameResult::Failed:
                return failed(renamed.error);
            case RenameResult::InPlace:
                break;
            case RenameResult::InPlaceNoCopy:
                copy_beside = false;
                break;
        }
    }
    return rewrite_in_place(target, bytes, copy_beside, ops);
}

}  // namespace aspects
