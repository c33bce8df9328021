#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string_view>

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

// The valid UTF-8 sequence that starts the bytes: its length and its
// character. Length 0 when they start with none: a stray continuation byte,
// an overlong form, a surrogate, a code point past U+10FFFF or a sequence cut
// short.
struct Utf8Char {
    int length = 0;
    char32_t character = 0;
};
Utf8Char Utf8CharAt(std::string_view bytes);

// Whether a character would not show as itself on a line of a list, a report
// or a message: a C0 control (a newline, a tab), DEL, a C1 control (U+0085
// ends a line for some readers), U+2028 and U+2029, which a list draws as a
// line break, and the bidirectional controls (U+061C, U+200E, U+200F, U+202A
// to U+202E, U+2066 to U+2069), which reorder the text around them:
// "a\u202Evsc.exe" would show as "aexe.csv". Such a character shows as
// EscapedBytes of its bytes.
bool ShowsEscaped(char32_t character);
// "\xNN" for each byte: "\xC2\x85" for U+0085.
QString EscapedBytes(std::string_view bytes);

// A name or path as the user sees it, on one line and telling every name
// apart: its UTF-8, with EscapedBytes for each byte that is no part of valid
// UTF-8 and for the bytes of each character that ShowsEscaped, and "\\" for a
// backslash of the name.
QString FileNameText(const QByteArray& bytes);
// A path of the file system as the user sees it: FileNameText of its bytes.
QString PathText(const QString& path);
// The bytes of the path of a name in a folder.
QByteArray FilePathBytes(const QByteArray& folder, const QByteArray& name);
QByteArray FilePathBytes(const QString& folder, const QByteArray& name);
// Flushes the folder at the path's bytes to the disk: a name just given to a
// file in it survives a power cut only then. False when that failed.
bool SyncFolder(const QByteArray& folder);
