#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <limits>
#include <memory>
#include <optional>

// Plain text files as the program writes them: UTF-8, every line ended by
// CR LF.
class TextFileWriter {
public:
    // Replace writes beside the file and takes its place only at a Close that
    // succeeded, so a failure at any step (write, flush, sync, rename) leaves
    // the previous file as it was. Append adds to the end of the file.
    enum class Mode { Replace, Append };

    // Opens at once; Ok() tells whether that worked.
    // A Replace writer destroyed before a good Close discards what it wrote.
    TextFileWriter(const QString& path, Mode mode);
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    bool Ok() const { return ok_; }
    // Writes the text and a line end. Once a write fails, Ok() stays false.
    void WriteLine(const QString& line);
    // Flushes and closes; Replace syncs the file to disk before it takes its
    // place, and its folder after, so that a file closed survives a power
    // cut. False when anything failed on the way (a failed sync of the folder
    // leaves the new file in place).
    bool Close();
    // A Replace writer gives up the new file at once, freeing the room it
    // took on the disk, and leaves the name as it was; an Append writer
    // closes, and what it wrote stays. Ok() is then false.
    void Discard();

    // What the file's name holds for a Replace writer: the new file once
    // Close gave it the name, not yet safe on the disk when the sync of its
    // folder failed; until then, or after a failure before, the file that was
    // there before the writer (whatever wrote it), or none.
    enum class AtName { NewFile, NewFileNotSynced, PreviousFile, NoFile };
    AtName WhatNameHolds() const;

private:
    std::unique_ptr<QFileDevice> file_;
    Mode mode_;
    bool ok_ = false;
    bool named_ = false; // the new file has taken the name
};

// Writes the lines, replacing the file whole; false, with the previous file
// left byte for byte as it was, when it cannot be written.
bool WriteTextFile(const QString& path, const QStringList& lines);

// Reads a text file line by line, holding one line at a time. A line ends at
// CR LF, CR or LF. A line longer than maxLineBytes ends the reading there, as
// if the file ended before it, so no file makes the reader hold more. Anything
// but a regular file reads as no file (regular_file.h).
class TextLineReader {
public:
    static constexpr qsizetype kDefaultMaxLineBytes = 64 * 1024;

    explicit TextLineReader(const QString& path, qsizetype maxLineBytes = kDefaultMaxLineBytes);
    bool IsOpen() const { return file_.isOpen(); }
    // The next line, decoded from UTF-8; nothing at the end of the file, at an
    // overlong line or after a failed read.
    std::optional<QString> NextLine();

private:
    bool Fill();

    QFile file_;
    qsizetype maxLineBytes_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool skipLineFeed_ = false;
    bool done_ = false;
};

// The first maxLines lines of a text file, read with TextLineReader's bound on
// a line. Nothing when the file cannot be opened.
std::optional<QStringList> ReadTextLines(const QString& path,
                                         qsizetype maxLines = std::numeric_limits<qsizetype>::max());
