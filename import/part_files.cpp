#include "part_files.h"

#include "core/conversions.h"
#include "core/file_name.h"
#include "core/system_error.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kPrefix = QByteArrayLiteral(".pelmo-");
const QByteArray kSuffix = QByteArrayLiteral(".part");
constexpr qsizetype kRandomBytes = 8;
// A name already taken is passed over for another drawn at random; so many
// taken in a row means something fills the folder on purpose.
constexpr int kNameTries = 16;

QByteArray NewPartName()
{
    std::array<quint32, kRandomBytes / sizeof(quint32)> random{};
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    return kPrefix + QByteArray(reinterpret_cast<const char*>(random.data()), kRandomBytes).toHex() + kSuffix;
}

bool IsLowerHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// True for a name that this program gives its part files, exactly.
bool IsPartFileName(const QByteArray& name)
{
    if (name.size() != kPrefix.size() + 2 * kRandomBytes + kSuffix.size() || !name.startsWith(kPrefix) ||
        !name.endsWith(kSuffix))
        return false;
    const QByteArray digits = name.mid(kPrefix.size(), 2 * kRandomBytes);
    return std::all_of(digits.begin(), digits.end(), IsLowerHexDigit);
}

} // namespace

PartFile::~PartFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool PartFile::Create(const QByteArray& folder, QString* why)
{
    int error = EEXIST;
    for (int attempt = 0; attempt < kNameTries && error == EEXIST; ++attempt) {
        const QByteArray path = FilePathBytes(folder, NewPartName());
        // O_EXCL refuses any entry of that name, a link to anywhere included.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            path_ = path;
            return true;
        }
        error = errno;
    }
    if (why)
        *why = error == EEXIST ? QStringLiteral("nessun nome libero per la copia temporanea") : SystemErrorText(error);
    return false;
}

int RemoveLeftoverParts(const QByteArray& folder)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return 0;
    const int fd = ::dirfd(dir);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat state {};
        if (IsPartFileName(entry->d_name) && ::fstatat(fd, entry->d_name, &state, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(state.st_mode) && ::unlinkat(fd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

QString RemovedPartsNote(int count)
{
    if (count == 0)
        return {};
    return QStringLiteral("Copie incomplete di uno spostamento interrotto rimosse dalla cartella del logger (gli "
                          "originali non erano stati cancellati):") +
           NumberText(count);
}

QString RemovedTemplatePartsNote(int count, const QString& dataFolder)
{
    if (count == 0)
        return {};
    return QStringLiteral("Copie incomplete di un database nuovo, interrotte prima di prendere il suo nome, rimosse "
                          "dalla cartella ") +
           PathText(dataFolder) + u':' + NumberText(count);
}
