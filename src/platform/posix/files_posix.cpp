#include "platform/posix/files_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "data/dos_names.h"
#include "notation/cp437.h"
#include "notation/text.h"
#include "platform/posix/end_signals_posix.h"
#include "platform/posix/paths_posix.h"
#include "platform/posix/safe_write_posix.h"
#include "platform/posix/save_lock_posix.h"

namespace aspects {

namespace {

// A call interrupted by a signal that does not end the program is made again.
bool interrupted_only(int error) {
    return error == EINTR && pending_end_signal() == 0;
}

bool is_folder(const std::string& path) {
    struct stat info {};
    return posix_file_ops().stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string drive_folder(std::string_view drive) {
    const DriveAnswer answer = classify_drive(drive);
    if (answer.kind != DriveKind::Folder)
        return ".";
    // Typed in code page 437; the host's file names are UTF-8.
    std::string path(without_quotes(cp437_to_utf8(answer.folder)));
    // The file's name in drive form, as messages give it ("B:DATA1.SEQ"), is on the
    // letter's drive: the current folder.
    if (has_drive_prefix(path) && equals_ignoring_case(path.substr(2), kDataFileName))
        return ".";
    // "~" and "~/..." are in the home folder, as a shell reads them.
    if (path == "~" || path.starts_with("~/")) {
        if (const auto home = home_folder())
            path = *home + path.substr(1);
    }
    // The path of the file itself names the folder it is in; a folder of that name is
    // that folder.
    if (equals_ignoring_case(base_of(path), kDataFileName) && !is_folder(path))
        path = folder_of(path);
    return path.empty() ? "." : path;
}

std::string PosixFileStore::data_path(std::string_view drive) {
    return data_path_in_folder(drive_folder(drive));
}

std::string PosixFileStore::data_path_in_folder(const std::string& folder) {
    // The end signals come through while the folder is looked at, as while the file is
    // read: a folder that hangs cannot hold the program.
    const EndSignalsThrough through;
    cut_short_.clear();
    const std::string name(kDataFileName);
    // A regular file of the name before anything else of it, such as a folder, which
    // is named only so that the message tells what stands there.
    bool cut_short = false;
    if (auto file = find_in_folder(folder, name, EntryKind::RegularFile, ops_, &cut_short))
        return *file;
    if (cut_short) {  // the file may be there all the same, in another case
        cut_short_ = join_path(folder, name);
        return cut_short_;
    }
    if (auto other = find_in_folder(folder, name, EntryKind::Anything, ops_))
        return *other;
    return join_path(folder, name);
}

FileRead PosixFileStore::read(const std::string& path) {
    // The end signals come through while the file is opened and read, so that a folder
    // that hangs cannot hold the program: the call is interrupted, and the read fails.
    const EndSignalsThrough through;
    // Not read as missing: a save would then make a second file beside it.
    if (!cut_short_.empty() && path == cut_short_)
        return {FileRead::Status::Failed, {}, std::strerror(EINTR), {}};
    int fd = -1;
    // Not blocking, so that a FIFO or a device of the name cannot hang the program; no
    // terminal of the name becomes the program's own.
    while ((fd = ops_.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0)) < 0) {
        const int error = errno;
        if (interrupted_only(error))
            continue;
        return {error == ENOENT ? FileRead::Status::Missing : FileRead::Status::Failed,
                {},
                std::strerror(error),
                {}};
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
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    int error = 0;
    const auto read_some = [&](char* buffer, std::size_t size) -> std::int64_t {
        for (;;) {
            const ssize_t got = ops_.read(fd, buffer, size);
            if (got >= 0)
                return got;
            error = errno;
            if (!interrupted_only(error))
                return -1;
        }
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
