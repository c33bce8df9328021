#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A name in a folder as the file system holds it. Linux takes any bytes but
// "/" and NUL in a name, and a logger or a drive written elsewhere may use
// another encoding than UTF-8 (Latin-1 "caf\xE9.csv"); such a name does not
// survive a trip through QString, so its bytes open the file and its text only
// shows it.
struct FileName {
    FileName() = default;
    explicit FileName(QByteArray nameBytes);

    QByteArray bytes;
    QString text; // FileNameText(bytes)

    friend bool operator==(const FileName&, const FileName&) = default;
};

// A name or path as the user sees it, on one line and telling every name
// apart: its UTF-8, with EscapedBytes for each byte that is no part of valid
// UTF-8 and for the bytes of each character that ShowsEscaped (both in
// one_line_text.h), and "\\" for a backslash of the name.
QString FileNameText(const QByteArray& bytes);
// A path of the file system as the user sees it: FileNameText of its bytes.
QString PathText(const QString& path);
// The bytes of the path of a name in a folder.
QByteArray FilePathBytes(const QByteArray& folder, const QByteArray& name);
QByteArray FilePathBytes(const QString& folder, const QByteArray& name);
// Flushes the folder at the path's bytes to the disk: a name just given to a
// file in it survives a power cut only then. False when that failed.
bool SyncFolder(const QByteArray& folder);
