#include "db_file_open.h"

#include "core/file_name.h"
#include "core/regular_file.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace {

thread_local QString lastFailure;

// The devices SQLite opens of its own, each known by its name and its exact
// flags: its source of random bytes, read once, and the null device, which it
// puts on a standard descriptor (0 to 2) found closed, so that no database
// file takes one and a stray write to the standard output never lands in it;
// that open alone carries no O_CLOEXEC. A database or journal whose path
// leads to a device (SQLite follows a link at the database's name before it
// opens) is opened read-write, or with O_NOFOLLOW, and stays refused.
bool IsSqlitesOwnDevice(const char* path, int flags)
{
    return (std::strcmp(path, "/dev/urandom") == 0 && flags == (O_RDONLY | O_CLOEXEC)) ||
           (std::strcmp(path, "/dev/null") == 0 && flags == O_RDONLY);
}

int OpenForSqlite(const char* path, int flags, int mode)
{
    if (IsSqlitesOwnDevice(path, flags))
        return ::open(path, flags, mode);
    QString why;
    // The folder of a database is opened read-only to sync it.
    const bool folderToo = (flags & O_ACCMODE) == O_RDONLY;
    const int fd = OpenRegularFile(path, flags, static_cast<mode_t>(mode), &why, folderToo);
    if (fd >= 0) {
        lastFailure.clear();
        return fd;
    }
    const int error = errno;
    // SQLite opens its journals with O_NOFOLLOW: a link found there is refused.
    if (error == ELOOP && (flags & O_NOFOLLOW))
        why = QStringLiteral("è un collegamento simbolico");
    lastFailure = FileNameText(QByteArray(path)) + QStringLiteral(": ") + why;
    errno = error;
    return -1;
}

} // namespace

void OpenOnlyRegularDatabaseFiles()
{
    [[maybe_unused]] static const bool installed = [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        const bool done =
            vfs && vfs->iVersion >= 3 && vfs->xSetSystemCall &&
            vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&OpenForSqlite)) == SQLITE_OK;
        if (!done)
            qWarning("SQLite's open(2) could not be replaced: a FIFO in place of a database file would block it");
        return done;
    }();
}

QString LastDatabaseFileFailure() { return lastFailure; }

void ForgetDatabaseFileFailure() { lastFailure.clear(); }
