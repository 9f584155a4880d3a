// What DATA1.SEQ needs of the host's files: where the file lies for a drive answer,
// its whole content, a safe replacement of that content, and the lock that every copy
// of this program holds around a save. Each platform gives one store; the tests give
// their own.
#pragma once

#include <string>
#include <string_view>

#include "data/bounded_read.h"
#include "data/data_location.h"

namespace aspects {

// The reasons every store gives for a DATA1.SEQ that it will not read or replace:
// one larger than kMaxDataFileSize, and a folder, a device, a FIFO or the like.
inline constexpr const char* kTooLarge = "larger than 1 MiB";
inline constexpr const char* kNotRegularFile = "not a regular file";
// The reason of a save that waited for another's lock as long as it waits, in vain.
inline constexpr const char* kLockedElsewhere = "locked by another program";

// A read and a write say more than Outcome's done or failed: a missing file is no
// failure at the drive prompt, a read carries the bytes and who the file is, and a
// write can be done yet not durable. So each has a status of its own and the reason.
struct [[nodiscard]] FileRead {
    enum class Status { Read, Missing, Failed };
    Status status = Status::Failed;
    std::string text;    // the file's bytes, when Read
    std::string reason;  // the platform's reason, when Missing or Failed
    // What tells the file from every other on the host (its device and file number),
    // when Read; empty where the platform could not say. Two names of one file, as a
    // file system that does not tell case apart gives them, have the same.
    std::string identity;
    // Where the file lies: what tells the folder that holds the file the path finally
    // leads to (through every link) from every other folder, with the file's name in
    // it; given for a missing file too, where its folder is there, and empty where the
    // platform could not say. A file put in another's place (a save by rename) has
    // the other's place; a link re-pointed, a folder swapped or a drive mapped
    // elsewhere gives another.
    std::string place{};
    // The path the name finally leads to, as messages show it; empty where unknown.
    std::string leads_to{};
};

struct [[nodiscard]] FileWrite {
    // WrittenNotDurable: the new content is in place, but the platform could not make
    // sure it survives a power loss.
    enum class Status { Written, WrittenNotDurable, Failed };
    Status status = Status::Failed;
    std::string reason;  // the platform's reason, unless Written
};

// The lock around a save: Held until the store's unlock_save; Unlocked where there is
// nothing to lock with (a file system that keeps no locks, such as some network
// shares, or nothing of the name to open, which the check and the write then report),
// when the save goes on without one; Failed where the lock was not had, with the
// reason (kLockedElsewhere after the wait), when nothing is written.
struct [[nodiscard]] SaveLock {
    enum class Status { Held, Unlocked, Failed };
    Status status = Status::Failed;
    std::string reason;  // when Failed
};

class FileStore {
  public:
    virtual ~FileStore() = default;
    // Where DATA1.SEQ is for a drive answer (in UTF-8), and for a path from the command
    // line (a folder, or the path of the file itself), by the rules of data_location.h
    // over the store's own answers about the host's files. A store keeps nothing from
    // one call to the next: what a lookup could not tell is in what it returns.
    virtual DataLookup data_path(std::string_view drive) = 0;
    virtual DataLookup data_path_at(const std::string& path) = 0;
    // The whole content of the file at path.
    virtual FileRead read(const std::string& path) = 0;
    // Replaces the content of the file at path so that a failure leaves the old content.
    virtual FileWrite replace(const std::string& path, std::string_view bytes) = 0;
    // Takes the operating system's lock that every copy of this program takes for the
    // whole of its save of the file at path (its check, write and replace), waiting a
    // bounded time while another holds it. It is taken on the file that path leads to,
    // checked once held to be the one the name still leads to, else on the folder the
    // file would be made in; it ends with the process, however that ends. One at a time.
    virtual SaveLock lock_for_save(const std::string& path) = 0;
    // Gives back the lock that lock_for_save holds; nothing where it holds none.
    virtual void unlock_save() = 0;
};

}  // namespace aspects
