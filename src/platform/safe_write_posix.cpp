// The safe replacement of a file: follow symbolic links to the real file, write the
// new content to a temporary file in the same folder, sync it, rename it over the
// old one and sync the folder; on any failure undo every step taken.
#include "platform/safe_write_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

#include "platform/paths_posix.h"

namespace aspects {

namespace {

constexpr int kMaxLinkHops = 40;       // as the kernel's own limit on a chain of links
constexpr int kMaxNameAttempts = 100;  // unique names tried before giving up
constexpr std::size_t kLinkBufferSize = 4096;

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

std::optional<std::string> resolve_target(const std::string& path, const FileOps& ops,
                                          Target& target) {
    target.path = path;
    for (int hops = 0;; ++hops) {
        if (ops.lstat(target.path.c_str(), &target.info) != 0) {
            if (errno == ENOENT) {
                target.exists = false;
                return std::nullopt;
            }
            return reason_of(errno);
        }
        if (!S_ISLNK(target.info.st_mode)) {
            target.exists = true;
            return std::nullopt;
        }
        if (hops == kMaxLinkHops)
            return reason_of(ELOOP);
        char buffer[kLinkBufferSize];
        ssize_t length = ops.readlink(target.path.c_str(), buffer, sizeof buffer);
        if (length < 0)
            return reason_of(errno);
        if (static_cast<std::size_t>(length) == sizeof buffer)
            return reason_of(ENAMETOOLONG);
        std::string destination(buffer, static_cast<std::size_t>(length));
        if (destination.empty())
            return reason_of(ENOENT);
        target.path =
            destination[0] == '/' ? destination : join_path(folder_of(target.path), destination);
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

// A second name for the old file, kept until the new one is safely in place so that a
// failure after the rename can put the old one back.
struct BackupLink {
    bool made = false;  // backup names the old file
    int error = 0;      // a failure that stops the save; 0 also where links are unsupported
};

BackupLink link_backup(const std::string& target, const FileOps& ops, std::string& backup) {
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        backup = temporary_name(target);
        if (ops.link(target.c_str(), backup.c_str()) == 0)
            return {true, 0};
        if (errno == EEXIST)
            continue;
        // FAT and some network file systems have no hard links: go on without a backup.
        const bool unsupported = errno == EPERM || errno == EOPNOTSUPP || errno == ENOTSUP ||
                                 errno == EMLINK || errno == ENOSYS;
        return {false, unsupported ? 0 : errno};
    }
    return {false, EEXIST};
}

std::optional<std::string> write_all(int fd, std::string_view bytes, const FileOps& ops) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = ops.write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return reason_of(errno);
        }
        if (written == 0)
            return reason_of(EIO);
        done += static_cast<std::size_t>(written);
    }
    return std::nullopt;
}

// Makes the rename in the folder durable. Returns errno, or 0.
int sync_folder(const std::string& folder, const FileOps& ops) {
    int fd = ops.open_folder(folder.c_str());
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

// The temporary file's work up to the rename: permissions, content, sync and close.
// The descriptor is closed on every path.
std::optional<std::string> fill_temporary(int fd, const Target& target, std::string_view bytes,
                                          const FileOps& ops) {
    std::optional<std::string> reason;
    // The old file's owner, where it is not the user's and the user may give it (root);
    // before the mode, since a change of owner clears the set-ID bits.
    const bool other_owner =
        target.exists && (target.info.st_uid != geteuid() || target.info.st_gid != getegid());
    if (other_owner && ops.fchown(fd, target.info.st_uid, target.info.st_gid) != 0 &&
        errno != EPERM)
        reason = reason_of(errno);
    if (!reason && target.exists && ops.fchmod(fd, target.info.st_mode & 07777) != 0)
        reason = reason_of(errno);
    if (!reason)
        reason = write_all(fd, bytes, ops);
    if (!reason && ops.fsync(fd) != 0)
        reason = reason_of(errno);
    if (reason) {
        ops.close(fd);
        return reason;
    }
    // The descriptor is released even when close fails.
    if (ops.close(fd) != 0)
        return reason_of(errno);
    return std::nullopt;
}

}  // namespace

const FileOps& posix_file_ops() {
    static const FileOps ops = {
        +[](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        +[](int fd, const void* bytes, std::size_t size) { return ::write(fd, bytes, size); },
        +[](int fd) { return ::fsync(fd); },
        +[](int fd, mode_t mode) { return ::fchmod(fd, mode); },
        +[](int fd) { return ::close(fd); },
        +[](const char* from, const char* to) { return ::rename(from, to); },
        +[](const char* existing, const char* new_path) { return ::link(existing, new_path); },
        +[](const char* path) { return ::unlink(path); },
        +[](const char* path) { return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC); },
        +[](const char* path, struct stat* info) { return ::lstat(path, info); },
        +[](const char* path, char* buffer, std::size_t size) {
            return ::readlink(path, buffer, size);
        },
        +[](const char* path) { return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS); },
        +[](int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); },
    };
    return ops;
}

std::optional<std::string> write_file_atomically(const std::string& path, std::string_view bytes,
                                                 const FileOps& ops) {
    Target target;
    if (auto reason = resolve_target(path, ops, target))
        return reason;
    if (target.exists && ops.may_write(target.path.c_str()) != 0)
        return reason_of(errno);

    // An old file's bits are set by fchmod, past the umask; a new file gets 0644 less the umask.
    std::string temp;
    int fd = create_temporary(target.path, target.exists ? 0600 : 0644, ops, temp);
    if (fd < 0)
        return reason_of(errno);
    if (auto reason = fill_temporary(fd, target, bytes, ops)) {
        ops.unlink(temp.c_str());
        return reason;
    }

    std::string backup;
    bool has_backup = false;
    if (target.exists) {
        const BackupLink link = link_backup(target.path, ops, backup);
        if (link.error != 0) {
            ops.unlink(temp.c_str());
            return reason_of(link.error);
        }
        has_backup = link.made;
    }

    if (ops.rename(temp.c_str(), target.path.c_str()) != 0) {
        int error = errno;
        ops.unlink(temp.c_str());
        if (has_backup)
            ops.unlink(backup.c_str());
        return reason_of(error);
    }

    if (int error = sync_folder(folder_of(target.path), ops); error != 0) {
        // The new file is in place but not known to last: put the old one back.
        if (has_backup) {
            if (ops.rename(backup.c_str(), target.path.c_str()) != 0)
                ops.unlink(backup.c_str());
        } else if (!target.exists) {
            ops.unlink(target.path.c_str());
        }
        return reason_of(error);
    }
    if (has_backup)
        ops.unlink(backup.c_str());
    return std::nullopt;
}

}  // namespace aspects
