#pragma once

#include "logger_generator.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <optional>

// Logger files as the logger writes them: Latin-1 text, CR LF line ends, a
// recording header and a column header at every ignition, then one data line
// per second with every value followed by a comma.

QByteArray RecordingHeaderLine(const QString& loggerId);
QByteArray ColumnHeaderLine();
QByteArray DataLine(const LoggerSample& sample);

struct LoggerFileOptions {
    QString folder;
    bool onePerDay = true; // false: every day in one file
    // 0: no limit. A file cut inside a recording leaves the rest of it to the
    // next file, without a header, as the logger does when a file fills up.
    int64_t maxLinesPerFile = 0;
};

// Generates the data and writes the files, named "LOG_" and the time of their
// first data line ("LOG_2013-06-03 05-12-40.csv", in time order by name).
// The paths in order, or nothing when a file could not be written.
std::optional<QStringList> WriteLoggerFiles(const LoggerOptions& options, const LoggerFileOptions& files);
