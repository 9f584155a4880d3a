#include "platform/posix/files_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "data/data_location.h"
#include "platform/posix/end_signals_posix.h"
#include "platform/posix/file_place_posix.h"
#include "platform/posix/link_walk_posix.h"
#include "platform/posix/paths_posix.h"
#include "platform/posix/safe_write_posix.h"
#include "platform/posix/save_lock_posix.h"

namespace aspects {

DataLookup PosixFileStore::data_path(std::string_view drive) {
    // The end signals come through while the folder is looked at, as while the file is
    // read: a folder that hangs cannot hold the program.
    const EndSignalsThrough through;
    return locate_for_answer(drive, posix_location_questions(ops_));
}

DataLookup PosixFileStore::data_path_at(const std::string& path) {
    const EndSignalsThrough through;
    return locate_for_argument(path, posix_location_questions(ops_));
}

FileRead PosixFileStore::read(const std::string& path) {
    FileRead file = read_whole(path);
    if (file.status != FileRead::Status::Failed) {
        const EndSignalsThrough through;  // as for the read: the folder may hang
        note_place(path, ops_, file);
    }
    return file;
}

FileRead PosixFileStore::read_whole(const std::string& path) {
    // The end signals come through while the file is opened and read, so that a folder
    // that hangs cannot hold the program: the call is interrupted, and the read fails.
    const EndSignalsThrough through;
    const auto unread = [](int error) {
        return FileRead{error == ENOENT ? FileRead::Status::Missing : FileRead::Status::Failed,
                        {},
                        std::strerror(error),
                        {}};
    };
    // The links on the way are followed as the guard on links lets the user follow
    // them; what is no regular file (a socket, which no open reaches) is told so.
    FollowedPath followed;
    int error = 0;
    do
        error = follow_guarded_links(path, ops_, followed);
    while (call_again(error));
    if (error != 0)
        return unread(error);
    if (followed.exists && !S_ISREG(followed.info.st_mode))
        return {FileRead::Status::Failed, {}, kNotRegularFile, {}};
    int fd = -1;
    // Not blocking, so that a FIFO or a device put there since cannot hang the program;
    // no terminal of the name becomes the program's own.
    while ((fd = ops_.open(followed.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                           0)) < 0) {
        error = errno;
        if (!call_again(error))
            return unread(error);
    }
    FileRead file = read_regular_file(fd);
    ops_.close(fd);
    return file;
}

FileRead PosixFileStore::read_regular_file(int fd) {
    const auto failed = [](std::string reason) {
        return FileRead{FileRead::Status::Failed, {}, std::move(reason), {}};
    };
    struct stat info {};
    if (ops_.fstat(fd, &info) != 0)
        return failed(std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return failed(kNotRegularFile);
    // A regular file: reading it may block as any file's read does.
    if (const int flags = ops_.fcntl(fd, F_GETFL, 0); flags >= 0)
        ops_.fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    int error = 0;
    const auto read_some = [&](char* buffer, std::size_t size) -> std::int64_t {
        const ssize_t got = read_retrying(fd, buffer, size, ops_, EndSignalDuringRead::EndsIt);
        if (got < 0)
            error = errno;
        return got;
    };
    std::string text;
    switch (read_bounded(static_cast<std::uint64_t>(info.st_size), read_some, text)) {
        case BoundedRead::Whole:
            return {FileRead::Status::Read,
                    std::move(text),
                    {},
                    std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino)};
        case BoundedRead::TooLarge:
            return failed(kTooLarge);
        case BoundedRead::Failed:
            break;
    }
    return failed(std::strerror(error));
}

FileWrite PosixFileStore::replace(const std::string& path, std::string_view bytes) {
    return replace_file(path, bytes, ops_);
}

SaveLock PosixFileStore::lock_for_save(const std::string& path) {
    unlock_save();
    return take_save_lock(path, ops_, save_lock_);
}

void PosixFileStore::unlock_save() {
    release_save_lock(save_lock_, ops_);
}

}  // namespace aspects
