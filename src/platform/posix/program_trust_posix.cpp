#include "platform/posix/program_trust_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "notation/shown_name.h"
#include "platform/posix/paths_posix.h"

namespace aspects {

namespace {

constexpr uid_t kRoot = 0;

bool trusted_owner(uid_t owner, uid_t user) {
    return owner == user || owner == kRoot;
}

// Who besides the owner may write by these bits: "others" where anyone may.
const char* other_writers(mode_t mode) {
    if ((mode & S_IWOTH) != 0)
        return "others";
    if ((mode & S_IWGRP) != 0)
        return "its group";
    return nullptr;
}

// A folder by its full path where it has one, so that the message says which it is.
std::string folder_name(const std::string& folder) {
    char* full = ::realpath(folder.c_str(), nullptr);  // of any length, made by malloc
    if (full == nullptr)
        return folder;
    std::string name(full);
    std::free(full);
    return name;
}

Outcome refused(const Outcome& why, int fd, const FileOps& ops) {
    ops.close(fd);
    return why;
}

}  // namespace

Outcome trust_program(const Ownership& folder, const std::string& folder_name,
                      const Ownership& entry, const std::string& entry_name, uid_t user) {
    // A link's own bits say nothing: it can only be replaced, as the folder allows.
    const bool link = S_ISLNK(entry.mode);
    const std::string noun = (link ? "the link " : "the file ") + shown_name(entry_name);
    if (!trusted_owner(entry.owner, user))
        return Outcome::failure(noun + " belongs to another user");
    if (const char* writers = other_writers(entry.mode); writers != nullptr && !link)
        return Outcome::failure(std::string(writers) + " may write " + noun);
    const std::string folder_shown = "the folder " + shown_name(folder_name);
    if (!trusted_owner(folder.owner, user))
        return Outcome::failure(folder_shown + " belongs to another user");
    // In a sticky folder only an entry's owner may remove or rename it.
    const bool sticky_and_own = (folder.mode & S_ISVTX) != 0 && entry.owner == user;
    if (const char* writers = other_writers(folder.mode); writers != nullptr && !sticky_and_own)
        return Outcome::failure(std::string(writers) + " may write " + folder_shown);
    return Outcome::done();
}

Outcome open_trusted_program(const std::string& path, int& fd, const FileOps& ops) {
    // Not blocking, so that a FIFO of the name cannot hang the program. The file opened
    // is the one that runs; the walk below must end at it.
    fd = ops.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0)
        return Outcome::failure(std::strerror(errno));
    struct stat opened {};
    if (ops.fstat(fd, &opened) != 0)
        return refused(Outcome::failure(std::strerror(errno)), fd, ops);
    const uid_t user = ::geteuid();
    std::string at = path;
    for (int hops = 0;; ++hops) {
        struct stat entry {};
        struct stat folder {};
        const std::string where = folder_of(at);
        if (ops.lstat(at.c_str(), &entry) != 0 || ops.stat(where.c_str(), &folder) != 0)
            return refused(Outcome::failure(std::strerror(errno)), fd, ops);
        if (!S_ISLNK(entry.st_mode)) {
            // Another file now stands where the links lead: whoever put it there could
            // have, so it is not the file checked.
            if (entry.st_dev != opened.st_dev || entry.st_ino != opened.st_ino)
                return refused(
                    Outcome::failure("the file " + shown_name(at) + " changed while checked"), fd,
                    ops);
            const Outcome trusted =
                trust_program({folder.st_uid, folder.st_mode}, folder_name(where),
                              {opened.st_uid, opened.st_mode}, at, user);
            return trusted.failed() ? refused(trusted, fd, ops) : trusted;
        }
        if (const Outcome trusted =
                trust_program({folder.st_uid, folder.st_mode}, folder_name(where),
                              {entry.st_uid, entry.st_mode}, at, user);
            trusted.failed())
            return refused(trusted, fd, ops);
        if (hops == kMaxLinkHops)
            return refused(Outcome::failure(std::strerror(ELOOP)), fd, ops);
        std::string next;
        if (const int error = next_in_link_chain(at, ops, next); error != 0)
            return refused(Outcome::failure(std::strerror(error)), fd, ops);
        at = std::move(next);
    }
}

}  // namespace aspects
