#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads a logger file line by line as bytes, in large chunks. A line ends at
// CR, CR LF or LF: the logger writes CR LF, and a file saved with LF alone
// still reads line by line. A line longer than the log format allows is kept
// only up to one byte past the limit, so memory stays bounded whatever the
// file holds and the parser still sees that the line is too long. A UTF-8
// byte-order mark that starts the file, put there by a spreadsheet or an
// editor that saved it, is no part of its first line.
class LoggerFileReader {
public:
    // The path's bytes: a logger file's name need not be valid UTF-8. Anything
    // but a regular file is not opened (regular_file.h).
    explicit LoggerFileReader(const QByteArray& path);
    LoggerFileReader(const LoggerFileReader&) = delete;
    LoggerFileReader& operator=(const LoggerFileReader&) = delete;

    bool IsOpen() const { return file_.isOpen(); }
    // The next line without its end, valid until the next call; nothing once
    // the file is read to its end or a read failed.
    std::optional<std::string_view> NextLine();
    // True when a read failed before the end of the file.
    bool Failed() const { return failed_; }
    QString ErrorString() const { return openError_.isEmpty() ? file_.errorString() : openError_; }

private:
    bool Fill();
    void Keep(const char* begin, const char* end);

    QFile file_;
    QString openError_;
    std::vector<char> chunk_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::string spanning_; // a line that runs over the end of a chunk
    bool skipLineFeed_ = false;
    bool atFileStart_ = true;
    bool failed_ = false;
};
