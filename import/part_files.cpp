#include "part_files.h"

#include <QRandomGenerator>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

} // namespace

PartFile::~PartFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool PartFile::Create(const QByteArray& folder, QString* why)
{
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        const QByteArray path = (folder.endsWith('/') ? folder : folder + '/') + NewPartName();
        // O_EXCL refuses any entry of that name, a link to anywhere included.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            path_ = path;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    if (why) {
        *why = errno == EEXIST ? QStringLiteral("nessun nome libero per la copia temporanea")
                               : QString::fromLocal8Bit(std::strerror(errno));
    }
    return false;
}
