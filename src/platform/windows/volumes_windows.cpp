#include "platform/windows/volumes_windows.h"

#include <windows.h>

#include <string>

namespace aspects {

// Asked of the drive's root itself: the list of logical drives can lag behind a drive
// mapped while the system runs.
bool drive_exists(char letter, const WindowsFileOps& ops) {
    const std::wstring root = {static_cast<wchar_t>(letter), L':', L'\\'};
    const UINT type = ops.get_drive_type(root.c_str());
    return type != DRIVE_NO_ROOT_DIR && type != DRIVE_UNKNOWN;
}

}  // namespace aspects
