// SetErrorMode, with the starting mode kept for the hand-over.
#include "platform/windows/error_mode_windows.h"

#include <windows.h>

#include <optional>

namespace aspects {

namespace {

std::optional<UINT> starting_mode;

}  // namespace

void quiet_critical_errors() {
    const UINT mode = GetErrorMode();
    if (!starting_mode)
        starting_mode = mode;
    SetErrorMode(mode | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

void restore_error_mode() {
    if (starting_mode)
        SetErrorMode(*starting_mode);
}

}  // namespace aspects
