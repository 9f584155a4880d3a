#include "platform/windows/end_signals_windows.h"

#include <windows.h>

#include <csignal>

namespace aspects {

namespace {

// The signal number each event stands for, as the C runtime numbers them, so that
// the status is 128 and that number as on POSIX: 130 for Ctrl-C.
constexpr int kBreakSignal = 21;  // SIGBREAK

volatile LONG end_signal = 0;
HANDLE end_event = nullptr;  // set by the handler, waited on with the console input
bool installed = false;

// While the end events are let through, the handler cancels the main thread's call
// that may hang (opening a file on a share gone away). The lock makes sure that none
// is cancelled once hold_end_signals has returned, a save's above all.
SRWLOCK through_lock = SRWLOCK_INIT;
bool through = false;
HANDLE main_thread = nullptr;

void cancel_call_let_through() {
    AcquireSRWLockExclusive(&through_lock);
    if (through && main_thread != nullptr)
        CancelSynchronousIo(main_thread);
    ReleaseSRWLockExclusive(&through_lock);
}

BOOL WINAPI note_control_event(DWORD event) {
    int sig = 0;
    switch (event) {
        case CTRL_C_EVENT:
            sig = SIGINT;
            break;
        case CTRL_BREAK_EVENT:
            sig = kBreakSignal;
            break;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            sig = SIGTERM;
            break;
        default:
            return FALSE;
    }
    InterlockedCompareExchange(&end_signal, sig, 0);
    SetEvent(end_event);
    cancel_call_let_through();
    // After a close the system ends the process as soon as this handler returns, so it
    // waits here while the program restores the console and ends by itself; the system
    // gives up waiting after a few seconds.
    if (sig == SIGTERM)
        Sleep(INFINITE);
    return TRUE;
}

}  // namespace

void install_end_signals() {
    if (end_event == nullptr)
        end_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    installed = SetConsoleCtrlHandler(note_control_event, TRUE) != 0;
}

void release_end_signals() {
    if (installed)
        SetConsoleCtrlHandler(note_control_event, FALSE);
    installed = false;
}

int pending_end_signal() {
    return static_cast<int>(end_signal);
}

void let_end_signals_through() {
    AcquireSRWLockExclusive(&through_lock);
    if (main_thread == nullptr)
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread,
                        0, FALSE, DUPLICATE_SAME_ACCESS);
    through = true;
    ReleaseSRWLockExclusive(&through_lock);
}

void hold_end_signals() {
    AcquireSRWLockExclusive(&through_lock);
    through = false;
    ReleaseSRWLockExclusive(&through_lock);
}

bool end_events_through() {
    AcquireSRWLockShared(&through_lock);
    const bool now = through;
    ReleaseSRWLockShared(&through_lock);
    return now;
}

void end_by_pending_signal() {
    if (const int sig = pending_end_signal(); sig != 0)
        ExitProcess(static_cast<UINT>(128 + sig));
}

InputWait wait_for_console_input() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (end_event == nullptr)
        end_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE handles[] = {input, end_event};
    switch (WaitForMultipleObjects(2, handles, FALSE, INFINITE)) {
        case WAIT_OBJECT_0:
            return InputWait::Ready;
        case WAIT_OBJECT_0 + 1:
            return InputWait::Interrupted;
        default:
            return InputWait::Failed;
    }
}

}  // namespace aspects
