#include "file_name.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The length of the valid UTF-8 sequence that starts the bytes, 0 when they
// start with none: a stray continuation byte, an overlong form, a surrogate,
// a code point past U+10FFFF or a sequence cut short.
int Utf8SequenceLength(const unsigned char* bytes, qsizetype available)
{
    const unsigned char lead = bytes[0];
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    if (available < length || bytes[1] < low || bytes[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (bytes[i] < 0x80 || bytes[i] > 0xBF)
            return 0;
    }
    return length;
}

// Whether the character of a valid UTF-8 sequence would not show as itself
// on a line of a list, a report or a message: a C0 control (a newline, a
// tab), DEL, a C1 control (U+0085 ends a line for some readers), U+2028 and
// U+2029, which a list draws as a line break, and the bidirectional controls
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), which reorder
// the text around them: "a\u202Evsc.exe" would show as "aexe.csv".
bool ShowsEscaped(const unsigned char* sequence, int length)
{
    switch (length) {
    case 1:
        return sequence[0] < 0x20 || sequence[0] == 0x7F;
    case 2:
        return (sequence[0] == 0xC2 && sequence[1] < 0xA0) || (sequence[0] == 0xD8 && sequence[1] == 0x9C);
    case 3:
        if (sequence[0] != 0xE2)
            return false;
        if (sequence[1] == 0x80)
            return sequence[2] == 0x8E || sequence[2] == 0x8F || (sequence[2] >= 0xA8 && sequence[2] <= 0xAE);
        return sequence[1] == 0x81 && sequence[2] >= 0xA6 && sequence[2] <= 0xA9;
    default:
        return false;
    }
}

} // namespace

FileName::FileName(QByteArray nameBytes) : bytes(std::move(nameBytes)), text(FileNameText(bytes)) {}

QString FileNameText(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    QString text;
    qsizetype shownFrom = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = Utf8SequenceLength(data + i, bytes.size() - i);
        if (length > 0 && data[i] != '\\' && !ShowsEscaped(data + i, length)) {
            i += length;
            continue;
        }
        text += QString::fromUtf8(bytes.constData() + shownFrom, i - shownFrom);
        if (data[i] == '\\') {
            text += QStringLiteral("\\\\");
            ++i;
        } else {
            for (const qsizetype end = i + std::max(length, 1); i < end; ++i)
                text += QStringLiteral("\\x") + QString::number(data[i], 16).toUpper().rightJustified(2, u'0');
        }
        shownFrom = i;
    }
    return text + QString::fromUtf8(bytes.constData() + shownFrom, bytes.size() - shownFrom);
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
