#pragma once

#include "core/date_time.h"
#include "core/file_name.h"
#include "core/store/log_record.h"
#include "core/store/log_table.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <vector>

// Logger files written by the tests, and what the import made of them.

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// "07/06/2013,08:15:00," and the values, each with its comma.
inline QByteArray DataLine(DateTime t, const QByteArray& values = "1,2,3,")
{
    return (DateTimeText(t).replace(u' ', u',') + u',').toLatin1() + values;
}

// count data lines, one a second from start, each ended by CR LF.
inline QByteArray DataLines(DateTime start, int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += DataLine(start.AddSeconds(i)) + "\r\n";
    return text;
}

// Names given by their bytes, as a move or the import run takes them.
inline std::vector<FileName> FileNames(std::initializer_list<QByteArray> names)
{
    return std::vector<FileName>(names.begin(), names.end());
}

inline QStringList NameTexts(const std::vector<FileName>& names)
{
    QStringList texts;
    for (const FileName& name : names)
        texts.append(name.text);
    return texts;
}

// Every record of a log database in time order.
inline std::vector<LogRecord> ReadLog(const QString& dbPath)
{
    std::vector<LogRecord> records;
    if (!Funzioni::OpenLogTable(dbPath))
        return records;
    Recordset& rows = *Funzioni::LogsRecordset;
    if (!rows.Bof())
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext())
            records.push_back(ReadLogRecord(rows));
    Funzioni::CloseLogTable();
    return records;
}

// The lines of a report: UTF-8, every line ended by CR LF.
inline QStringList ReportLines(const QString& path)
{
    const QByteArray bytes = ReadBytes(path);
    EXPECT_TRUE(bytes.endsWith("\r\n")) << qPrintable(path);
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}
