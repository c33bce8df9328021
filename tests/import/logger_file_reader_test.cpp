#include "import_test_support.h"

#include "import/logger_file_reader.h"
#include "import/logger_line_parser.h"

#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

std::vector<std::string> ReadLines(const QByteArray& content)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.csv");
    WriteBytes(path, content);
    LoggerFileReader reader(QFile::encodeName(path));
    EXPECT_TRUE(reader.IsOpen());
    std::vector<std::string> lines;
    while (const auto line = reader.NextLine())
        lines.emplace_back(*line);
    EXPECT_FALSE(reader.Failed());
    return lines;
}

using Lines = std::vector<std::string>;

TEST(LoggerFileReader, LinesEndAtCrCrLfOrLf)
{
    const std::pair<QByteArray, Lines> cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n", {""}},
        {" \r\n", {" "}},
        {"", {}},
        {QByteArray("x\0y\r\n", 5), {std::string("x\0y", 3)}},
    };
    for (const auto& [content, lines] : cases)
        EXPECT_EQ(ReadLines(content), lines) << content.toPercentEncoding().constData();
}

// A spreadsheet or an editor may save a file with a UTF-8 byte-order mark
// before its first line; anywhere else the same bytes are the line's.
TEST(LoggerFileReader, AByteOrderMarkThatStartsTheFileIsNoPartOfItsFirstLine)
{
    const std::pair<QByteArray, Lines> cases[] = {
        {"\xEF\xBB\xBF" "Data,Ora,ID=1\r\nx\r\n", {"Data,Ora,ID=1", "x"}},
        {"\xEF\xBB\xBF", {}},
        {"\xEF\xBB\xBF\r\n", {""}},
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "a", {"\xEF\xBB\xBF" "a"}},
        {"a\r\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
        {" \xEF\xBB\xBF", {" \xEF\xBB\xBF"}},
        {"\xEF\xBB" "a", {"\xEF\xBB" "a"}},
    };
    for (const auto& [content, lines] : cases)
        EXPECT_EQ(ReadLines(content), lines) << content.toPercentEncoding().constData();
}

TEST(LoggerFileReader, LinesRunningOverTheReadChunksComeWhole)
{
    constexpr qsizetype kChunk = 1 << 20;
    QByteArray content;
    Lines expected;
    const auto add = [&](const std::string& line, const char* end) {
        content += QByteArray::fromStdString(line) + end;
        expected.push_back(line);
    };
    for (int i = 0; content.size() < kChunk - 6000; ++i)
        add(std::string(static_cast<size_t>(i * 37 % 5000), static_cast<char>('a' + i % 26)), "\r\n");
    // The CR ends the first chunk, its LF starts the next.
    add(std::string(static_cast<size_t>(kChunk - content.size() - 1), 'z'), "\r\n");
    ASSERT_EQ(content[kChunk - 1], '\r');
    for (int i = 0; content.size() < 3 * kChunk; ++i)
        add(std::string(static_cast<size_t>(i * 53 % 9000), static_cast<char>('A' + i % 26)), i % 2 ? "\n" : "\r");

    const Lines lines = ReadLines(content);
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i)
        ASSERT_TRUE(lines[i] == expected[i]) << "line " << i << ": " << lines[i].size() << " bytes, not "
                                             << expected[i].size();
}

TEST(LoggerFileReader, OverlongLinesAreCutJustPastTheLimit)
{
    const std::string huge(5'000'000, '7');
    const Lines lines = ReadLines(QByteArray::fromStdString(huge) + "\r\nafter\r\n" +
                                  QByteArray::fromStdString(huge));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], huge.substr(0, kMaxLoggerLineLength + 1));
    EXPECT_EQ(lines[1], "after");
    EXPECT_EQ(lines[2], lines[0]);
}

// What cannot be read says why: the system's reason, or what the file is. A
// FIFO is refused without waiting for a writer.
TEST(LoggerFileReader, WhatCannotBeReadSaysWhy)
{
    QTemporaryDir folder;
    const QByteArray fifo = QFile::encodeName(folder.filePath("fifo.csv"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const QString notRegular = QStringLiteral("non è un file regolare");
    struct Case {
        QByteArray path;
        bool opens;
        QString why;
    };
    const Case cases[] = {
        {"/no/such/folder/log.csv", false, QString::fromLocal8Bit(std::strerror(ENOENT))},
        {fifo, false, notRegular},
        {"/dev/zero", false, notRegular},
        {"/proc/self/mem", true, QString::fromLocal8Bit(std::strerror(EIO))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.constData());
        LoggerFileReader reader(c.path);
        EXPECT_EQ(reader.IsOpen(), c.opens);
        EXPECT_FALSE(reader.NextLine());
        EXPECT_EQ(reader.Failed(), c.opens);
        EXPECT_EQ(reader.ErrorString(), c.why);
    }
}

} // namespace
