#include "platform/posix/safe_write_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "notation/shown_name.h"
#include "platform/posix/crash_restore_posix.h"
#include "platform/posix/file_metadata_posix.h"
#include "platform/posix/link_walk_posix.h"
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

// The file that path finally names after following every symbolic link, as the guard
// on links lets the user follow them.
using Target = FollowedPath;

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

// Content, sync and close of a new file; the descriptor is closed on every path. The
// permission bits, where given, are set after the content, since a write by a user
// without the privilege to keep them clears the set-user-ID and set-group-ID bits.
// Returns errno, or 0.
int fill_and_close(int fd, std::string_view bytes, const FileOps& ops,
                   std::optional<mode_t> mode = std::nullopt) {
    int error = write_all(fd, bytes, ops);
    if (error == 0 && mode && ops.fchmod(fd, *mode) != 0)
        error = errno;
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

// Gives the new file the old one's owner and group, where it did not get them (its
// group may be the folder's); only root may give a file away, and only a member of a
// group may give the group. Then takes off an access list that a default one of the
// folder gave it, which the old file has not: the new file must let in no one the old
// one kept out. Returns errno, or 0; EPERM or ENOTSUP where the new file cannot be
// made like the old one (or its access list cannot be told), which is then rewritten
// in place.
int take_owner_and_no_access_list(int fd, const std::string& temp, const Target& target,
                                  const FileOps& ops) {
    struct stat made {};
    if (ops.fstat(fd, &made) != 0)
        return errno;
    if ((made.st_uid != target.info.st_uid || made.st_gid != target.info.st_gid) &&
        ops.fchown(fd, target.info.st_uid, target.info.st_gid) != 0)
        return errno;
    if (ops.remove_access_list(fd) != 0)
        return errno;
    // One that cannot be told, as on the old file, is for the rewrite in place.
    return ops.has_access_list(temp.c_str()) == 0 ? 0 : ENOTSUP;
}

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
    const auto given_up = [&](RenameOutcome outcome) {
        ops.close(fd);
        ops.unlink(temp.c_str());
        return outcome;
    };
    std::optional<mode_t> mode;
    if (target.exists) {
        if (const int error = take_owner_and_no_access_list(fd, temp, target, ops); error != 0)
            return given_up(error == EPERM || error == ENOTSUP
                                ? RenameOutcome{RenameResult::InPlace}
                                : RenameOutcome{RenameResult::Failed, error});
        // What the new file cannot carry the old one keeps when it is rewritten in place.
        if (carry_attributes(target.path, fd, ops) == Carried::No ||
            carry_inode_flags(target.path, temp, fd, carried_inode_flags(), ops) == Carried::No)
            return given_up({RenameResult::InPlace});
        mode = target.info.st_mode & 07777;
    }
    if (const int error = fill_and_close(fd, bytes, ops, mode); error != 0) {
        ops.unlink(temp.c_str());
        return {RenameResult::Failed, error};
    }
    if (ops.rename(temp.c_str(), target.path.c_str()) != 0) {
        const int error = errno;
        ops.unlink(temp.c_str());
        // A file that cannot be replaced, as a bind mount of it cannot, can still be
        // written: in place.
        if (error == EBUSY && target.exists)
            return {RenameResult::InPlace};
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

// The first step in place: the old file opened for reading and writing into fd, still
// a regular file, and its content. Failed closes fd.
FileWrite open_old_file(const Target& target, const FileOps& ops, int& fd, std::string& old) {
    // Not blocking, so that a FIFO put there since the look cannot hang the save.
    fd = ops.open(target.path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0)
        return failed(errno);
    struct stat now {};
    int error = ops.fstat(fd, &now) != 0 ? errno : 0;
    if (error == 0 && !S_ISREG(now.st_mode)) {
        ops.close(fd);
        return {FileWrite::Status::Failed, kNotRegularFile};
    }
    if (error == 0)
        error = read_all(fd, old, ops);
    if (error != 0) {
        ops.close(fd);
        return failed(error);
    }
    return {FileWrite::Status::Written, {}};
}

// The second step: the old content in a synced copy beside the file, named by copy,
// which a crash removes while the old file is whole; none, and copy empty, where the
// folder takes no new file. Returns errno, or 0.
int copy_beside(const Target& target, const std::string& old, const FileOps& ops,
                std::string& copy) {
    const int copy_fd = create_temporary(target.path, 0600, ops, copy);
    if (copy_fd < 0) {
        const int error = errno;
        copy.clear();
        return folder_takes_no_new_file(error) ? 0 : error;
    }
    const RemovedAfterCrash removed_after_crash(copy.c_str());
    if (const int error = fill_and_close(copy_fd, old, ops); error != 0) {
        ops.unlink(copy.c_str());
        copy.clear();
        return error;
    }
    return 0;
}

// The last step: the new content over the old, synced, and the file's set-ID bits
// again where the write cleared them for its owner; the old content written back on a
// failure, the copy removed unless it holds the only whole table. Closes fd.
FileWrite write_over_old(const Target& target, int fd, std::string_view bytes,
                         const std::string& old, const std::string& copy, const FileOps& ops) {
    if (const int error = overwrite(fd, bytes, ops); error != 0) {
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
    // Only the owner may set the bits again; they are part of the file as it was.
    const mode_t mode = target.info.st_mode & 07777;
    struct stat now {};
    if ((mode & (S_ISUID | S_ISGID)) != 0 && target.info.st_uid == ::geteuid() &&
        ops.fstat(fd, &now) == 0 && (now.st_mode & 07777) != mode)
        static_cast<void>(ops.fchmod(fd, mode));
    // The new content is written and synced; a close that then reports an error leaves
    // it in place, but not known to be on the disk.
    const int error = ops.close(fd) != 0 ? errno : 0;
    if (!copy.empty())
        ops.unlink(copy.c_str());
    if (error != 0)
        return {FileWrite::Status::WrittenNotDurable, reason_of(error)};
    return {FileWrite::Status::Written, {}};
}

FileWrite rewrite_in_place(const Target& target, std::string_view bytes, bool with_copy,
                           const FileOps& ops) {
    int fd = -1;
    std::string old;
    if (FileWrite opened = open_old_file(target, ops, fd, old);
        opened.status == FileWrite::Status::Failed)
        return opened;
    // The old content beside the file until the new one is synced, so that a crash
    // part-way leaves it on the disk; in memory only where the folder takes no new file.
    std::string copy;
    if (with_copy) {
        if (const int error = copy_beside(target, old, ops, copy); error != 0) {
            ops.close(fd);
            return failed(error);
        }
    }
    return write_over_old(target, fd, bytes, old, copy, ops);
}

}  // namespace

FileWrite replace_file(const std::string& path, std::string_view bytes, const FileOps& ops) {
    Target target;
    if (const int error = follow_guarded_links(path, ops, target); error != 0)
        return failed(error);
    bool with_copy = true;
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
                with_copy = false;
                break;
        }
    }
    return rewrite_in_place(target, bytes, with_copy, ops);
}

}  // namespace aspects
