#include "platform/windows/safe_write_windows.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <utility>

#include "notation/shown_name.h"
#include "platform/windows/crash_restore_windows.h"
#include "platform/windows/file_place_windows.h"
#include "platform/windows/long_paths_windows.h"
#include "platform/windows/text_windows.h"

namespace aspects {

namespace {

constexpr int kMaxNameAttempts = 100;
constexpr DWORD kChunk = 1u << 20;
// The attributes that a new file takes over from the old one; a read-only file is
// never replaced, and the others are the file system's own.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

FileWrite failed(DWORD error) {
    return {FileWrite::Status::Failed, system_message(error)};
}

FileWrite failed(DWORD error, const std::string& where) {
    return {FileWrite::Status::Failed, system_message(error) + "; " + where};
}

// How a path reads in a message.
std::string shown(const std::wstring& path) {
    return shown_name(to_utf8(plain_path(path)));
}

// Six hexadecimal digits for a temporary name.
std::wstring random_digits() {
    static std::mt19937 generator(
        std::random_device{}() ^
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    std::uniform_int_distribution<int> pick(0, 15);
    std::wstring digits(6, L'0');
    for (wchar_t& c : digits)
        c = kDigits[pick(generator)];
    return digits;
}

// A name "ASPxxxxxx.<extension>" beside path; a long one in its \\?\ form.
std::wstring name_beside(const std::wstring& path, const wchar_t* extension) {
    return long_path_form(folder_part(path) + L"ASP" + random_digits() + extension);
}

// While it lives, a crash deletes the temporary file: it holds nothing that is not in
// memory, and the old file is whole beside it.
class RemovedAfterCrash {
  public:
    explicit RemovedAfterCrash(const std::wstring& path) { remove_after_crash(path.c_str()); }
    ~RemovedAfterCrash() { forget(); }
    RemovedAfterCrash(const RemovedAfterCrash&) = delete;
    RemovedAfterCrash& operator=(const RemovedAfterCrash&) = delete;
    void forget() { forget_removal_after_crash(); }
};

// A handle closed through the seam, once.
class Handle {
  public:
    Handle(HANDLE handle, const WindowsFileOps& ops) : handle_(handle), ops_(ops) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Returns the error of the close, or 0; the handle is gone either way.
    DWORD close() {
        if (!valid())
            return ERROR_SUCCESS;
        const BOOL closed = ops_.close_handle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed ? ERROR_SUCCESS : ops_.last_error();
    }

  private:
    HANDLE handle_;
    const WindowsFileOps& ops_;
};

// Writes every byte. Returns the error, or 0.
DWORD write_all(HANDLE file, std::string_view bytes, const WindowsFileOps& ops) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kChunk));
        DWORD written = 0;
        if (!ops.write_file(file, bytes.data(), chunk, &written))
            return ops.last_error();
        if (written == 0)
            return ERROR_WRITE_FAULT;
        bytes.remove_prefix(written);
    }
    return ERROR_SUCCESS;
}

// Reads from the file's current place to its end, at most kMaxDataFileSize bytes.
// Returns the error, or 0.
DWORD read_all(HANDLE file, std::string& text, const WindowsFileOps& ops) {
    DWORD error = ERROR_SUCCESS;
    switch (read_to_end(file, 0, text, error, ops)) {
        case BoundedRead::Whole:
            return ERROR_SUCCESS;
        case BoundedRead::TooLarge:
            return ERROR_FILE_TOO_LARGE;
        case BoundedRead::Failed:
            break;
    }
    return error;
}

// Deletes a file that the save made, tried again for up to a second while a virus
// scanner or an indexer that has just opened it holds it up.
void remove_made_file(const std::wstring& path, const WindowsFileOps& ops) {
    static_cast<void>(with_retries([&] { return ops.delete_file(path.c_str()); }, ops));
}

// The old file as the save finds it.
struct Target {
    std::wstring path;  // the file to replace: the final path of an existing one
    bool exists = false;
    DWORD attributes = 0;
    DWORD links = 1;
    // Rewritten in place: the name may be a link whose target could not be found.
    bool in_place = false;
};

// The final path of an open file into path, and known set; known clear, and path as
// it was, where the file system cannot tell it. Returns the error, if any.
std::optional<DWORD> final_path(HANDLE file, const WindowsFileOps& ops, std::wstring& path,
                                bool& known) {
    FinalPath final = final_path_of(file, ops);
    known = final.path.has_value();
    if (known) {
        path = std::move(*final.path);
        return std::nullopt;
    }
    // Wine cannot tell it for a path longer than MAX_PATH, and says so by
    // ERROR_MORE_DATA; a file system without links may not support the call.
    if (final.error == ERROR_NOT_SUPPORTED || final.error == ERROR_INVALID_FUNCTION ||
        final.error == ERROR_MORE_DATA)
        return std::nullopt;
    return final.error;
}

// Fills target from the file at path. Returns the refusal, if any.
std::optional<FileWrite> find_target(const std::wstring& path, const WindowsFileOps& ops,
                                     Target& target) {
    target.path = long_path_form(path);
    const DWORD attributes = ops.get_attributes(target.path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ops.last_error();
        if (error == ERROR_FILE_NOT_FOUND)
            return std::nullopt;
        return failed(error);
    }
    // A read-only file is refused, as opening it for writing would be: the replace must
    // not get round it. A folder of the name cannot be written either.
    if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)
        return failed(ERROR_ACCESS_DENIED);
    Handle file(open_existing(target.path, GENERIC_READ, ops), ops);
    if (!file.valid())
        return failed(ops.last_error());
    if (ops.get_file_type(file.get()) != FILE_TYPE_DISK)
        return FileWrite{FileWrite::Status::Failed, kNotRegularFile};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!ops.get_file_information(file.get(), &info))
        return failed(ops.last_error());
    // The file a symbolic link leads to has attributes of its own.
    if ((info.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)
        return failed(ERROR_ACCESS_DENIED);
    bool known = false;
    if (auto error = final_path(file.get(), ops, target.path, known))
        return failed(*error);
    target.path = long_path_form(target.path);
    target.exists = true;
    target.attributes = info.dwFileAttributes;
    target.links = info.nNumberOfLinks;
    // Without the final path the name may be a symbolic link or a junction, and a
    // replace by its own path would move the file it leads to aside and put a plain
    // file in the link's place. No other check can clear it everywhere: under Wine a
    // Unix link shows neither FILE_ATTRIBUTE_REPARSE_POINT nor a file of its own when
    // opened with FILE_FLAG_OPEN_REPARSE_POINT. So such a file is rewritten in place
    // behind a copy, which keeps a link and the file it leads to alike.
    target.in_place = !known;
    return std::nullopt;
}

// The errors of creating a file that say the folder takes no new one; the old file
// can then still be rewritten in place.
bool folder_takes_no_new_file(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ||
           error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
}

// Creates a new file beside path, holding the attributes given; its name goes to name.
// INVALID_HANDLE_VALUE, with the error in error, when none can be made.
HANDLE create_beside(const std::wstring& path, DWORD attributes, const WindowsFileOps& ops,
                     std::wstring& name, DWORD& error) {
    error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        name = name_beside(path, L".TMP");
        // Shared for deletion only, so that a crash can delete it while it is open.
        const HANDLE file =
            ops.create_file(name.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, CREATE_NEW,
                            attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        error = ops.last_error();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Content, flush and close of a new file; the handle is closed on every path, and the
// file deleted after it when any step failed. Returns the error, or 0.
DWORD fill_close_or_delete(Handle& file, const std::wstring& name, std::string_view bytes,
                           const WindowsFileOps& ops) {
    DWORD error = write_all(file.get(), bytes, ops);
    if (error == ERROR_SUCCESS && !ops.flush_file_buffers(file.get()))
        error = ops.last_error();
    // The handle first, so that the file is gone when the delete returns.
    const DWORD close_error = file.close();
    if (error == ERROR_SUCCESS)
        error = close_error;
    if (error != ERROR_SUCCESS)
        remove_made_file(name, ops);
    return error;
}

// A name beside path that no file holds now, for ReplaceFileW's backup.
std::optional<std::wstring> free_name_beside(const std::wstring& path, const WindowsFileOps& ops,
                                             DWORD& error) {
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        std::wstring name = name_beside(path, L".BAK");
        if (ops.get_attributes(name.c_str()) != INVALID_FILE_ATTRIBUTES)
            continue;
        error = ops.last_error();
        if (error == ERROR_FILE_NOT_FOUND)
            return name;
        return std::nullopt;
    }
    error = ERROR_FILE_EXISTS;
    return std::nullopt;
}

// Whether a file of the name is there: true, false, or nothing when that cannot be told.
std::optional<bool> is_there(const std::wstring& path, const WindowsFileOps& ops) {
    if (ops.get_attributes(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    const DWORD error = ops.last_error();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return false;
    return std::nullopt;
}

// The errors of a move onto a name that a file holds.
bool name_taken(DWORD error) {
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

// The failure where another program put a file of its own under the name while this
// save ran: that file is left as it is, and the table is still in memory only.
FileWrite saved_meanwhile(const Target& target, const std::string& more = {}) {
    return {FileWrite::Status::Failed, "another program saved " + shown(target.path) +
                                           " meanwhile, and it holds that program's table" + more};
}

// Puts things right after ReplaceFileW failed with error; temp holds the new table.
FileWrite undo_replace(DWORD error, const Target& target, const std::wstring& temp,
                       const std::wstring& backup, const WindowsFileOps& ops) {
    const std::string new_in = "the new table is in " + shown(temp);
    const std::optional<bool> target_there = error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2
                                                 ? std::optional<bool>(false)
                                                 : is_there(target.path, ops);
    if (target_there == true) {
        // The old file is still in its place (1176, a sharing violation and the like).
        remove_made_file(temp, ops);
        // A backup beside it is a second copy of the old table, or the only copy of it
        // if the file in place is not the old one: kept, and named.
        if (is_there(backup, ops) != false)
            return failed(error, "a copy of the old table may be in " + shown(backup));
        return failed(error);
    }
    if (!target_there.has_value())
        return failed(
            error, new_in + "; the old table is in " + shown(target.path) + " or " + shown(backup));
    // No file in the old one's place (1177 among others): the old file is under the
    // backup name, or gone. Where the backup cannot be seen it is moved back all the
    // same: the move writes over nothing. A move that finds the name taken again
    // means that another program saved meanwhile.
    const std::optional<bool> backup_there = is_there(backup, ops);
    if (backup_there != false) {
        if (ops.move_file(backup.c_str(), target.path.c_str(), 0)) {
            remove_made_file(temp, ops);
            return failed(error);
        }
        if (name_taken(ops.last_error())) {
            remove_made_file(temp, ops);
            return saved_meanwhile(target, "; the table it replaced is in " + shown(backup));
        }
        return failed(error, "the old table is in " + shown(backup) + ", " + new_in);
    }
    if (ops.move_file(temp.c_str(), target.path.c_str(), 0))
        return {FileWrite::Status::Written, {}};
    if (name_taken(ops.last_error())) {
        remove_made_file(temp, ops);
        return saved_meanwhile(target);
    }
    return failed(error, "the old table is gone, " + new_in);
}

// The outcome of the temporary-file path: done, or not suited to this file, which is
// then rewritten in place, behind a copy of the old content where the folder takes one.
struct ByRename {
    bool suited = true;
    FileWrite result;
    bool copy_beside = false;
};

ByRename replace_by_rename(const Target& target, std::string_view bytes,
                           const WindowsFileOps& ops) {
    std::wstring temp;
    DWORD create_error = ERROR_SUCCESS;
    Handle file(
        create_beside(target.path, target.attributes & kKeptAttributes, ops, temp, create_error),
        ops);
    if (!file.valid()) {
        if (target.exists && folder_takes_no_new_file(create_error))
            return {false, {}};
        return {true, failed(create_error)};
    }
    RemovedAfterCrash removed_after_crash(temp);
    if (const DWORD error = fill_close_or_delete(file, temp, bytes, ops); error != ERROR_SUCCESS)
        return {true, failed(error)};

    if (!target.exists) {
        // No old file: a file of the name that came meanwhile is not written over.
        const DWORD error = with_retries(
            [&] {
                return ops.move_file(temp.c_str(), target.path.c_str(), MOVEFILE_WRITE_THROUGH);
            },
            ops);
        removed_after_crash.forget();  // the name is DATA1.SEQ's, or it is deleted now
        if (error != ERROR_SUCCESS) {
            remove_made_file(temp, ops);
            return {true, name_taken(error) ? saved_meanwhile(target) : failed(error)};
        }
        return {true, {FileWrite::Status::Written, {}}};
    }

    DWORD error = ERROR_SUCCESS;
    const std::optional<std::wstring> backup = free_name_beside(target.path, ops, error);
    if (!backup) {
        remove_made_file(temp, ops);
        return {true, failed(error)};
    }
    error = with_retries(
        [&] { return ops.replace_file(target.path.c_str(), temp.c_str(), backup->c_str()); }, ops);
    // From here the temporary file is DATA1.SEQ, or may hold the only copy of the new
    // table on the disk: a crash leaves it.
    removed_after_crash.forget();
    // A file that the user may write but not delete (a share that grants Write but not
    // Modify), or that another program holds open without letting it be deleted, cannot
    // be replaced, as ReplaceFileW opens it to delete it: where it is still there,
    // untouched, it is written in place instead.
    const bool not_deletable = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
                               error == ERROR_UNABLE_TO_REMOVE_REPLACED;
    if (not_deletable && is_there(target.path, ops) == true && is_there(*backup, ops) == false) {
        remove_made_file(temp, ops);
        return {false, {}, true};
    }
    if (error != ERROR_SUCCESS)
        return {true, undo_replace(error, target, temp, *backup, ops)};
    remove_made_file(*backup, ops);
    return {true, {FileWrite::Status::Written, {}}};
}

// Truncates the open file and writes bytes from its start, flushed. Returns the
// error, or 0.
DWORD overwrite(HANDLE file, std::string_view bytes, const WindowsFileOps& ops) {
    if (!ops.seek(file, 0) || !ops.set_end_of_file(file))
        return ops.last_error();
    if (const DWORD error = write_all(file, bytes, ops); error != ERROR_SUCCESS)
        return error;
    return ops.flush_file_buffers(file) ? ERROR_SUCCESS : ops.last_error();
}

FileWrite rewrite_in_place(const Target& target, std::string_view bytes, bool copy_beside,
                           const WindowsFileOps& ops) {
    Handle file(open_existing(target.path, GENERIC_READ | GENERIC_WRITE, ops), ops);
    if (!file.valid())
        return failed(ops.last_error());
    std::string old;
    if (const DWORD error = read_all(file.get(), old, ops); error != ERROR_SUCCESS)
        return failed(error);

    // The old content beside the file until the new one is flushed, so that a crash
    // part-way leaves it on the disk; in memory only where the folder takes no new file.
    std::wstring copy;
    if (copy_beside) {
        DWORD create_error = ERROR_SUCCESS;
        Handle copy_file(create_beside(target.path, 0, ops, copy, create_error), ops);
        if (!copy_file.valid()) {
            copy.clear();
            if (!folder_takes_no_new_file(create_error))
                return failed(create_error);
        } else {
            // While the old file is whole the copy holds nothing of value: a crash
            // before the truncation deletes it.
            const RemovedAfterCrash removed_after_crash(copy);
            if (const DWORD error = fill_close_or_delete(copy_file, copy, old, ops);
                error != ERROR_SUCCESS)
                return failed(error);
        }
    }

    if (const DWORD error = overwrite(file.get(), bytes, ops); error != ERROR_SUCCESS) {
        const bool restored = overwrite(file.get(), old, ops) == ERROR_SUCCESS;
        file.close();
        if (restored) {
            if (!copy.empty())
                remove_made_file(copy, ops);
            return failed(error);
        }
        return failed(error, copy.empty() ? "the file may be incomplete"
                                          : "the old table is in " + shown(copy));
    }
    // The new content is written and flushed; a close that then fails leaves it in
    // place, but not known to be on the disk.
    const DWORD close_error = file.close();
    if (!copy.empty())
        remove_made_file(copy, ops);
    if (close_error != ERROR_SUCCESS)
        return {FileWrite::Status::WrittenNotDurable, system_message(close_error)};
    return {FileWrite::Status::Written, {}};
}

}  // namespace

FileWrite replace_file_windows(const std::wstring& path, std::string_view bytes,
                               const WindowsFileOps& ops) {
    // A path that no file system takes is too long, though the calls say only that
    // they did not find it, or that the folder is missing.
    if (beyond_path_limits(path))
        return failed(ERROR_FILENAME_EXCED_RANGE);
    Target target;
    if (auto refused = find_target(path, ops, target))
        return *refused;
    // A missing folder is told as such, as a rename into it would.
    if (!target.exists) {
        const std::wstring folder = folder_part(target.path);
        if (!folder.empty() && ops.get_attributes(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = ops.last_error();
            return failed(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error);
        }
    }
    bool copy_beside = true;
    if (target.links <= 1 && !target.in_place) {
        ByRename renamed = replace_by_rename(target, bytes, ops);
        if (renamed.suited)
            return renamed.result;
        copy_beside = renamed.copy_beside;
    }
    return rewrite_in_place(target, bytes, copy_beside, ops);
}

}  // namespace aspects
