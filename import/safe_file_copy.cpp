#include "safe_file_copy.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

bool CopyBytes(QFile& from, QFile& to, QString* reason)
{
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 read = from.read(chunk.data(), chunk.size());
        if (read < 0)
            return Fail(reason, Describe(from));
        if (read == 0)
            return true;
        if (to.write(chunk.constData(), read) != read)
            return Fail(reason, Describe(to));
    }
}

bool SameContent(const QString& a, const QString& b, QString* reason)
{
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly))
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
    if (!source.open(QIODevice::ReadOnly))
        return Fail(reason, Describe(source));
    // A part file left by a copy that was cut short (a killed process) is ours
    // to replace; keeping it would block this name for good.
    QFile copy(part);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Fail(reason, Describe(copy));
    if (!CopyBytes(source, copy, reason))
        return false;
    if (!copy.flush() || ::fsync(copy.handle()) != 0)
        return Fail(reason, part + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    copy.close();
    return SameContent(from, part, reason);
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
