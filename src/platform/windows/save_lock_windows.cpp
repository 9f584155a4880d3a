#include "platform/windows/save_lock_windows.h"

#include <optional>

#include "platform/end_signals.h"
#include "platform/windows/long_paths_windows.h"
#include "platform/windows/text_windows.h"

namespace aspects {

namespace {

// The errors with which a file system says that it keeps no locks.
bool keeps_no_locks(DWORD error) {
    return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION ||
           error == ERROR_CALL_NOT_IMPLEMENTED;
}

bool same_file(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// Whether the locked file is still the one the name leads to.
bool still_named(const std::wstring& path, HANDLE locked, const WindowsFileOps& ops) {
    BY_HANDLE_FILE_INFORMATION held{};
    BY_HANDLE_FILE_INFORMATION named{};
    if (!ops.get_file_information(locked, &held))
        return false;
    const HANDLE now = open_existing(path, GENERIC_READ, ops);
    if (now == INVALID_HANDLE_VALUE)
        return false;
    const bool same = ops.get_file_information(now, &named) && same_file(held, named);
    static_cast<void>(ops.close_handle(now));
    return same;
}

// One pause in the wait for another copy's save, at the step given, made with the end
// events let through; the lock's failure where the wait ends instead: it has lasted
// its bounded time, or an end event, come before the pause or during it, ends it.
std::optional<SaveLock> pause_in_wait(int step, const WindowsFileOps& ops) {
    if (step == kLockSteps)
        return SaveLock{SaveLock::Status::Failed, kLockedElsewhere};
    if (pending_end_signal() == 0)
        ops.sleep(kLockStepMilliseconds);
    if (pending_end_signal() != 0)
        return SaveLock{SaveLock::Status::Failed, system_message(ERROR_OPERATION_ABORTED)};
    return std::nullopt;
}

}  // namespace

SaveLock take_save_lock(const std::wstring& path, const WindowsFileOps& ops, HANDLE& held) {
    held = INVALID_HANDLE_VALUE;
    const std::wstring name = long_path_form(path);
    // Nothing is written while the lock is taken: the end events come through, so that
    // a share that hangs holds the save no more than the check's read (its open is
    // cancelled), and one that comes ends the wait for another copy's save.
    const EndSignalsThrough through;
    const SaveLock ended{SaveLock::Status::Failed, system_message(ERROR_OPERATION_ABORTED)};
    for (int step = 0;; ++step) {
        const HANDLE file = open_existing(name, GENERIC_READ, ops);
        if (file == INVALID_HANDLE_VALUE && pending_end_signal() != 0)
            return ended;
        if (file == INVALID_HANDLE_VALUE) {
            // Nothing of the name as the save begins: a file to be made anew, whose move
            // into place refuses a name taken meanwhile. Gone while the save waits: the
            // other copy's replace, failed half way, has moved the old file aside for a
            // moment and puts it back, so it is waited for as the lock is.
            if (step == 0 || GetLastError() != ERROR_FILE_NOT_FOUND || step == kLockSteps)
                return {SaveLock::Status::Unlocked, {}};
            if (auto stop = pause_in_wait(step, ops))
                return *stop;
            continue;
        }
        if (ops.lock_file(file, kLockOffset, 1)) {
            if (still_named(name, file, ops)) {
                held = file;
                return {SaveLock::Status::Held, {}};
            }
            // A new file in its place: let go, and lock that one.
            static_cast<void>(ops.unlock_file(file, kLockOffset, 1));
            static_cast<void>(ops.close_handle(file));
            if (step == kLockSteps)
                return {SaveLock::Status::Failed, kLockedElsewhere};
            continue;
        }
        const DWORD error = GetLastError();
        static_cast<void>(ops.close_handle(file));
        if (keeps_no_locks(error))
            return {SaveLock::Status::Unlocked, {}};
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING)
            return {SaveLock::Status::Failed, system_message(error)};
        if (auto stop = pause_in_wait(step, ops))
            return *stop;
    }
}

void release_save_lock(HANDLE& held, const WindowsFileOps& ops) {
    if (held == INVALID_HANDLE_VALUE)
        return;
    static_cast<void>(ops.unlock_file(held, kLockOffset, 1));
    static_cast<void>(ops.close_handle(held));
    held = INVALID_HANDLE_VALUE;
}

}  // namespace aspects
