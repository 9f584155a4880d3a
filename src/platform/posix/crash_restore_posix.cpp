#include "platform/posix/crash_restore_posix.h"

#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <string>

namespace aspects {

namespace {

constexpr std::size_t kMaxResetBytes = 1024;

int terminal_fd = -1;
termios kept_modes;
bool modes_kept = false;
char reset_bytes[kMaxResetBytes];
std::size_t reset_length = 0;
volatile std::sig_atomic_t armed = 0;
// The temporary file's name, kept outside the handler, and the pointer the handler
// reads: set only once the name is whole, so that a crash at any moment sees the
// whole name or none.
std::string temporary_path;
std::atomic<const char*> temporary_name{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free,
              "the crash handler reads the name's pointer without a lock");

}  // namespace

void keep_terminal_modes(int fd) {
    terminal_fd = fd;
    modes_kept = tcgetattr(fd, &kept_modes) == 0;
}

void arm_crash_restore(std::string_view bytes) {
    armed = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    reset_length = bytes.size() <= kMaxResetBytes ? bytes.size() : 0;
    std::memcpy(reset_bytes, bytes.data(), reset_length);
    // A handler that sees the flag set sees the bytes and the modes stored before it.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    armed = terminal_fd >= 0 ? 1 : 0;
}

void disarm_crash_restore() {
    armed = 0;
}

namespace {

void put_terminal_back() {
    std::size_t written = 0;
    while (written < reset_length) {
        const ssize_t n = write(terminal_fd, reset_bytes + written, reset_length - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    // At once, not after the output drains: a terminal that stopped reading must not
    // keep a crashing program from ending.
    if (modes_kept)
        tcsetattr(terminal_fd, TCSANOW, &kept_modes);
}

}  // namespace

void restore_terminal_after_crash() {
    if (armed == 0)
        return;
    armed = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    put_terminal_back();
}

void restore_terminal_for_stop() {
    if (armed == 0)
        return;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    put_terminal_back();
}

void remove_after_crash(const char* path) {
    // The name is copied while no handler can see it, then published whole.
    temporary_name.store(nullptr);
    temporary_path = path;
    temporary_name.store(temporary_path.c_str());
}

void forget_removal_after_crash() {
    temporary_name.store(nullptr);
}

void remove_temporary_file_after_crash() {
    if (const char* name = temporary_name.exchange(nullptr))
        unlink(name);
}

}  // namespace aspects
