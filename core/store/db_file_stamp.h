#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>

// One committed state of one database file, told from every other without
// reading its tables: equal stamps, equal content.
struct DbFileStamp {
    // The file: its absolute name, and its device and inode, which no other
    // file has while a DbFilePin holds it.
    std::string path;
    uint64_t device = 0;
    uint64_t inode = 0;
    // SQLite's file change counter, which every committing write moves.
    uint32_t changeCounter = 0;
    // Guards against a file written by other means than SQLite or replaced in
    // place: its size, and its modification and status-change times. A copy
    // that keeps the times of its source still changes the status time.
    int64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;

    bool SameFile(const DbFileStamp& other) const { return device == other.device && inode == other.inode; }
    bool operator==(const DbFileStamp&) const = default;
};

// The stamp of the connection's main database, when the connection holds a
// read transaction (and no write transaction) on it; none otherwise, nor when
// the state of the file cannot be told this way (a write-ahead-log file, a
// file no longer under its name, a temporary or in-memory database).
std::optional<DbFileStamp> ReadDbFileStamp(sqlite3* db);

// Holds on to the file of a stamp: while it is held, the file's inode cannot
// be freed and given to a new file (the file system reuses the numbers of a
// removed file at once), so a stamp with its device and inode is of this very
// file. The handle only names the file (O_PATH): closing it leaves the locks
// that SQLite holds on the file alone, which closing an ordinary handle would
// drop for the whole process.
class DbFilePin {
public:
    // None when the stamp's name no longer leads to its file.
    static std::optional<DbFilePin> Take(const DbFileStamp& stamp);
    ~DbFilePin();
    DbFilePin(DbFilePin&& other) noexcept;
    DbFilePin& operator=(DbFilePin&& other) noexcept;

    // Removed from every folder: held for nothing but its disk space.
    bool FileRemoved() const;

private:
    explicit DbFilePin(int fd) : fd_(fd) {}
    int fd_ = -1;
};
