/*
 * Builds the table that sends each file call to Win32 and, on top of it, the helpers that retry,
 * open and read through whatever table they are given. with_retries turns a step that only says
 * yes or no into an error code for retry_while_held, open_existing puts the opening of a file
 * through it, and read_to_end feeds read_bounded with pieces of the open file. The error of a
 * failed call is fetched through the same table, before another call can replace it.
 */
#include "platform/windows/file_calls_windows.h"

namespace aspects {

// The build stops if one of these constants differs from the Win32 code of its name, since
// last_error hands Win32 codes to the retry rule.
static_assert(kErrorAccessDenied == ERROR_ACCESS_DENIED);
static_assert(kErrorSharingViolation == ERROR_SHARING_VIOLATION);
static_assert(kErrorLockViolation == ERROR_LOCK_VIOLATION);

const WindowsFileOps& windows_file_ops() {
    // Built on the first call and kept until the program ends, so a store can hold a reference to
    // it. The plus sign turns each captureless lambda into the plain function pointer that its
    // field takes, and the initializers must keep the order in which the struct declares its
    // fields.
    static const WindowsFileOps ops = {
        .create_file =
            +[](const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
                return CreateFileW(path, access, share, nullptr, disposition, flags, nullptr);
            },
        .read_file = +[](HANDLE file, void* bytes, DWORD size,
                         DWORD* got) { return ReadFile(file, bytes, size, got, nullptr); },
        .write_file =
            +[](HANDLE file, const void* bytes, DWORD size, DWORD* written) {
                // With no OVERLAPPED, reads and writes go on from the handle's file pointer, which
                // seek moves.
                return WriteFile(file, bytes, size, written, nullptr);
            },
        .flush_file_buffers = +[](HANDLE file) { return FlushFileBuffers(file); },
        .close_handle = +[](HANDLE file) { return CloseHandle(file); },
        .get_file_type = +[](HANDLE file) { return GetFileType(file); },
        .get_file_information =
            +[](HANDLE file, BY_HANDLE_FILE_INFORMATION* info) {
                return GetFileInformationByHandle(file, info);
            },
        .get_final_path =
            +[](HANDLE file, wchar_t* buffer, DWORD size) {
                return GetFinalPathNameByHandleW(file, buffer, size, FILE_NAME_NORMALIZED);
            },
        .seek =
            +[](HANDLE file, LONGLONG offset) {
                LARGE_INTEGER distance{};
                distance.QuadPart = offset;
                return SetFilePointerEx(file, distance, nullptr, FILE_BEGIN);
            },
        .set_end_of_file = +[](HANDLE file) { return SetEndOfFile(file); },
        .get_attributes = +[](const wchar_t* path) { return GetFileAttributesW(path); },
        .replace_file =
            +[](const wchar_t* replaced, const wchar_t* replacement, const wchar_t* backup) {
                // The flag lets the replace go through even where the attributes or access list of
                // the replaced file cannot be merged into the new one.
                return ReplaceFileW(replaced, replacement, backup, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                    nullptr, nullptr);
            },
        .move_file = +[](const wchar_t* from, const wchar_t* to,
                         DWORD flags) { return MoveFileExW(from, to, flags); },
        .delete_file = +[](const wchar_t* path) { return DeleteFileW(path); },
        .find_first_file =
            +[](const wchar_t* pattern, WIN32_FIND_DATAW* found) {
                return FindFirstFileExW(pattern, FindExInfoBasic, found, FindExSearchNameMatch,
                                        nullptr, 0);
            },
        .find_next_file =
            +[](HANDLE search, WIN32_FIND_DATAW* found) { return FindNextFileW(search, found); },
        .find_close = +[](HANDLE search) { return FindClose(search); },
        .get_drive_type = +[](const wchar_t* root) { return GetDriveTypeW(root); },
        .sleep = +[](DWORD milliseconds) { Sleep(milliseconds); },
        .lock_file =
            +[](HANDLE file, ULONGLONG offset, DWORD length) {
                // The offset travels as two 32-bit halves: 0x100000002 gives Offset 2 and
                // OffsetHigh 1.
                OVERLAPPED at{};
                at.Offset = static_cast<DWORD>(offset);
                at.OffsetHigh = static_cast<DWORD>(offset >> 32);
                return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                                  length, 0, &at);
            },
        .unlock_file =
            +[](HANDLE file, ULONGLONG offset, DWORD length) {
                // Windows releases only a range that matches the locked one exactly, so the offset
                // is split here just as in lock_file.
                OVERLAPPED at{};
                at.Offset = static_cast<DWORD>(offset);
                at.OffsetHigh = static_cast<DWORD>(offset >> 32);
                return UnlockFileEx(file, 0, length, 0, &at);
            },
        .last_error = +[] { return GetLastError(); },
    };
    return ops;
}

DWORD with_retries(const std::function<bool()>& step, const WindowsFileOps& ops) {
    // The error is read straight after the step fails, before a sleep can change it; a step that
    // succeeds counts as ERROR_SUCCESS whatever older error is still set.
    return retry_while_held(
        [&]() -> std::uint32_t { return step() ? ERROR_SUCCESS : ops.last_error(); },
        [&](std::uint32_t milliseconds) { ops.sleep(milliseconds); });
}

HANDLE open_existing(const std::wstring& path, DWORD access, const WindowsFileOps& ops) {
    // Each attempt overwrites this, so after the retries it holds the open file or
    // INVALID_HANDLE_VALUE.
    HANDLE file = INVALID_HANDLE_VALUE;
    const DWORD error = with_retries(
        [&] {
            file = ops.create_file(path.c_str(), access,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
            return file != INVALID_HANDLE_VALUE;
        },
        ops);
    // Calls made since the failed attempt may have changed the last error, so the one that ended
    // the retries is set again for the caller to ask.
    if (file == INVALID_HANDLE_VALUE)
        SetLastError(error);
    return file;
}

BoundedRead read_to_end(HANDLE file, std::uint64_t size_before, std::string& text, DWORD& error,
                        const WindowsFileOps& ops) {
    error = ERROR_SUCCESS;
    // Gives the bytes got, or -1 on failure. ReadFile reports the end of a file as success with 0
    // bytes, so error leaves ERROR_SUCCESS only when a read really failed.
    const auto read_some = [&](char* buffer, std::size_t size) -> std::int64_t {
        DWORD got = 0;
        if (ops.read_file(file, buffer, static_cast<DWORD>(size), &got))
            return got;
        error = ops.last_error();
        return -1;
    };
    return read_bounded(size_before, read_some, text);
}

}  // namespace aspects
