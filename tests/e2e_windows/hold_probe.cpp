// Another program that holds a file for a moment, as a virus scanner does: opens FILE
// without sharing it (with "read", sharing it for reading only, so that it may be read
// but not replaced or written; with "write", for reading and writing, so that it may be
// written but not replaced or deleted), creates MARKER once it holds it, lets go after
// MILLISECONDS and then deletes MARKER. Status 1 when FILE cannot be opened.
// Usage: hold_probe FILE MARKER MILLISECONDS [read|write]
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    DWORD share = 0;
    if (argc == 5 && std::wcscmp(argv[4], L"read") == 0)
        share = FILE_SHARE_READ;
    else if (argc == 5 && std::wcscmp(argv[4], L"write") == 0)
        share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    else if (argc != 4)
        return 2;
    const HANDLE held = CreateFileW(argv[1], GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE)
        return 1;
    CloseHandle(CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    Sleep(static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)));
    CloseHandle(held);
    DeleteFileW(argv[2]);
    return 0;
}
