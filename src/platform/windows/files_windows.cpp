#include "platform/windows/files_windows.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "data/data_location.h"
#include "platform/windows/end_signals_windows.h"
#include "platform/windows/file_place_windows.h"
#include "platform/windows/long_paths_windows.h"
#include "platform/windows/safe_write_windows.h"
#include "platform/windows/save_lock_windows.h"
#include "platform/windows/text_windows.h"
#include "platform/windows/volumes_windows.h"

namespace aspects {

namespace {

Entry entry_at(const std::string& path, const WindowsFileOps& ops) {
    const DWORD attributes = ops.get_attributes(long_path_form(to_wide(path)).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // An end event cancelled the question: a file may stand there all the same.
        const DWORD error = ops.last_error();
        return {EntryKind::Missing,
                error == ERROR_OPERATION_ABORTED ? system_message(error) : std::string()};
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return {EntryKind::Folder, {}};
    // A device of the name is told apart only once it is opened.
    return {EntryKind::RegularFile, {}};
}

FolderNames names_in(const std::string& folder, const WindowsFileOps& ops) {
    FolderNames listed;
    const std::string whole = to_utf8(full_path(to_wide(folder)));
    const std::wstring pattern =
        long_path_form(to_wide(join_host_path(PathSyntax::Windows, whole, "*")));
    WIN32_FIND_DATAW found{};
    const HANDLE search = ops.find_first_file(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = ops.last_error();
        // An empty folder (a root can be one), and one that is not there, hold nothing.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND &&
            error != ERROR_DIRECTORY)
            listed.failure = system_message(error, "the folder");
        return listed;
    }
    do {
        listed.names.push_back(to_utf8(found.cFileName));
    } while (ops.find_next_file(search, &found));
    if (const DWORD error = ops.last_error(); error != ERROR_NO_MORE_FILES)
        listed.failure = system_message(error, "the folder");
    static_cast<void>(ops.find_close(search));
    return listed;
}

LocationQuestions windows_location_questions(const WindowsFileOps& ops) {
    LocationQuestions host;
    host.syntax = PathSyntax::Windows;
    host.entry_at = [&ops](const std::string& path) { return entry_at(path, ops); };
    host.names_in = [&ops](const std::string& folder) { return names_in(folder, ops); };
    host.drive_exists = [&ops](char letter) { return drive_exists(letter, ops); };
    return host;
}

// The lookup with its path made whole: a relative one ("B:DATA1.SEQ") stands in a
// current folder that may change.
DataLookup made_whole(DataLookup lookup) {
    lookup.path = to_utf8(full_path(to_wide(lookup.path)));
    return lookup;
}

}  // namespace

// The end events come through while the folders are asked and listed, as for the read:
// a share that hangs cannot hold the program.
DataLookup WindowsFileStore::data_path(std::string_view drive) {
    const EndSignalsThrough through;
    return made_whole(locate_for_answer(drive, windows_location_questions(ops_)));
}

DataLookup WindowsFileStore::data_path_at(const std::string& path) {
    const EndSignalsThrough through;
    return made_whole(locate_for_argument(path, windows_location_questions(ops_)));
}

FileRead WindowsFileStore::read(const std::string& path) {
    FileRead file = read_whole(path);
    if (file.status != FileRead::Status::Failed) {
        const EndSignalsThrough through;  // as for the read: the share may hang
        note_place(full_path(to_wide(path)), ops_, file);
    }
    return file;
}

FileRead WindowsFileStore::read_whole(const std::string& path) {
    // The end events come through while the file is opened and read, so that a share
    // that hangs cannot hold the program.
    const EndSignalsThrough through;
    FileRead file;
    // A folder of the name is told as such; opening it would only be denied.
    const std::wstring name = long_path_form(to_wide(path));
    // A path that no file system takes is too long, though the calls say only that
    // they did not find it.
    if (beyond_path_limits(name)) {
        file.reason = system_message(ERROR_FILENAME_EXCED_RANGE);
        return file;
    }
    if (const DWORD attributes = ops_.get_attributes(name.c_str());
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        file.reason = kNotRegularFile;
        return file;
    }
    const HANDLE in = open_existing(name, GENERIC_READ, ops_);
    if (in == INVALID_HANDLE_VALUE) {
        const DWORD error = ops_.last_error();
        file.status = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                          ? FileRead::Status::Missing
                          : FileRead::Status::Failed;
        file.reason = system_message(error);
        return file;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    DWORD error = ERROR_SUCCESS;
    // A device of the name (a pipe, a console) is no DATA1.SEQ and could block.
    if (ops_.get_file_type(in) != FILE_TYPE_DISK) {
        file.reason = kNotRegularFile;
    } else if (!ops_.get_file_information(in, &info)) {
        file.reason = system_message(ops_.last_error());
    } else {
        const std::uint64_t size =
            (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        switch (read_to_end(in, size, file.text, error, ops_)) {
            case BoundedRead::Whole:
                file.status = FileRead::Status::Read;
                file.identity = std::to_string(info.dwVolumeSerialNumber) + ":" +
                                std::to_string(info.nFileIndexHigh) + ":" +
                                std::to_string(info.nFileIndexLow);
                break;
            case BoundedRead::TooLarge:
                file.reason = kTooLarge;
                break;
            case BoundedRead::Failed:
                file.reason = system_message(error);
                break;
        }
    }
    static_cast<void>(ops_.close_handle(in));
    return file;
}

FileWrite WindowsFileStore::replace(const std::string& path, std::string_view bytes) {
    return replace_file_windows(to_wide(path), bytes, ops_);
}

SaveLock WindowsFileStore::lock_for_save(const std::string& path) {
    unlock_save();
    return take_save_lock(to_wide(path), ops_, save_lock_);
}

void WindowsFileStore::unlock_save() {
    release_save_lock(save_lock_, ops_);
}

}  // namespace aspects
