#include "text_file.h"

#include "file_name.h"
#include "regular_file.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <unistd.h>

namespace {

constexpr qint64 kReadChunkBytes = 64 * 1024;

QByteArray LineBytes(const QString& line)
{
    QByteArray bytes = line.toUtf8();
    bytes.append("\r\n", 2);
    return bytes;
}

} // namespace

TextFileWriter::TextFileWriter(const QString& path, Mode mode) : mode_(mode)
{
    if (mode == Mode::Replace) {
        auto file = std::make_unique<QSaveFile>(path);
        ok_ = file->open(QIODevice::WriteOnly);
        file_ = std::move(file);
    } else {
        file_ = std::make_unique<QFile>(path);
        ok_ = file_->open(QIODevice::WriteOnly | QIODevice::Append);
    }
}

void TextFileWriter::WriteLine(const QString& line)
{
    if (!ok_)
        return;
    const QByteArray bytes = LineBytes(line);
    ok_ = file_->write(bytes) == bytes.size();
}

bool TextFileWriter::Close()
{
    if (!file_->isOpen())
        return ok_;
    // Qt's buffer goes out first and the data reaches the disk before the
    // file takes its name: QSaveFile::commit() renames even after its own last
    // flush failed (a full disk), which would put an empty file in place.
    ok_ = ok_ && file_->flush() && file_->error() == QFileDevice::NoError;
    if (mode_ == Mode::Append) {
        file_->close();
        return ok_ && file_->error() == QFileDevice::NoError;
    }
    ok_ = ok_ && ::fsync(file_->handle()) == 0;
    auto& saveFile = static_cast<QSaveFile&>(*file_);
    if (!ok_)
        saveFile.cancelWriting(); // the commit then only discards the temporary file
    named_ = saveFile.commit() && ok_;
    ok_ = named_ && SyncFolder(QFile::encodeName(QFileInfo(saveFile.fileName()).absolutePath()));
    return ok_;
}

void TextFileWriter::Discard()
{
    ok_ = false;
    if (!file_->isOpen())
        return;
    if (mode_ == Mode::Append) {
        file_->close();
        return;
    }
    auto& saveFile = static_cast<QSaveFile&>(*file_);
    saveFile.cancelWriting();
    saveFile.commit(); // after cancelWriting, only removes the temporary file
}

TextFileWriter::AtName TextFileWriter::WhatNameHolds() const
{
    if (named_)
        return ok_ ? AtName::NewFile : AtName::NewFileNotSynced;
    return QFileInfo(file_->fileName()).isFile() ? AtName::PreviousFile : AtName::NoFile;
}

bool WriteTextFile(const QString& path, const QStringList& lines)
{
    TextFileWriter writer(path, TextFileWriter::Mode::Replace);
    for (const QString& line : lines)
        writer.WriteLine(line);
    return writer.Close();
}

TextLineReader::TextLineReader(const QString& path, qsizetype maxLineBytes) : maxLineBytes_(maxLineBytes)
{
    done_ = !OpenRegularFile(QFile::encodeName(path), QIODevice::ReadOnly, file_, nullptr);
}

bool TextLineReader::Fill()
{
    buffer_.remove(0, pos_);
    pos_ = 0;
    const qsizetype kept = buffer_.size();
    buffer_.resize(kept + kReadChunkBytes);
    const qint64 read = file_.read(buffer_.data() + kept, kReadChunkBytes);
    buffer_.resize(kept + std::max<qint64>(read, 0));
    return read > 0;
}

std::optional<QString> TextLineReader::NextLine()
{
    if (done_)
        return std::nullopt;
    qsizetype scanned = pos_;
    for (;;) {
        if (skipLineFeed_ && pos_ < buffer_.size()) {
            skipLineFeed_ = false;
            if (buffer_[pos_] == '\n')
                scanned = ++pos_;
        }
        qsizetype end = scanned;
        while (end < buffer_.size() && buffer_[end] != '\r' && buffer_[end] != '\n')
            ++end;
        if (end - pos_ > maxLineBytes_) {
            done_ = true;
            return std::nullopt;
        }
        if (end < buffer_.size()) {
            const QString line = QString::fromUtf8(buffer_.constData() + pos_, end - pos_);
            skipLineFeed_ = buffer_[end] == '\r';
            pos_ = end + 1;
            return line;
        }
        // Fill moves the line's start to the front; the scan goes on where it stopped.
        scanned = end - pos_;
        if (!Fill()) {
            done_ = true;
            if (buffer_.size() > pos_)
                return QString::fromUtf8(buffer_.constData() + pos_, buffer_.size() - pos_);
            return std::nullopt;
        }
    }
}

std::optional<QStringList> ReadTextLines(const QString& path, qsizetype maxLines)
{
    TextLineReader reader(path);
    if (!reader.IsOpen())
        return std::nullopt;
    QStringList lines;
    while (lines.size() < maxLines) {
        std::optional<QString> line = reader.NextLine();
        if (!line)
            break;
        lines.append(std::move(*line));
    }
    return lines;
}
