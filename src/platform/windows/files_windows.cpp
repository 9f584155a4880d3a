#include "platform/windows/files_windows.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/windows/drive_windows.h"
#include "platform/windows/end_signals_windows.h"
#include "platform/windows/long_paths_windows.h"
#include "platform/windows/safe_write_windows.h"
#include "platform/windows/save_lock_windows.h"
#include "platform/windows/text_windows.h"
#include "platform/windows/volumes_windows.h"

namespace aspects {

namespace {

// The whole path of the file at location, with the name as the folder holds it, in
// whatever letter case another program gave it.
std::string as_found(const std::string& location) {
    std::wstring path = full_path(to_wide(location));
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(long_path_form(path).c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
        const std::size_t slash = path.find_last_of(L"\\/");
        path = path.substr(0, slash == std::wstring::npos ? 0 : slash + 1) + found.cFileName;
    }
    return to_utf8(path);
}

}  // namespace

std::string WindowsFileStore::data_path(std::string_view drive) {
    return as_found(data_file_location(drive, drive_exists));
}

std::string WindowsFileStore::data_path_in_folder(const std::string& folder) {
    return as_found(file_in_folder(folder));
}

FileRead WindowsFileStore::read(const std::string& path) {
    // The end events come through while the file is opened and read, so that a share
    // that hangs cannot hold the program.
    const EndSignalsThrough through;
    FileRead file;
    // A folder of the name is told as such; opening it would only be denied.
    const std::wstring name = long_path_form(to_wide(path));
    if (const DWORD attributes = ops_.get_attributes(name.c_str());
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        file.reason = kNotRegularFile;
        return file;
    }
    const HANDLE in = open_existing(name, GENERIC_READ, ops_);
    if (in == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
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
        file.reason = system_message(GetLastError());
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
