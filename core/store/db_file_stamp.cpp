#include "db_file_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

// The start of the database header: the read and write format versions at
// 18 and 19 (1: rollback journal, 2: write-ahead log), the file change
// counter at 24, big-endian.
constexpr int kHeaderBytes = 28;
constexpr int kReadVersion = 18;
constexpr int kWriteVersion = 19;
constexpr int kChangeCounter = 24;
constexpr unsigned char kRollbackJournal = 1;

int64_t Nanoseconds(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

} // namespace

// Why the stamp names one committed state of the file:
// - The caller's read transaction holds the shared lock, and in rollback-
//   journal mode nothing writes to the database file without the exclusive
//   lock, which waits for every shared lock to go. From the start of the
//   transaction (where SQLite rolls back a hot journal a killed writer left)
//   to its end the file holds one committed state, the one the transaction
//   reads; the header is read from it through SQLite's own file handle (an
//   open and close of another handle would drop the process's locks).
// - Every transaction that commits a change writes the change counter one
//   higher in the same commit. A connection in exclusive locking mode moves
//   it only at its first commit, but it keeps everyone else out until it lets
//   go, so no two states seen from outside share a counter. A write-ahead-log
//   file commits into the log and leaves the counter alone: it gets no stamp.
// - The counter says nothing of which file it is: the device and inode do,
//   taken while SQLite confirms that the name still leads to the file it
//   reads, and a DbFilePin keeps them from passing to a new file. A file
//   copied over ours in place may come with an equal counter, but hardly with
//   an equal size, modification time and status-change time together: the
//   status-change time cannot be set by a copy and moves with every write, so
//   only a copy of the same size written within the same tick of the file
//   system's clock as our last change (a few milliseconds, on file systems
//   without finer times) could match.
// Neither PRAGMA data_version nor SQLITE_FCNTL_DATA_VERSION serves: both count
// changes seen by one connection since it opened, and every opening of a log
// table is a new connection.
std::optional<DbFileStamp> ReadDbFileStamp(sqlite3* db)
{
    if (!db || sqlite3_txn_state(db, "main") != SQLITE_TXN_READ)
        return std::nullopt;
    const char* path = sqlite3_db_filename(db, "main");
    if (!path || !*path)
        return std::nullopt;
    struct stat info {};
    if (::stat(path, &info) != 0)
        return std::nullopt;
    int moved = 1;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved)
        return std::nullopt;
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return std::nullopt;
    unsigned char header[kHeaderBytes];
    if (file->pMethods->xRead(file, header, kHeaderBytes, 0) != SQLITE_OK)
        return std::nullopt;
    if (header[kReadVersion] != kRollbackJournal || header[kWriteVersion] != kRollbackJournal)
        return std::nullopt;
    DbFileStamp stamp;
    stamp.path = path;
    stamp.device = static_cast<uint64_t>(info.st_dev);
    stamp.inode = static_cast<uint64_t>(info.st_ino);
    stamp.changeCounter = static_cast<uint32_t>(header[kChangeCounter]) << 24
                          | static_cast<uint32_t>(header[kChangeCounter + 1]) << 16
                          | static_cast<uint32_t>(header[kChangeCounter + 2]) << 8
                          | static_cast<uint32_t>(header[kChangeCounter + 3]);
    stamp.size = static_cast<int64_t>(info.st_size);
    stamp.modifiedNs = Nanoseconds(info.st_mtim);
    stamp.changedNs = Nanoseconds(info.st_ctim);
    return stamp;
}

std::optional<DbFilePin> DbFilePin::Take(const DbFileStamp& stamp)
{
    DbFilePin pin(::open(stamp.path.c_str(), O_PATH | O_CLOEXEC));
    struct stat info {};
    if (pin.fd_ < 0 || ::fstat(pin.fd_, &info) != 0 || static_cast<uint64_t>(info.st_dev) != stamp.device
        || static_cast<uint64_t>(info.st_ino) != stamp.inode)
        return std::nullopt;
    return pin;
}

DbFilePin::~DbFilePin()
{
    if (fd_ >= 0)
        ::close(fd_);
}

DbFilePin::DbFilePin(DbFilePin&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DbFilePin& DbFilePin::operator=(DbFilePin&& other) noexcept
{
    std::swap(fd_, other.fd_);
    return *this;
}

bool DbFilePin::FileRemoved() const
{
    struct stat info {};
    return ::fstat(fd_, &info) != 0 || info.st_nlink == 0;
}
