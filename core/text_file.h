#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>

// Plain text files as the program writes them: UTF-8, every line ended by
// CR LF.
class TextFileWriter {
public:
    enum class Mode { Replace, Append };

    // Opens at once; Ok() tells whether that worked.
    TextFileWriter(const QString& path, Mode mode);
    bool Ok() const { return ok_; }
    // Writes the text and a line end. Once a write fails, Ok() stays false.
    void WriteLine(const QString& line);
    // Flushes and closes; false when anything failed on the way.
    bool Close();

private:
    QFile file_;
    bool ok_ = false;
};

// Writes the lines, replacing the file whole; false, with the previous file
// left as it was, when it cannot be written.
bool WriteTextFile(const QString& path, const QStringList& lines);

// The lines of a text file; a line ends at CR LF, CR or LF. Empty when the
// file cannot be read.
std::optional<QStringList> ReadTextLines(const QString& path);
