#include "platform/posix/flow_control_posix.h"

#include <termios.h>

#include <csignal>

namespace aspects {

namespace {

constexpr tcflag_t kFlowFlags = IXON | IXOFF;

// Written before the terminal is touched and read only after, so a restore from a
// signal handler sees either nothing to do or the whole note.
volatile std::sig_atomic_t noted_fd = -1;
tcflag_t noted_flags = 0;

}  // namespace

void turn_off_flow_control(int fd) {
    termios modes{};
    if (tcgetattr(fd, &modes) != 0)
        return;
    noted_flags = modes.c_iflag & kFlowFlags;
    noted_fd = fd;
    modes.c_iflag &= ~kFlowFlags;
    tcsetattr(fd, TCSANOW, &modes);
}

void restore_flow_control() {
    const int fd = noted_fd;
    termios modes{};
    if (fd < 0 || tcgetattr(fd, &modes) != 0)
        return;
    modes.c_iflag = (modes.c_iflag & ~kFlowFlags) | noted_flags;
    tcsetattr(fd, TCSANOW, &modes);
}

}  // namespace aspects
