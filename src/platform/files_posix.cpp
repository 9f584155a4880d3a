// The POSIX file store of DATA1.SEQ: finding it in the drive's folder, reading it
// whole, and replacing it through the safe write.
#include "platform/files_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "notation/cp437.h"
#include "notation/text.h"
#include "platform/paths_posix.h"
#include "platform/safe_write_posix.h"

namespace aspects {

namespace {

constexpr const char* kFileName = "DATA1.SEQ";

}  // namespace

std::string drive_folder(std::string_view drive) {
    const std::string answer = trim_spaces(drive);
    if (answer.empty())
        return ".";
    if (is_ascii_letter(answer[0]) &&
        (answer.size() == 1 || (answer.size() == 2 && answer[1] == ':')))
        return ".";
    // Typed in code page 437; the host's file names are UTF-8.
    return cp437_to_utf8(answer);
}

std::string PosixFileStore::data_path(std::string_view drive) {
    const std::string folder = drive_folder(drive);
    // A regular file of the name before anything else of it, such as a folder, which
    // is named only so that the message tells what stands there.
    if (auto file = find_in_folder(folder, kFileName, EntryKind::RegularFile))
        return *file;
    if (auto other = find_in_folder(folder, kFileName, EntryKind::Anything))
        return *other;
    return join_path(folder, kFileName);
}

FileRead PosixFileStore::read(const std::string& path) {
    FileRead file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        file.status = errno == ENOENT ? FileRead::Status::Missing : FileRead::Status::Failed;
        file.reason = std::strerror(errno);
        return file;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            file.reason = std::strerror(errno);
            ::close(fd);
            return file;
        }
        if (got == 0)
            break;
        file.text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    file.status = FileRead::Status::Read;
    return file;
}

FileWrite PosixFileStore::replace(const std::string& path, std::string_view bytes) {
    if (auto reason = write_file_atomically(path, bytes))
        return {FileWrite::Status::Failed, *reason};
    return {FileWrite::Status::Written, {}};
}

}  // namespace aspects
