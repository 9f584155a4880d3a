#include "platform/windows/crash_restore_windows.h"

#include <cxxabi.h>
#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <typeinfo>

namespace aspects {

namespace {

// The C runtime's status for abort.
constexpr int kAbortStatus = 3;
// Stack kept for the filter when the crash is the stack of the thread that opened the
// console running out (Wine has room for it without this; Windows may not).
constexpr ULONG kOverflowStackBytes = 64 * 1024;

std::atomic<const SavedConsole*> armed{nullptr};  // lock-free, so a handler may take it
LPTOP_LEVEL_EXCEPTION_FILTER previous_filter = nullptr;
std::terminate_handler previous_terminate = nullptr;
bool handlers_installed = false;
// The temporary file to delete after a crash; filled before it is named, so that a
// handler reads it without allocating.
std::wstring temporary_path;
std::atomic<bool> temporary_named{false};

LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS* info) {
    remove_temporary_file_after_crash();
    restore_console_after_crash();
    // The system then ends the process with the exception's own code.
    return previous_filter != nullptr ? previous_filter(info) : EXCEPTION_CONTINUE_SEARCH;
}

void on_abort(int) {
    remove_temporary_file_after_crash();
    restore_console_after_crash();
    _exit(kAbortStatus);
}

// The runtime's handler (below) then says which exception it was, on the console that
// is now back, and aborts.
[[noreturn]] void on_terminate() {
    remove_temporary_file_after_crash();
    restore_console_after_crash();
    if (previous_terminate != nullptr)
        previous_terminate();
    std::abort();
}

void install_handlers() {
    if (handlers_installed)
        return;
    handlers_installed = true;
    ULONG overflow_stack = kOverflowStackBytes;
    SetThreadStackGuarantee(&overflow_stack);
    previous_filter = SetUnhandledExceptionFilter(on_unhandled_exception);
    std::signal(SIGABRT, on_abort);
    previous_terminate = std::set_terminate(on_terminate);
}

}  // namespace

void arm_crash_restore(const SavedConsole& saved) {
    install_handlers();
    armed.store(&saved);
}

void disarm_crash_restore() {
    armed.store(nullptr);
}

void restore_console_after_crash() {
    // Taken and cleared at once: a second crash while restoring does not restore again.
    const SavedConsole* saved = armed.exchange(nullptr);
    if (saved != nullptr)
        put_back_console(*saved);
}

void remove_after_crash(const wchar_t* path) {
    temporary_named.store(false);
    temporary_path.assign(path);
    temporary_named.store(true);  // a handler that sees it set sees the whole name
}

void forget_removal_after_crash() {
    temporary_named.store(false);
}

bool remove_temporary_file_after_crash() {
    if (!temporary_named.exchange(false))
        return false;
    DeleteFileW(temporary_path.c_str());
    return true;
}

}  // namespace aspects

// The C++ runtime's handler for an exception that no one catches, in place of
// libstdc++'s verbose one: the same report on stderr, with the type's name as the
// compiler spells it. The verbose handler links in the runtime's demangler, 45 KB of
// aspects.exe, for a line that only a crash prints.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    if (const std::type_info* type = abi::__cxa_current_exception_type()) {
        std::fprintf(stderr, "terminate called after throwing an instance of '%s'\n", type->name());
        try {
            throw;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "  what():  %s\n", error.what());
        } catch (...) {
        }
    } else {
        std::fputs("terminate called without an active exception\n", stderr);
    }
    std::abort();
}
}  // namespace __gnu_cxx
