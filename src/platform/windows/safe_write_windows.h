// Replacing a file's whole content on Windows so that a failure at any point leaves the
// old content, or says which file holds each table. The system calls come in through
// WindowsFileOps so that tests can fail any step.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "data/file_store.h"

namespace aspects {

// The calls the save makes, each with the meaning and the last-error code of its Win32
// namesake. A failure sets the last error, as the system's calls do.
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
    void (*sleep)(DWORD milliseconds);
};

// The real Win32 calls.
const WindowsFileOps& windows_file_ops();

// How long a replace that a virus scanner or an indexer holds up is tried again.
inline constexpr DWORD kRetryStepMilliseconds = 50;
inline constexpr int kRetrySteps = 20;  // one second in all

// Replaces the content of the file at path (a full path) with bytes, by the life cycle
// told at the top of safe_write_windows.cpp. Failed: the old content is in the file
// (unless the reason says where it is) and no other file is left. WrittenNotDurable:
// the new content is in place, but the system did not confirm it on the disk.
FileWrite replace_file_windows(const std::wstring& path, std::string_view bytes,
                               const WindowsFileOps& ops = windows_file_ops());

}  // namespace aspects
