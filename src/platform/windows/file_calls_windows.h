// The file calls that DATA1.SEQ's reading and saving make on Windows, behind a table of
// plain function pointers so that tests can fail or hold up any of them; every open of
// DATA1.SEQ, and every replace and delete of a file beside it, is tried again while
// another program holds the file for a moment.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "data/bounded_read.h"
#include "platform/windows/retries_windows.h"

namespace aspects {

// The calls that reading and saving make, each with the meaning and the last-error code of its
// Win32 namesake. A failure sets the last error, as the system's calls do.
struct WindowsFileOps {
    // CreateFileW with no security attributes and no template file; how is the
    // disposition, flags the flags and attributes.
    HANDLE (*create_file)(const wchar_t* path, DWORD access, DWORD share, DWORD how, DWORD flags);
    BOOL (*read_file)(HANDLE file, void* bytes, DWORD size, DWORD* got);
    BOOL (*write_file)(HANDLE file, const void* bytes, DWORD size, DWORD* written);
    BOOL (*flush_file_buffers)(HANDLE file);
    BOOL (*close_handle)(HANDLE file);
    DWORD (*get_file_type)(HANDLE file);
    BOOL (*get_file_information)(HANDLE file, BY_HANDLE_FILE_INFORMATION* info);
    // GetFinalPathNameByHandleW with FILE_NAME_NORMALIZED: the length written, or the
    // size needed when the buffer is too small, or 0.
    DWORD (*get_final_path)(HANDLE file, wchar_t* buffer, DWORD size);
    // SetFilePointerEx from the file's start.
    BOOL (*seek)(HANDLE file, LONGLONG offset);
    BOOL (*set_end_of_file)(HANDLE file);
    DWORD (*get_attributes)(const wchar_t* path);
    // ReplaceFileW with REPLACEFILE_IGNORE_MERGE_ERRORS.
    BOOL(*replace_file)
    (const wchar_t* replaced, const wchar_t* replacement, const wchar_t* backup);
    BOOL (*move_file)(const wchar_t* from, const wchar_t* to, DWORD flags);
    BOOL (*delete_file)(const wchar_t* path);
    // FindFirstFileExW (FindExInfoBasic, no 8.3 names) and FindNextFileW, for the
    // names a folder holds; FindClose.
    HANDLE (*find_first_file)(const wchar_t* pattern, WIN32_FIND_DATAW* found);
    BOOL (*find_next_file)(HANDLE search, WIN32_FIND_DATAW* found);
    BOOL (*find_close)(HANDLE search);
    // GetDriveTypeW of a drive's root ("B:\\"): whether the letter names a drive.
    UINT (*get_drive_type)(const wchar_t* root);
    void (*sleep)(DWORD milliseconds);
    // LockFileEx, exclusive and failing at once where another holds the range, and
    // UnlockFileEx, of length bytes at offset: the save's lock (save_lock_windows).
    BOOL (*lock_file)(HANDLE file, ULONGLONG offset, DWORD length);
    BOOL (*unlock_file)(HANDLE file, ULONGLONG offset, DWORD length);
    // GetLastError: the error that the last failed call of this table set.
    DWORD (*last_error)();
};

// The real Win32 calls.
[[nodiscard]] const WindowsFileOps& windows_file_ops();

// Runs step (true when it succeeded, else the last error set) until it succeeds or
// fails for good, by the rule of retries_windows.h, sleeping by ops. Returns the
// error, or 0.
[[nodiscard]] DWORD with_retries(const std::function<bool()>& step, const WindowsFileOps& ops);

// Opens the existing file at path for access, shared for everything, by the rule above.
// INVALID_HANDLE_VALUE with the last error set when it cannot be opened.
[[nodiscard]] HANDLE open_existing(const std::wstring& path, DWORD access,
                                   const WindowsFileOps& ops);

// Reads the open file from its current place to its end by the rule of bounded_read;
// size_before is the size the system gave for it. On Failed, error is the system's.
[[nodiscard]] BoundedRead read_to_end(HANDLE file, std::uint64_t size_before, std::string& text,
                                      DWORD& error, const WindowsFileOps& ops);

}  // namespace aspects
