#include "platform/windows/long_paths_windows.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace aspects {

namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
// Win32's MAX_PATH: the longest path of the plain form, with its terminating zero.
constexpr std::size_t kMaxPath = 260;
// The longest path that every file call takes in the plain form: a folder's limit,
// which leaves room for an 8.3 name in it under MAX_PATH.
constexpr std::size_t kPlainPathLimit = kMaxPath - 12;

// The longest name of a file or folder on NTFS, FAT's long names, exFAT and UDF alike,
// and the longest path of the long form, in UTF-16 units.
constexpr std::size_t kMaxNameLength = 255;
constexpr std::size_t kMaxLongPath = 32767;

bool starts_with(const std::wstring& text, std::wstring_view start) {
    return text.compare(0, start.size(), start) == 0;
}

}  // namespace

std::wstring long_path_form(const std::wstring& path) {
    if (path.size() < kPlainPathLimit || starts_with(path, kLongPrefix))
        return path;
    // The long form is taken as it stands, so its separators must be the system's own.
    std::wstring whole = path;
    std::replace(whole.begin(), whole.end(), L'/', L'\\');
    if (whole.size() >= 3 && whole[1] == L':' && whole[2] == L'\\')
        return std::wstring(kLongPrefix) + whole;
    if (starts_with(whole, L"\\\\"))
        return std::wstring(kLongUncPrefix) + whole.substr(2);
    return path;  // a relative path has no long form
}

std::wstring plain_path(const std::wstring& path) {
    if (starts_with(path, kLongUncPrefix))
        return L"\\\\" + path.substr(kLongUncPrefix.size());
    if (starts_with(path, kLongPrefix))
        return path.substr(kLongPrefix.size());
    return path;
}

bool beyond_path_limits(const std::wstring& path) {
    if (path.size() > kMaxLongPath)
        return true;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find_first_of(L"\\/", start);
        if (end == std::wstring::npos)
            end = path.size();
        if (end - start > kMaxNameLength)
            return true;
        start = end + 1;
    }
    return false;
}

std::wstring folder_part(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring name_part(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace aspects
