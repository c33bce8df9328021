#pragma once

#include "db_file_stamp.h"
#include "db_keyset.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The keysets listed lately, by the committed state of the file they were
// listed from (its DbFileStamp), so that a recordset opened again on a file
// that has not changed since takes its keys from here instead of listing
// them: a year of one-second rows takes about a second to list.
//
// A range is served by a keyset listed for it or for any range holding it
// (the whole table, mostly), sliced. Only the last two files are kept, and
// no more than a few keysets and a bounded memory in all; a keyset larger
// than that bound is not kept at all. The files kept are held (DbFilePin),
// a removed one only until the next look-up.
class KeysetCache {
public:
    std::optional<KeysetSlice> Find(const DbFileStamp& stamp, const QString& table, const QString& keyColumn,
                                    KeyRange range);
    void Store(const DbFileStamp& stamp, const QString& table, const QString& keyColumn, KeyRange range,
               std::shared_ptr<const Keyset> keys);
    // Forgets every keyset of the file: one of them no longer matches it.
    void Forget(const DbFileStamp& stamp);

    static constexpr size_t kMaxFiles = 2;
    static constexpr size_t kMaxEntries = 8;
    static constexpr size_t kMaxBytes = size_t{32} << 20;

private:
    struct Entry {
        DbFileStamp stamp;
        QString table;
        QString keyColumn;
        KeyRange range;
        std::shared_ptr<const Keyset> keys;
        DbFilePin pin;

        bool Of(const DbFileStamp& s, const QString& t, const QString& k) const
        {
            return stamp == s && table == t && keyColumn == k;
        }
    };

    void DropStale(const DbFileStamp& stamp);
    void Trim();

    std::mutex mutex_;
    // The most recently used first.
    std::vector<Entry> entries_;
};

// The one cache of the process.
KeysetCache& SharedKeysetCache();
