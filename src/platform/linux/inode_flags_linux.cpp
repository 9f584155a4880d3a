#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/file_metadata_posix.h"

namespace aspects {

// FS_IOC_GETFLAGS and FS_IOC_SETFLAGS take an int, whatever their names say.

int get_inode_flags(const char* path, unsigned* flags) {
    // Not blocking, so that a FIFO put there since cannot hang the save.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    int value = 0;
    const int result = ::ioctl(fd, FS_IOC_GETFLAGS, &value);
    const int error = errno;
    ::close(fd);
    if (result != 0) {
        errno = error;
        return -1;
    }
    *flags = static_cast<unsigned>(value);
    return 0;
}

int set_inode_flags(int fd, unsigned flags) {
    int value = static_cast<int>(flags);
    return ::ioctl(fd, FS_IOC_SETFLAGS, &value);
}

unsigned carried_inode_flags() {
    return FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL | FS_NOATIME_FL |
           FS_NOCOMP_FL | FS_JOURNAL_DATA_FL | FS_NOTAIL_FL | FS_TOPDIR_FL | FS_NOCOW_FL |
           FS_DAX_FL | FS_PROJINHERIT_FL;
}

}  // namespace aspects
