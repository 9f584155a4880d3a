// The Win32 file calls behind the file store. Every file is opened in binary: CR LF
// and Ctrl-Z are the reader's business. A save writes a temporary file in the same
// folder, flushes it to the disk and only then puts it in the old file's place, with
// ReplaceFileW (which keeps the old file's attributes and ACL) or, where there is no
// old file, MoveFileExW; any failure leaves the old file as it was.
#include "platform/windows/files_windows.h"

#include <windows.h>

#include <algorithm>

#include "platform/windows/drive_windows.h"
#include "platform/end_signals.h"
#include "platform/windows/text_windows.h"
#include "platform/windows/volumes_windows.h"

namespace aspects {

namespace {

// A handle closed when it goes out of scope.
struct FileHandle {
    HANDLE handle;
    explicit FileHandle(HANDLE h) : handle(h) {}
    ~FileHandle() {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool valid() const { return handle != INVALID_HANDLE_VALUE; }
};

FileWrite failed(DWORD error) {
    return {FileWrite::Status::Failed, system_message(error)};
}

constexpr const char* kNotRegularFile = "not a regular file";
constexpr const char* kTooLarge = "larger than 1 MiB";

bool write_all(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

std::string WindowsFileStore::data_path(std::string_view drive) {
    return to_utf8(full_path(to_wide(data_file_location(drive, drive_exists))));
}

FileRead WindowsFileStore::read(const std::string& path) {
    // The end events come through while the file is opened and read, so that a share
    // that hangs cannot hold the program.
    const EndSignalsThrough through;
    FileRead file;
    // A folder of the name is told as such; opening it would only be denied.
    const std::wstring name = to_wide(path);
    if (const DWORD attributes = GetFileAttributesW(name.c_str());
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        file.reason = kNotRegularFile;
        return file;
    }
    const FileHandle in(CreateFileW(name.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in.valid()) {
        const DWORD error = GetLastError();
        file.status = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                          ? FileRead::Status::Missing
                          : FileRead::Status::Failed;
        file.reason = system_message(error);
        return file;
    }
    // A device of the name (a pipe, a console) is no DATA1.SEQ and could block.
    LARGE_INTEGER size{};
    if (GetFileType(in.handle) != FILE_TYPE_DISK) {
        file.reason = kNotRegularFile;
        return file;
    }
    if (!GetFileSizeEx(in.handle, &size)) {
        file.reason = system_message(GetLastError());
        return file;
    }
    if (size.QuadPart > static_cast<LONGLONG>(kMaxDataFileSize)) {
        file.reason = kTooLarge;
        return file;
    }
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in.handle, buffer, sizeof buffer, &got, nullptr)) {
            file.reason = system_message(GetLastError());
            file.text.clear();
            return file;
        }
        if (got == 0)
            break;
        file.text.append(buffer, got);
        // A file that grows while it is read is cut off at the limit.
        if (file.text.size() > kMaxDataFileSize) {
            file.reason = kTooLarge;
            file.text.clear();
            return file;
        }
    }
    file.status = FileRead::Status::Read;
    return file;
}

FileWrite WindowsFileStore::replace(const std::string& path, std::string_view bytes) {
    const std::wstring target = to_wide(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    // A read-only file is refused, as opening it for writing would be: the rename must
    // not get round it. A folder of the name cannot be written either.
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)
        return failed(ERROR_ACCESS_DENIED);

    const std::size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"." : target.substr(0, slash + 1);
    // A missing folder is told as such, as a rename into it would; the temporary name
    // would only call it invalid, and the folder's own lookup a missing file.
    if (GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return failed(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error);
    }
    wchar_t temporary[MAX_PATH + 1];
    if (GetTempFileNameW(folder.c_str(), L"ASP", 0, temporary) == 0)
        return failed(GetLastError());

    DWORD flush_error = ERROR_SUCCESS;
    {
        const FileHandle out(CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out.valid() || !write_all(out.handle, bytes)) {
            const DWORD error = GetLastError();
            DeleteFileW(temporary);
            return failed(error);
        }
        if (!FlushFileBuffers(out.handle))
            flush_error = GetLastError();
    }
    const BOOL replaced = exists ? ReplaceFileW(target.c_str(), temporary, nullptr,
                                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                                 : MoveFileExW(temporary, target.c_str(),
                                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!replaced) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary);
        return failed(error);
    }
    if (flush_error != ERROR_SUCCESS)
        return {FileWrite::Status::WrittenNotDurable, system_message(flush_error)};
    return {FileWrite::Status::Written, {}};
}

}  // namespace aspects
