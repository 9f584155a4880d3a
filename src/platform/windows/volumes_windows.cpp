#include "platform/windows/volumes_windows.h"

#include <windows.h>

namespace aspects {

// Asked of the drive's root itself: the list of logical drives can lag behind a drive
// mapped while the system runs.
bool drive_exists(char letter) {
    const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
    const UINT type = GetDriveTypeW(root);
    return type != DRIVE_NO_ROOT_DIR && type != DRIVE_UNKNOWN;
}

}  // namespace aspects
