#include "import/logger_line_parser.h"

#include "core/conversions.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

namespace {

const std::string kStart = "07/06/2013,08:15:00,";

// The stored value of logger value F0..F15 (F15 goes to Dato16).
double Stored(const LogRecord& r, int f)
{
    const double fields[] = {double(r.Dato0),  double(r.Dato1),  double(r.Dato2),  double(r.Dato3),
                             double(r.Dato4),  double(r.Dato5),  double(r.Dato6),  double(r.Dato7),
                             double(r.Dato8),  double(r.Dato9),  r.Dato10,         r.Dato11,
                             double(r.Dato12), double(r.Dato13), double(r.Dato14), double(r.Dato16)};
    return fields[f];
}

// A data line with the value text in position f and 0 everywhere else.
std::string LineWithValue(int f, const std::string& text)
{
    std::string line = kStart;
    for (int i = 0; i < 16; ++i)
        line += (i == f ? text : std::string("0")) + ",";
    return line;
}

struct KindCase {
    std::string line;
    LoggerLineKind kind;
    QString status; // for the kinds that carry one
};

TEST(LoggerLineParser, TellsTheKindsOfLineApartWithTheirStatus)
{
    const std::string binary("\x00\x01\xff\xe8,\r", 6);
    const KindCase cases[] = {
        {"Data,Ora,ID=0001", LoggerLineKind::RecordingHeader, "Prima riga"},
        {"Data,Ora,ID=", LoggerLineKind::RecordingHeader, "Prima riga"},
        {"data,Ora,ID=0001", LoggerLineKind::Other, "data,Ora,ID=0001"},
        {"Data,Ora,N Status,Livello,Giri,", LoggerLineKind::ColumnHeader, "intestazione"},
        {"Data,Ora,N;Status,L", LoggerLineKind::ColumnHeader, "intestazione"},
        {"Data,Ora,N Status,l", LoggerLineKind::Other, "Data,Ora,N Status,l"},
        {"Data,Ora,N Status,", LoggerLineKind::Other, "Data,Ora,N Status,"},
        {"", LoggerLineKind::Other, ""},
        {"   ", LoggerLineKind::Other, "   "},
        {binary, LoggerLineKind::Other, QString::fromUtf8("\\x00\\x01ÿè,\\x0D")},
        {"07/06/2013,08:15:00,1,2,3,", LoggerLineKind::DataLine, {}},
        {"07/06/2013 08:15:00 1,2,3,", LoggerLineKind::DataLine, {}},
        {"7/6/2013,8:05:09,1,2,", LoggerLineKind::DataLine, {}},
        {"07/06/2013,08:15:00", LoggerLineKind::DataLine, {}},
        {"31/02/2013,08:15:00,1,", LoggerLineKind::Other, "31/02/2013,08:15:00,1,"},
        {"07/06/2013,25:00:00,1,", LoggerLineKind::Other, "07/06/2013,25:00:00,1,"},
        {"2013-06-07,08:15:00,1,", LoggerLineKind::Other, "2013-06-07,08:15:00,1,"},
        {"07/06/2013,08:15,1,", LoggerLineKind::Other, "07/06/2013,08:15,1,"},
        {"07/06/2013", LoggerLineKind::Other, "07/06/2013"},
    };
    for (const auto& c : cases) {
        const ParsedLoggerLine parsed = ParseLoggerLine(c.line, 0);
        EXPECT_EQ(parsed.kind, c.kind) << c.line;
        if (c.kind != LoggerLineKind::DataLine) {
            EXPECT_EQ(parsed.status, c.status) << c.line;
        }
    }
}

TEST(LoggerLineParser, ReadsTheRecordTimeDayFirst)
{
    const auto padded = ParseLoggerLine("07/06/2013,08:15:00,", 0).record;
    EXPECT_EQ(padded.TimeDate, *DateTime::FromParts(2013, 6, 7, 8, 15, 0));
    EXPECT_EQ(padded.TimeDateLH, padded.TimeDate);

    // Unpadded, the fields are read up to their commas and the values follow.
    const auto unpadded = ParseLoggerLine("7/6/2013,8:05:09,12,34,", 0).record;
    EXPECT_EQ(unpadded.TimeDate, *DateTime::FromParts(2013, 6, 7, 8, 5, 9));
    EXPECT_EQ(unpadded.Dato0, 12);
    EXPECT_EQ(unpadded.Dato1, 34);

    // By position, characters 11 and 20 are never looked at.
    const auto blanks = ParseLoggerLine("29/02/2012 23:59:59 5,", 0).record;
    EXPECT_EQ(blanks.TimeDate, *DateTime::FromParts(2012, 2, 29, 23, 59, 59));
    EXPECT_EQ(blanks.Dato0, 5);
}

struct ValueCase {
    int f;
    std::string text;
    double stored;
};

TEST(LoggerLineParser, AppliesEachFieldsRuleAndRounding)
{
    const ValueCase cases[] = {
        {0, "65535", -1},     {0, "65534.6", -1},     {0, "-32768", -32768}, {1, "12.5", 12},
        {1, "13.5", 14},      {7, "-2.5", -2},        {2, "26214", -1},      {2, "26213.9", double(26213.9f)},
        // 26214.0004 is 26214 in single precision.
        {2, "26214.0004", -1}, {2, "12.5", 12.5},     {6, "26214", -1},      {13, "26214", -1},
        {3, "8000", 8000},    {3, "8000.5", 8000},    {3, "8001", -1},       {3, "65535", -1},
        {3, "-5", -5},        {3, "1E12", -1},        {4, "40000", 0},       {5, "40000", -1},
        {8, "40000", -1},     {8, "-40000", -40000},  {9, "32768", -1},      {12, "32768", -1},
        {14, "40000", -1},    {15, "40000", 32767},   {15, "32767", 32767},  {10, "123456.7", 123456.7},
        {11, "1 2 3", 123},   {11, "1.5D2", 150},     {12, "abc", 0},        {14, "+7", 7},
        {10, "", 0},
    };
    for (const auto& c : cases) {
        const std::string line = LineWithValue(c.f, c.text);
        const ParsedLoggerLine parsed = ParseLoggerLine(line, 0);
        ASSERT_EQ(parsed.kind, LoggerLineKind::DataLine) << line;
        EXPECT_EQ(Stored(parsed.record, c.f), c.stored) << line;
        EXPECT_EQ(parsed.record.Dato15, 0) << line;
    }
}

TEST(LoggerLineParser, ValuesAreCommaTerminated)
{
    const auto three = ParseLoggerLine(kStart + "1,2,3,", 0).record;
    EXPECT_EQ(three.Dato0, 1);
    EXPECT_EQ(three.Dato1, 2);
    EXPECT_EQ(three.Dato2, 3);
    EXPECT_EQ(three.Dato3, 0);
    EXPECT_EQ(three.Dato16, 0);

    const auto unterminated = ParseLoggerLine(kStart + "1,2,3", 0).record;
    EXPECT_EQ(unterminated.Dato1, 2);
    EXPECT_EQ(unterminated.Dato2, 0);

    const auto commaIsNoPoint = ParseLoggerLine(kStart + "1, 5,", 0).record;
    EXPECT_EQ(commaIsNoPoint.Dato0, 1);
    EXPECT_EQ(commaIsNoPoint.Dato1, 5);

    // The sixteenth value goes to Dato16; later ones are ignored.
    std::string all = kStart;
    for (int i = 1; i <= 18; ++i)
        all += std::to_string(i) + ",";
    const auto full = ParseLoggerLine(all, 0).record;
    EXPECT_EQ(full.Dato14, 15);
    EXPECT_EQ(full.Dato15, 0);
    EXPECT_EQ(full.Dato16, 16);

    // Exactly 20 characters, and one short of it: every value 0.
    for (const std::string line : {"07/06/2013,08:15:00,", "07/06/2013,08:15:00"}) {
        const ParsedLoggerLine empty = ParseLoggerLine(line, 0);
        ASSERT_EQ(empty.kind, LoggerLineKind::DataLine) << line;
        LogRecord zero;
        zero.TimeDate = zero.TimeDateLH = empty.record.TimeDate;
        EXPECT_EQ(empty.record, zero) << line;
    }
}

TEST(LoggerLineParser, RefusesValuesThatDoNotFitTheirFieldInsteadOfWrapping)
{
    const ValueCase cases[] = {
        {0, "65534", 0},       {1, "-32769", 0},  {0, "1E10", 0},         {4, "-32769", 0},
        {5, "-40000", 0},      {3, "-40000", 0},  {8, "3000000000", 0},   {9, "-3000000000", 0},
        {10, "1E999", 0},      {2, "1E39", 0},    {15, "5000000000", 0},  {3, "-1E999", 0},
    };
    for (const auto& c : cases) {
        const std::string line = LineWithValue(c.f, c.text);
        const ParsedLoggerLine parsed = ParseLoggerLine(line, 0);
        EXPECT_EQ(parsed.kind, LoggerLineKind::Refused) << line;
        EXPECT_EQ(parsed.status, QStringLiteral("Valore fuori limite F%1: ").arg(c.f) + QString::fromStdString(line));
    }
    // The first misfit is named.
    EXPECT_TRUE(ParseLoggerLine(kStart + "0,0,0,0,0,-40000,0,-40000,", 0).status.startsWith("Valore fuori limite F5: "));
}

TEST(LoggerLineParser, RefusesOverlongLinesWithTheirStart)
{
    const std::string longest = kStart + std::string(kMaxLoggerLineLength - kStart.size(), '1');
    EXPECT_EQ(ParseLoggerLine(longest, 0).kind, LoggerLineKind::DataLine);

    const std::string tooLong = longest + "1";
    const ParsedLoggerLine parsed = ParseLoggerLine(tooLong, 0);
    EXPECT_EQ(parsed.kind, LoggerLineKind::Refused);
    EXPECT_EQ(parsed.status, "Riga troppo lunga: " + QString::fromStdString(tooLong.substr(0, 80)));
    // A memory card's tail of NULs: the reader keeps its start, the status shows
    // the least it holds.
    EXPECT_EQ(ParseLoggerLine(std::string(kMaxLoggerLineLength + 1, '\0'), 0).status,
              QString::fromUtf8("Riga troppo lunga: \\x00×80…"));
}

TEST(LoggerLineParser, RecordingIndexRoundsHalfToEvenAndSaturates)
{
    const std::pair<float, int16_t> cases[] = {{0, 0}, {3724, 3724}, {2.5f, 2}, {3.5f, 4}, {32767, 32767}, {40000, 32767}};
    for (const auto& [index, position] : cases)
        EXPECT_EQ(ParseLoggerLine(kStart, index).record.DatoPT, position) << index;
}

TEST(LoggerLineParser, DataLineStatusComesFromStoringIt)
{
    const ParsedLoggerLine data = ParseLoggerLine(kStart, 0);
    EXPECT_EQ(LoggerLineStatus(data, 0), "Record salvato");
    EXPECT_EQ(LoggerLineStatus(data, 1), "Errore record duplicato");
    EXPECT_EQ(LoggerLineStatus(ParseLoggerLine("Data,Ora,ID=7", 0), 0), "Prima riga");
    EXPECT_EQ(LoggerLineStatus(ParseLoggerLine("x", 0), 0), "x");
}

TEST(LoggerLineParser, FastValueReadingGivesTheNumericParsesVeryNumber)
{
    const char* texts[] = {"123", "-12.5", "0.1", "-0", "0.30000000000000004", "99999999999999.9", "123456789012345",
                           "1234567890123456", "000000000000000012.5", "9007199254740993", ".5", "-.5", "5.", ".",
                           "-", "", "1 2", "+7", "1e3", "12.5.6", "65534.6", "26213.9", "\xff"};
    for (const char* text : texts)
        EXPECT_EQ(std::bit_cast<uint64_t>(ParseLoggerValue(text)), std::bit_cast<uint64_t>(ParseNumber(std::string_view(text))))
            << text;
}

TEST(ParseNumber, BytesReadAsTheirLatin1Text)
{
    const char* texts[] = {"12.5", " -4\t2", "1,5", "2D2", "3E+", "1.5e1x", "\xb5" "7", "7\xb5"};
    for (const char* text : texts)
        EXPECT_EQ(ParseNumber(std::string_view(text)), ParseNumber(QString::fromLatin1(text))) << text;
}

} // namespace
