#include "file_name.h"

#include "one_line_text.h"

#include <algorithm>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

FileName::FileName(QByteArray nameBytes) : bytes(std::move(nameBytes)), text(FileNameText(bytes)) {}

QString FileNameText(const QByteArray& bytes)
{
    const std::string_view name(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    QString text;
    std::size_t shownFrom = 0;
    for (std::size_t i = 0; i < name.size();) {
        const Utf8Char next = Utf8CharAt(name.substr(i));
        if (next.length > 0 && next.character != u'\\' && !ShowsEscaped(next.character)) {
            i += static_cast<std::size_t>(next.length);
            continue;
        }
        text += QString::fromUtf8(name.substr(shownFrom, i - shownFrom));
        if (next.character == u'\\') {
            text += QStringLiteral("\\\\");
            ++i;
        } else {
            const auto length = static_cast<std::size_t>(std::max(next.length, 1));
            text += EscapedBytes(name.substr(i, length));
            i += length;
        }
        shownFrom = i;
    }
    return text + QString::fromUtf8(name.substr(shownFrom));
}

QString PathText(const QString& path) { return FileNameText(QFile::encodeName(path)); }

QByteArray FilePathBytes(const QByteArray& folder, const QByteArray& name)
{
    return (folder.endsWith('/') ? folder : folder + '/') + name;
}

QByteArray FilePathBytes(const QString& folder, const QByteArray& name)
{
    return FilePathBytes(QFile::encodeName(folder), name);
}

bool SyncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}
