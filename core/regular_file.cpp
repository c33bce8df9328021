#include "regular_file.h"

#include "system_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int Fail(int error, const QString& reason, QString* why)
{
    if (why)
        *why = reason;
    errno = error;
    return -1;
}

} // namespace

int OpenRegularFile(const char* path, int flags, mode_t mode, QString* why, bool folderToo, struct stat* stateOut)
{
    const int fd = ::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
        const int error = errno;
        return Fail(error, SystemErrorText(error), why);
    }
    struct stat state {};
    if (::fstat(fd, &state) != 0) {
        const int error = errno;
        ::close(fd);
        return Fail(error, SystemErrorText(error), why);
    }
    if (!S_ISREG(state.st_mode) && !(folderToo && S_ISDIR(state.st_mode))) {
        ::close(fd);
        // What a write-only open of a FIFO without a reader gives as well.
        return Fail(ENXIO, kNotARegularFile, why);
    }
    if (!(flags & O_NONBLOCK))
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (stateOut)
        *stateOut = state;
    return fd;
}

bool OpenRegularFile(const QByteArray& path, QIODevice::OpenMode mode, QFile& file, QString* why, struct stat* state)
{
    const int access = mode.testFlag(QIODevice::ReadWrite) ? O_RDWR
                       : mode.testFlag(QIODevice::WriteOnly) ? O_WRONLY
                                                            : O_RDONLY;
    const int fd = OpenRegularFile(path.constData(), access, 0, why, false, state);
    if (fd < 0)
        return false;
    if (file.open(fd, mode, QFileDevice::AutoCloseHandle))
        return true;
    if (why)
        *why = file.errorString();
    ::close(fd);
    return false;
}
