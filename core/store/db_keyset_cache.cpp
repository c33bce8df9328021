/*
 * Keeps recently listed keysets in one vector, most recently used first, with every public call
 * under one mutex. Find and Store each first drop the keysets of the same file under an older
 * stamp, and any whose file was removed. Find takes the first entry whose range holds the asked
 * one and moves it to the front. Store first drops the entry's keysets whose ranges the new one
 * holds, puts the new one in front, then lets Trim cut the tail.
 */
#include "db_keyset_cache.h"

#include <algorithm>

namespace {

// Both ends are inclusive: {10,20} holds {10,20} and {12,15}, but not {5,15}.
bool Holds(KeyRange outer, KeyRange inner) { return outer.first <= inner.first && inner.last <= outer.last; }

} // namespace

std::optional<KeysetSlice> KeysetCache::Find(const DbFileStamp& stamp, const QString& table,
                                             const QString& keyColumn, KeyRange range)
{
    const std::lock_guard lock(mutex_);
    DropStale(stamp);
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.Of(stamp, table, keyColumn) && Holds(e.range, range);
    });
    if (found == entries_.end())
        return std::nullopt;
    // Moves the hit to the front and shifts the entries before it back by one, so the rest stay in
    // order of use.
    std::rotate(entries_.begin(), found, found + 1);
    return KeysetSlice(entries_.front().keys, range);
}

void KeysetCache::Store(const DbFileStamp& stamp, const QString& table, const QString& keyColumn, KeyRange range,
                        std::shared_ptr<const Keyset> keys)
{
    // Without this check, Trim would meet the oversized keyset first, stop there and drop every
    // entry.
    if (keys->Bytes() > kMaxBytes)
        return;
    // If no pin can be taken, nothing is stored.
    std::optional<DbFilePin> pin = DbFilePin::Take(stamp);
    if (!pin)
        return;
    const std::lock_guard lock(mutex_);
    DropStale(stamp);
    // Keysets of ranges inside the new one serve no more.
    std::erase_if(entries_, [&](const Entry& e) {
        return e.Of(stamp, table, keyColumn) && Holds(range, e.range);
    });
    entries_.insert(entries_.begin(), Entry{stamp, table, keyColumn, range, std::move(keys), std::move(*pin)});
    Trim();
}

void KeysetCache::Forget(const DbFileStamp& stamp)
{
    const std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& e) { return e.stamp.SameFile(stamp); });
}

// A file's keysets of another state never serve again: the status-change time
// in its stamp only moves on. A removed file's never serve either.
void KeysetCache::DropStale(const DbFileStamp& stamp)
{
    std::erase_if(entries_, [&](const Entry& e) {
        return (e.stamp.SameFile(stamp) && !(e.stamp == stamp)) || e.pin.FileRemoved();
    });
}

// Drops the least recently used keysets beyond the bounds.
void KeysetCache::Trim()
{
    std::vector<DbFileStamp> files;
    size_t bytes = 0;
    size_t kept = 0;
    for (const Entry& e : entries_) {
        const bool newFile = std::none_of(files.begin(), files.end(),
                                          [&](const DbFileStamp& f) { return f.SameFile(e.stamp); });
        // The first entry past any bound ends the walk, so it and every older one go, even smaller
        // ones that would fit: a ninth entry, or one of a third file, cuts the list there.
        if (kept == kMaxEntries || (newFile && files.size() == kMaxFiles) || bytes + e.keys->Bytes() > kMaxBytes)
            break;
        if (newFile)
            files.push_back(e.stamp);
        bytes += e.keys->Bytes();
        ++kept;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
}

KeysetCache& SharedKeysetCache()
{
    // A function-local static is built once, on the first call, even when threads race to it.
    static KeysetCache cache;
    return cache;
}
