#include "platform/posix/program_trust_posix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/paths_posix.h"

namespace aspects {

namespace {

constexpr mode_t kWrittenByOthers = S_IWGRP | S_IWOTH;
constexpr uid_t kRoot = 0;

bool trusted_owner(uid_t owner, uid_t user) {
    return owner == user || owner == kRoot;
}

}  // namespace

Outcome trust_program(const Ownership& folder, const Ownership& file, uid_t user) {
    if (!trusted_owner(file.owner, user))
        return Outcome::failure("the file belongs to another user");
    if ((file.mode & kWrittenByOthers) != 0)
        return Outcome::failure("others may write the file");
    if (!trusted_owner(folder.owner, user))
        return Outcome::failure("the folder belongs to another user");
    // In a sticky folder only a file's owner may remove or rename it.
    const bool sticky_and_own = (folder.mode & S_ISVTX) != 0 && file.owner == user;
    if ((folder.mode & kWrittenByOthers) != 0 && !sticky_and_own)
        return Outcome::failure("others may write the folder");
    return Outcome::done();
}

Outcome trust_program_here(const std::string& path) {
    struct stat folder {};
    struct stat entry {};
    struct stat target {};
    if (::stat(folder_of(path).c_str(), &folder) != 0 || ::lstat(path.c_str(), &entry) != 0 ||
        ::stat(path.c_str(), &target) != 0)
        return Outcome::failure(std::strerror(errno));
    const uid_t user = ::geteuid();
    // A symbolic link of the name was put there by its own owner; the file it names
    // must pass as well.
    if (S_ISLNK(entry.st_mode) && !trusted_owner(entry.st_uid, user))
        return Outcome::failure("the link belongs to another user");
    return trust_program({folder.st_uid, folder.st_mode}, {target.st_uid, target.st_mode}, user);
}

}  // namespace aspects
