#include "text_file.h"

#include <QSaveFile>

namespace {

QByteArray LineBytes(const QString& line)
{
    QByteArray bytes = line.toUtf8();
    bytes.append("\r\n", 2);
    return bytes;
}

} // namespace

TextFileWriter::TextFileWriter(const QString& path, Mode mode) : file_(path)
{
    const QIODevice::OpenMode openMode =
        QIODevice::WriteOnly | (mode == Mode::Append ? QIODevice::Append : QIODevice::Truncate);
    ok_ = file_.open(openMode);
}

void TextFileWriter::WriteLine(const QString& line)
{
    if (!ok_)
        return;
    const QByteArray bytes = LineBytes(line);
    ok_ = file_.write(bytes) == bytes.size();
}

bool TextFileWriter::Close()
{
    if (file_.isOpen()) {
        ok_ = file_.flush() && ok_;
        file_.close();
        ok_ = ok_ && file_.error() == QFileDevice::NoError;
    }
    return ok_;
}

bool WriteTextFile(const QString& path, const QStringList& lines)
{
    // Written beside the file and renamed over it at the end, so a write that
    // fails half way (a full disk) leaves the previous file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : lines) {
        const QByteArray bytes = LineBytes(line);
        if (file.write(bytes) != bytes.size())
            return false;
    }
    return file.commit();
}

std::optional<QStringList> ReadTextLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromUtf8(file.readAll());
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}
