#include "safe_file_copy.h"

#include "part_files.h"

#include "core/regular_file.h"
#include "core/system_error.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kChunkBytes = qint64{1} << 20;
// Flushing a small file to disk costs far more than copying it: a move flushes
// its copies a batch at a time, with one flush of the file system.
constexpr std::size_t kFilesPerFlush = 256;
constexpr qint64 kBytesPerFlush = qint64{64} << 20;

const QString kSourceChanged = QStringLiteral("il file è cambiato durante la copia");

bool Fail(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

QString SystemError(const QByteArray& path, int error = errno)
{
    return FileNameText(path) + QStringLiteral(": ") + SystemErrorText(error);
}

QString Describe(const QByteArray& path, const QFile& file)
{
    return FileNameText(path) + QStringLiteral(": ") + file.errorString();
}

bool Exists(const QByteArray& path)
{
    struct stat state {};
    return ::lstat(path.constData(), &state) == 0;
}

// Why a copy cannot take the name: something has it. A FIFO, a folder or a
// device there, or a link to one, is no file that a copy would replace.
QString NameTaken(const QByteArray& path)
{
    struct stat target {};
    const bool notAFile = ::stat(path.constData(), &target) == 0 && !S_ISREG(target.st_mode);
    return FileNameText(path) + QStringLiteral(": ") +
           (notAFile ? kNotARegularFile : QStringLiteral("il file esiste già"));
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// Everything written to the file system that holds the folder, the copies of
// a batch among it, reaches the disk in one flush.
bool FlushFileSystem(const QByteArray& folder, QString* reason)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Fail(reason, SystemError(folder));
    const bool flushed = ::syncfs(fd) == 0;
    const QString error = flushed ? QString() : SystemError(folder);
    ::close(fd);
    return flushed || Fail(reason, error);
}

// Gives the file the new name unless something has that name already, also
// when it appeared meanwhile.
bool RenameWithoutReplacing(const QByteArray& from, const QByteArray& to, QString* reason)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL)
        return Fail(reason, SystemError(to));
    // A file system that does not take the flag: a link refuses an existing
    // name too; without links, a check just before the rename has to do.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno != EPERM)
        return Fail(reason, SystemError(to));
    if (Exists(to)) {
        errno = EEXIST;
        return Fail(reason, SystemError(to));
    }
    return ::rename(from.constData(), to.constData()) == 0 || Fail(reason, SystemError(to));
}

// The source opened for reading, when it is a regular file once links are
// followed; its size and time of change when the copy begins go to state.
bool OpenRegularSource(const QByteArray& path, QFile& source, struct stat& state, QString* reason)
{
    QString why;
    return OpenRegularFile(path, QIODevice::ReadOnly, source, &why, &state) ||
           Fail(reason, FileNameText(path) + QStringLiteral(": ") + why);
}

bool SameState(const struct stat& now, const struct stat& before)
{
    return now.st_dev == before.st_dev && now.st_ino == before.st_ino && now.st_size == before.st_size &&
           now.st_mtim.tv_sec == before.st_mtim.tv_sec && now.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
}

bool Unchanged(const QFile& source, const struct stat& before)
{
    struct stat now {};
    return ::fstat(source.handle(), &now) == 0 && SameState(now, before);
}

// A small file needs no chunk of the full size: taking and freeing one per
// file would cost more than copying it.
qint64 ChunkBytes(qint64 fileSize) { return std::clamp<qint64>(fileSize + 1, 1, kChunkBytes); }

// Writes every byte or gives the system's error. A write that takes only
// part of them is followed by another, which then says why it stops; one that
// takes none without an error means the disk is full.
int WriteAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return ENOSPC;
        data += written;
        size -= written;
    }
    return 0;
}

// Reads up to size bytes at the offset, fewer only at the end of the file;
// -1 with errno on failure.
qint64 ReadAt(int fd, char* data, qint64 size, off_t offset)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t read = ::pread(fd, data + done, static_cast<size_t>(size - done), offset + done);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return -1;
        if (read == 0)
            break;
        done += read;
    }
    return done;
}

// Copies exactly size bytes, never more: a source that grows meanwhile is not
// followed, and one that shrinks fails the copy. Errors of the copy name its
// destination: the part file's name tells the user nothing.
bool CopyBytes(QFile& from, const QByteArray& fromPath, int to, const QByteArray& toPath, qint64 size,
               QString* reason)
{
    QByteArray chunk(ChunkBytes(size), Qt::Uninitialized);
    for (qint64 left = size; left > 0;) {
        const qint64 read = from.read(chunk.data(), std::min<qint64>(chunk.size(), left));
        if (read < 0)
            return Fail(reason, Describe(fromPath, from));
        if (read == 0)
            return Fail(reason, FileNameText(fromPath) + QStringLiteral(": ") + kSourceChanged);
        if (const int error = WriteAll(to, chunk.constData(), read); error != 0)
            return Fail(reason, SystemError(toPath, error));
        left -= read;
    }
    char more = 0;
    const qint64 beyond = from.read(&more, 1);
    if (beyond < 0)
        return Fail(reason, Describe(fromPath, from));
    if (beyond > 0)
        return Fail(reason, FileNameText(fromPath) + QStringLiteral(": ") + kSourceChanged);
    return true;
}

// Reads the source and the copy through the handles they were written by and
// from: their names may stand for other files by now.
bool SameContent(QFile& source, const QByteArray& sourcePath, int copy, const QByteArray& copyPath, QString* reason)
{
    if (!source.seek(0))
        return Fail(reason, Describe(sourcePath, source));
    struct stat copyState {};
    if (::fstat(copy, &copyState) != 0)
        return Fail(reason, SystemError(copyPath));
    if (source.size() != copyState.st_size)
        return Fail(reason, QStringLiteral("la copia ha una dimensione diversa dall'originale"));
    QByteArray chunkA(ChunkBytes(source.size()), Qt::Uninitialized);
    QByteArray chunkB(chunkA.size(), Qt::Uninitialized);
    for (off_t offset = 0;;) {
        const qint64 readA = source.read(chunkA.data(), chunkA.size());
        const qint64 readB = ReadAt(copy, chunkB.data(), chunkB.size(), offset);
        if (readA < 0)
            return Fail(reason, Describe(sourcePath, source));
        if (readB < 0)
            return Fail(reason, SystemError(copyPath));
        if (readA != readB || std::memcmp(chunkA.constData(), chunkB.constData(), static_cast<size_t>(readA)) != 0)
            return Fail(reason, QStringLiteral("la copia è diversa dall'originale"));
        if (readA == 0)
            return true;
        offset += readB;
    }
}

// Writes the source's bytes to the part file and compares them with the
// source; flushed to disk now when durable, else later with others.
bool WritePart(QFile& source, const QByteArray& from, const PartFile& part, const QByteArray& to, bool durable,
               const struct stat& before, QString* reason)
{
    if (!CopyBytes(source, from, part.Handle(), to, before.st_size, reason))
        return false;
    if (durable && ::fsync(part.Handle()) != 0)
        return Fail(reason, SystemError(to));
    if (!SameContent(source, from, part.Handle(), to, reason))
        return false;
    // Written over in place, the source could still read the same size.
    if (!Unchanged(source, before))
        return Fail(reason, FileNameText(from) + QStringLiteral(": ") + kSourceChanged);
    return true;
}

// The copy of the source in a part file of the destination's folder, whole
// and checked, or nothing; part: its path. before: the source's state when
// the copy began.
bool WriteCheckedPart(const QByteArray& from, const QByteArray& to, bool durable, struct stat& before,
                      QByteArray& part, QString* reason)
{
    if (Exists(to))
        return Fail(reason, NameTaken(to));
    QFile source;
    if (!OpenRegularSource(from, source, before, reason))
        return false;
    PartFile copy;
    QString why;
    if (!copy.Create(FolderOf(to), &why))
        return Fail(reason, FileNameText(to) + QStringLiteral(": ") + why);
    if (WritePart(source, from, copy, to, durable, before, reason)) {
        part = copy.Path();
        return true;
    }
    ::unlink(copy.Path().constData());
    return false;
}

// The files of a move whose parts are written and checked, waiting for the
// flush that lets them take their names and their sources go.
class MoveBatch {
public:
    MoveBatch(const QByteArray& fromFolder, const QString& toFolder, FileMoveReport& report)
        : fromFolder_(fromFolder), toFolder_(QFile::encodeName(toFolder)), report_(report)
    {
    }

    void Copy(const FileName& name)
    {
        Pending file{name, FilePathBytes(fromFolder_, name.bytes), FilePathBytes(toFolder_, name.bytes), {}, {}};
        QString reason;
        if (!WriteCheckedPart(file.source, file.target, false, file.sourceState, file.part, &reason)) {
            report_.failures.push_back({name.text, reason, false, !Exists(file.source)});
            return;
        }
        bytes_ += file.sourceState.st_size;
        pending_.push_back(std::move(file));
        if (pending_.size() >= kFilesPerFlush || bytes_ >= kBytesPerFlush)
            Finish();
    }

    // The pending copies flushed and named, then their sources deleted.
    void Finish()
    {
        if (pending_.empty())
            return;
        QString flushError;
        const bool flushed = FlushFileSystem(toFolder_, &flushError);
        std::vector<const Pending*> named;
        for (const Pending& file : pending_) {
            QString reason = flushError;
            if (flushed && RenameWithoutReplacing(file.part, file.target, &reason)) {
                named.push_back(&file);
            } else {
                ::unlink(file.part.constData());
                report_.failures.push_back({file.name.text, reason, false});
            }
        }
        SyncFolder(toFolder_);
        for (const Pending* file : named) {
            report_.arrived.push_back(file->name);
            QString reason;
            if (!DeleteSource(*file, &reason))
                report_.failures.push_back({file->name.text, reason, true});
        }
        pending_.clear();
        bytes_ = 0;
    }

private:
    struct Pending {
        FileName name;
        QByteArray source;
        QByteArray target;
        struct stat sourceState;
        QByteArray part; // the checked copy, until it takes the target's name
    };

    // The source is deleted only while it is still what was copied.
    static bool DeleteSource(const Pending& file, QString* reason)
    {
        struct stat now {};
        if (::stat(file.source.constData(), &now) != 0)
            return Fail(reason, SystemError(file.source));
        if (!SameState(now, file.sourceState))
            return Fail(reason, FileNameText(file.source) + QStringLiteral(": ") + kSourceChanged);
        return ::unlink(file.source.constData()) == 0 || Fail(reason, SystemError(file.source));
    }

    QByteArray fromFolder_;
    QByteArray toFolder_;
    FileMoveReport& report_;
    std::vector<Pending> pending_;
    qint64 bytes_ = 0;
};

} // namespace

bool CopyFileDurably(const QString& from, const QString& to, QString* reason)
{
    const QByteArray target = QFile::encodeName(to);
    struct stat sourceState {};
    QByteArray part;
    if (!WriteCheckedPart(QFile::encodeName(from), target, true, sourceState, part, reason))
        return false;
    if (!RenameWithoutReplacing(part, target, reason)) {
        ::unlink(part.constData());
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

FileMoveReport MoveFilesSafely(const QByteArray& fromFolder, const std::vector<FileName>& names,
                               const QString& toFolder, const std::function<void()>& beforeEach)
{
    FileMoveReport report;
    MoveBatch batch(fromFolder, toFolder, report);
    for (const FileName& name : names) {
        if (beforeEach)
            beforeEach();
        batch.Copy(name);
    }
    batch.Finish();
    return report;
}

QString FileMoveFailuresText(const FileMoveReport& report, const QString& fromFolder, const QString& toFolder)
{
    if (report.failures.empty())
        return {};
    QString text = QStringLiteral("Alcuni file non sono stati spostati da ") + fromFolder + QStringLiteral(" a ") +
                   toFolder + QStringLiteral(":\r\n");
    for (const FileMoveFailure& failure : report.failures) {
        if (failure.gone) {
            text += QStringLiteral("- non più presente nella cartella del logger: ") + failure.name +
                    QStringLiteral("\r\n");
            continue;
        }
        text += failure.copied ? QStringLiteral("- copiato ma non cancellato dall'origine (verrà importato): ")
                               : QStringLiteral("- non copiato, resta nell'origine: ");
        text += failure.name + QStringLiteral(" (") + failure.reason + QStringLiteral(")\r\n");
    }
    return text;
}
