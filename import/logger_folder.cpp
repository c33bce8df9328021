#include "logger_folder.h"

#include "core/regular_file.h"
#include "core/system_error.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kLoggerFileExtension[] = ".csv";
constexpr qsizetype kExtensionLength = sizeof(kLoggerFileExtension) - 1;

bool IsLoggerFileName(const QByteArray& name)
{
    return !name.startsWith('.') && name.size() > kExtensionLength &&
           qstrnicmp(name.constData() + name.size() - kExtensionLength, kLoggerFileExtension, kExtensionLength) == 0;
}

bool IsSymLink(int folder, const char* name)
{
    struct stat link {};
    return ::fstatat(folder, name, &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode);
}

// Why the regular file cannot be read; empty when it opens. Opened without
// blocking and without taking a terminal, and closed at once.
QString UnreadableReason(int folder, const char* name)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return SystemErrorText(errno);
    ::close(fd);
    return {};
}

// What the entry is when it cannot be imported; empty for a regular file that
// opens, and nothing for a real folder.
std::optional<QString> OddEntryKind(int folder, const char* name)
{
    struct stat target {};
    if (::fstatat(folder, name, &target, 0) != 0) {
        const int error = errno;
        return IsSymLink(folder, name) ? QStringLiteral("collegamento interrotto") : SystemErrorText(error);
    }
    if (S_ISREG(target.st_mode))
        return UnreadableReason(folder, name);
    if (S_ISDIR(target.st_mode)) {
        if (!IsSymLink(folder, name))
            return std::nullopt;
        return QStringLiteral("collegamento a una cartella");
    }
    if (S_ISCHR(target.st_mode) || S_ISBLK(target.st_mode))
        return QStringLiteral("dispositivo");
    if (S_ISFIFO(target.st_mode))
        return QStringLiteral("FIFO");
    return kNotARegularFile;
}

// The order QDir gives with Name | IgnoreCase; the bytes decide between names
// that differ in letter case only.
template <class T, class NameOf>
void SortByName(std::vector<T>& items, NameOf nameOf)
{
    std::vector<std::pair<QString, T>> keyed;
    keyed.reserve(items.size());
    for (T& item : items)
        keyed.emplace_back(nameOf(item).text.toLower(), std::move(item));
    std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        const int byKey = a.first.compare(b.first);
        return byKey != 0 ? byKey < 0 : nameOf(a.second).bytes < nameOf(b.second).bytes;
    });
    items.clear();
    for (auto& [key, item] : keyed)
        items.push_back(std::move(item));
}

void SortByName(std::vector<FileName>& names)
{
    SortByName(names, [](const FileName& name) -> const FileName& { return name; });
}

// Calls visit(the folder's handle, the entry's name) for each entry of the
// folder, "." and ".." among them; none when it cannot be read.
template <class Visit>
void ForEachEntry(const QByteArray& folder, Visit visit)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir))
        visit(fd, entry->d_name);
    ::closedir(dir);
}

} // namespace

LoggerFolder ListLoggerFolder(const QByteArray& folder)
{
    LoggerFolder listing;
    std::vector<std::pair<FileName, QString>> odd;
    ForEachEntry(folder, [&](int fd, const char* entry) {
        const QByteArray name(entry);
        if (!IsLoggerFileName(name))
            return;
        const std::optional<QString> kind = OddEntryKind(fd, entry);
        if (!kind)
            return;
        if (kind->isEmpty())
            listing.files.emplace_back(name);
        else
            odd.emplace_back(FileName(name), *kind);
    });

    SortByName(listing.files);
    SortByName(odd, [](const std::pair<FileName, QString>& entry) -> const FileName& { return entry.first; });
    for (const auto& [name, kind] : odd)
        listing.oddEntries.push_back({name.text, kind});
    return listing;
}

std::vector<FileName> ListSubfolders(const QByteArray& folder)
{
    std::vector<FileName> folders;
    ForEachEntry(folder, [&](int fd, const char* entry) {
        struct stat target {};
        if (entry[0] != '.' && ::fstatat(fd, entry, &target, 0) == 0 && S_ISDIR(target.st_mode))
            folders.emplace_back(QByteArray(entry));
    });
    SortByName(folders);
    return folders;
}

QString OddLoggerEntriesText(const std::vector<OddLoggerEntry>& entries)
{
    QString text;
    for (const OddLoggerEntry& entry : entries)
        text += QStringLiteral("- ") + entry.name + QStringLiteral(" (") + entry.kind + QStringLiteral(")\r\n");
    return text;
}
