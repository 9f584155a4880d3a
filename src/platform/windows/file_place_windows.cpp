/*
 * Works out where a path finally leads and records it in a FileRead. final_path_at opens a path
 * just long enough for final_path_of to resolve it; note_place splits the result into folder and
 * name, then opens the folder for its identity. Both fields are written only after the last call
 * that can stop it, so a failure leaves them as they were.
 */
#include "platform/windows/file_place_windows.h"

#include <optional>
#include <utility>

#include "notation/text.h"
#include "platform/windows/long_paths_windows.h"
#include "platform/windows/text_windows.h"

namespace aspects {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The final path of the file or folder at path, opened for its attributes only.
std::optional<std::wstring> final_path_at(const std::wstring& path, DWORD flags,
                                          const WindowsFileOps& ops) {
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS, so the caller's flags
    // decide whether a folder at path can be resolved.
    const HANDLE handle = ops.create_file(long_path_form(path).c_str(), FILE_READ_ATTRIBUTES,
                                          kShareAll, OPEN_EXISTING, flags);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    FinalPath final = final_path_of(handle, ops);
    static_cast<void>(ops.close_handle(handle));
    return std::move(final.path);
}

}  // namespace

FinalPath final_path_of(HANDLE handle, const WindowsFileOps& ops) {
    std::wstring buffer;
    // The size asked for counts the terminating null, the length of a path written does not: for
    // 20 characters this gives 21, and the call with a buffer of 21 gives 20, which ends the loop.
    DWORD length = ops.get_final_path(handle, nullptr, 0);
    // The name may grow between the two calls; then the size asked for is bigger.
    for (int attempt = 0; attempt < 3 && length > buffer.size(); ++attempt) {
        buffer.assign(length, L'\0');
        length = ops.get_final_path(handle, buffer.data(), length);
    }
    if (length == 0)
        return {std::nullopt, ops.last_error()};
    // A path that fitted is shorter than the buffer, so a length that reaches its size is still a
    // request for more room after the last attempt.
    if (length >= buffer.size())
        return {std::nullopt, ERROR_FILENAME_EXCED_RANGE};
    buffer.resize(length);
    return {std::move(buffer), ERROR_SUCCESS};
}

void note_place(const std::wstring& path, const WindowsFileOps& ops, FileRead& read) {
    // The file's own final path; where there is none, its folder's and the name.
    std::wstring folder;
    std::wstring name;
    if (const auto file = final_path_at(path, FILE_ATTRIBUTE_NORMAL, ops)) {
        folder = folder_part(*file);
        name = name_part(*file);
    } else if (const auto held =
                   final_path_at(folder_part(path), FILE_FLAG_BACKUP_SEMANTICS, ops)) {
        folder = *held;
        name = name_part(path);
    } else {
        return;
    }
    const HANDLE handle = ops.create_file(folder.c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ops.get_file_information(handle, &info) != 0;
    static_cast<void>(ops.close_handle(handle));
    if (!known)
        return;
    std::string folded = to_utf8(name);
    for (char& c : folded)
        c = ascii_upper(c);
    // A folder with volume serial 7 and index 0 and 42 that holds data1.seq gives
    // "7:0:42\DATA1.SEQ", the same by whichever path it was reached.
    read.place = std::to_string(info.dwVolumeSerialNumber) + ":" +
                 std::to_string(info.nFileIndexHigh) + ":" + std::to_string(info.nFileIndexLow) +
                 "\\" + folded;
    // The root of a drive already ends in a backslash and must not get a second one. The name
    // joined here keeps its own case, unlike the one in place.
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    read.leads_to = to_utf8(plain_path(folder + name));
}

}  // namespace aspects
