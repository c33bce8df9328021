#include "safe_file_copy.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kChunkBytes = qint64{1} << 20;
const QString kPartSuffix = QStringLiteral(".part");

QString Describe(const QFile& file) { return file.fileName() + QStringLiteral(": ") + file.errorString(); }

bool Fail(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

// A renamed file's new name is only durable once its folder is flushed too.
void SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

QString SystemError(const QString& path) { return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)); }

const QString kSourceChanged = QStringLiteral("il file è cambiato durante la copia");

// The source opened for reading, when it is a regular file once links are
// followed. Opened without blocking, so a FIFO in its place cannot hold the
// copy up; its size and time of change when the copy begins go to state.
bool OpenRegularSource(const QString& path, QFile& source, struct stat& state, QString* reason)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail(reason, SystemError(path));
    const bool statFailed = ::fstat(fd, &state) != 0;
    if (statFailed || !S_ISREG(state.st_mode)) {
        const QString why = statFailed ? SystemError(path) : path + QStringLiteral(": non è un file regolare");
        ::close(fd);
        return Fail(reason, why);
    }
    if (!source.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Fail(reason, Describe(source));
    }
    return true;
}

bool Unchanged(const QFile& source, const struct stat& before)
{
    struct stat now {};
    return ::fstat(source.handle(), &now) == 0 && now.st_size == before.st_size &&
           now.st_mtim.tv_sec == before.st_mtim.tv_sec && now.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
}

// Copies exactly size bytes, never more: a source that grows meanwhile is not
// followed, and one that shrinks fails the copy.
bool CopyBytes(QFile& from, QFile& to, qint64 size, QString* reason)
{
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    for (qint64 left = size; left > 0;) {
        const qint64 read = from.read(chunk.data(), std::min<qint64>(chunk.size(), left));
        if (read < 0)
            return Fail(reason, Describe(from));
        if (read == 0)
            return Fail(reason, from.fileName() + QStringLiteral(": ") + kSourceChanged);
        if (to.write(chunk.constData(), read) != read)
            return Fail(reason, Describe(to));
        left -= read;
    }
    char more = 0;
    if (from.read(&more, 1) != 0)
        return Fail(reason, from.fileName() + QStringLiteral(": ") + kSourceChanged);
    return true;
}

// Reads the source through the handle it was copied from: its name may stand
// for another file by now.
bool SameContent(QFile& first, const QString& b, QString* reason)
{
    QFile second(b);
    if (!first.seek(0))
        return Fail(reason, Describe(first));
    if (!second.open(QIODevice::ReadOnly))
        return Fail(reason, Describe(second));
    if (first.size() != second.size())
        return Fail(reason, QStringLiteral("la copia ha una dimensione diversa dall'originale"));
    QByteArray chunkA(kChunkBytes, Qt::Uninitialized);
    QByteArray chunkB(kChunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 readA = first.read(chunkA.data(), chunkA.size());
        const qint64 readB = second.read(chunkB.data(), chunkB.size());
        if (readA < 0)
            return Fail(reason, Describe(first));
        if (readB < 0)
            return Fail(reason, Describe(second));
        if (readA != readB || std::memcmp(chunkA.constData(), chunkB.constData(), static_cast<size_t>(readA)) != 0)
            return Fail(reason, QStringLiteral("la copia è diversa dall'originale"));
        if (readA == 0)
            return true;
    }
}

bool WriteVerifiedCopy(const QString& from, const QString& part, QString* reason)
{
    QFile source(from);
    struct stat before {};
    if (!OpenRegularSource(from, source, before, reason))
        return false;
    // A part file left by a copy that was cut short (a killed process) is ours
    // to replace; keeping it would block this name for good.
    QFile copy(part);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Fail(reason, Describe(copy));
    if (!CopyBytes(source, copy, before.st_size, reason))
        return false;
    if (!copy.flush() || ::fsync(copy.handle()) != 0)
        return Fail(reason, SystemError(part));
    copy.close();
    if (!SameContent(source, part, reason))
        return false;
    // Written over in place, the source could still read the same size.
    if (!Unchanged(source, before))
        return Fail(reason, from + QStringLiteral(": ") + kSourceChanged);
    return true;
}

} // namespace

bool CopyFileDurably(const QString& from, const QString& to, QString* reason)
{
    if (QFileInfo::exists(to))
        return Fail(reason, to + QStringLiteral(": il file esiste già"));
    const QString part = to + kPartSuffix;
    if (!WriteVerifiedCopy(from, part, reason)) {
        QFile::remove(part);
        return false;
    }
    // Qt's rename never replaces a file that appeared meanwhile.
    QFile copy(part);
    if (!copy.rename(to)) {
        const QString error = Describe(copy);
        QFile::remove(part);
        return Fail(reason, error);
    }
    SyncFolder(QFileInfo(to).absolutePath());
    return true;
}

FileMoveReport MoveFilesSafely(const QString& fromFolder, const QStringList& names, const QString& toFolder,
                               const std::function<void()>& beforeEach)
{
    FileMoveReport report;
    for (const QString& name : names) {
        if (beforeEach)
            beforeEach();
        const QString source = fromFolder + u'/' + name;
        QString reason;
        if (!CopyFileDurably(source, toFolder + u'/' + name, &reason)) {
            report.failures.push_back({name, reason, false});
            continue;
        }
        report.arrived.append(name);
        QFile original(source);
        if (!original.remove())
            report.failures.push_back({name, Describe(original), true});
    }
    return report;
}

QString FileMoveFailuresText(const FileMoveReport& report, const QString& fromFolder, const QString& toFolder)
{
    if (report.failures.empty())
        return {};
    QString text = QStringLiteral("Alcuni file non sono stati spostati da ") + fromFolder + QStringLiteral(" a ") +
                   toFolder + QStringLiteral(":\r\n");
    for (const FileMoveFailure& failure : report.failures) {
        text += failure.copied ? QStringLiteral("- copiato ma non cancellato dall'origine (verrà importato): ")
                               : QStringLiteral("- non copiato, resta nell'origine: ");
        text += failure.name + QStringLiteral(" (") + failure.reason + QStringLiteral(")\r\n");
    }
    return text;
}
