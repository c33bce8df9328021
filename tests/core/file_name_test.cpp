#include "core/file_name.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNameText, ValidUtf8ShowsAsItsTextAndEveryOtherByteEscaped)
{
    const std::pair<QByteArray, QString> cases[] = {
        {"LOG_1.csv", "LOG_1.csv"},
        {"na\xC3\xAFve \xE2\x82\xAC\xF0\x9F\x9A\x9A.csv", QString::fromUtf8("naïve €🚚.csv")},
        {"caf\xE9.csv", "caf\\xE9.csv"},                         // Latin-1
        {"\x80x", "\\x80x"},                                     // a continuation byte alone
        {"\xC0\xAF", "\\xC0\\xAF"},                              // an overlong "/"
        {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},                     // another overlong form
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                     // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},            // past U+10FFFF
        {"\xFF\xFE.csv", "\\xFF\\xFE.csv"},
        {"a\xE2\x82", "a\\xE2\\x82"},                            // cut short at the end
        {"\xE2\x82z\xE2\x82\xAC", QString::fromUtf8("\\xE2\\x82z€")}, // cut short before valid text
        {"/data/AB_ 1/caf\xE9.csv", "/data/AB_ 1/caf\\xE9.csv"},
        {"", ""},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(FileNameText(bytes), text) << bytes.toHex().constData();
        EXPECT_EQ(FileName(bytes).text, text);
        EXPECT_EQ(FileName(bytes).bytes, bytes);
    }
}

// Every name shows on one line, and two names never show alike: a byte shown
// as "\x0A" is told apart from a name that holds those four characters.
TEST(FileNameText, ControlCharactersShowEscapedAndABackslashShowsDoubled)
{
    const std::pair<QByteArray, QString> cases[] = {
        {"a\nb.csv", "a\\x0Ab.csv"},
        {"a\r\n.csv", "a\\x0D\\x0A.csv"},
        {"\tx.csv", "\\x09x.csv"},
        {QByteArray("a\0b", 3), "a\\x00b"},
        {"del\x7F.csv", "del\\x7F.csv"},
        {"nel\xC2\x85.csv", "nel\\xC2\\x85.csv"},          // U+0085, a C1 control
        {"c1\xC2\x9F\xC2\xA0.csv", QString::fromUtf8("c1\\xC2\\x9F\u00A0.csv")}, // U+009F; U+00A0 shows
        {"ls\xE2\x80\xA8ps\xE2\x80\xA9.csv", "ls\\xE2\\x80\\xA8ps\\xE2\\x80\\xA9.csv"},
        // The bidirectional controls, which would show a name reversed
        // ("a\u202Evsc.exe" as "aexe.csv"), and the characters beside them, which show.
        {"a\xE2\x80\xAEvsc.exe", "a\\xE2\\x80\\xAEvsc.exe"},                 // U+202E
        {"\xE2\x80\x8E\xE2\x80\x8F", "\\xE2\\x80\\x8E\\xE2\\x80\\x8F"},         // U+200E, U+200F
        {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD",
         "\\xE2\\x80\\xAA\\xE2\\x80\\xAB\\xE2\\x80\\xAC\\xE2\\x80\\xAD"},           // U+202A to U+202D
        {"\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9",
         "\\xE2\\x81\\xA6\\xE2\\x81\\xA7\\xE2\\x81\\xA8\\xE2\\x81\\xA9"},           // U+2066 to U+2069
        {"\xD8\x9C", "\\xD8\\x9C"},                                      // U+061C
        {"\xE2\x80\xAF\xE2\x81\xA5\xD8\x9B", QString::fromUtf8("\u202F\u2065\u061B")}, // U+202F, U+2065, U+061B
        {"caf\\xE9.csv", "caf\\\\xE9.csv"},                   // a backslash, then "xE9"
        {"caf\xE9.csv", "caf\\xE9.csv"},                       // the Latin-1 byte
        {"\\\xE9", "\\\\\\xE9"},                                 // a backslash, then the byte
        {"caff\xC3\xA8 LOG_01 \xC3\x80.csv", QString::fromUtf8("caffè LOG_01 À.csv")},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(FileNameText(bytes), text) << bytes.toHex().constData();
    EXPECT_EQ(PathText(QString::fromUtf8("/dati/città/a\\b\nc.csv")), QString::fromUtf8("/dati/città/a\\\\b\\x0Ac.csv"));
    EXPECT_EQ(PathText("/media/KEY 1/LOG_1.csv"), "/media/KEY 1/LOG_1.csv");
}

// A character that shows nothing would make two names look alike:
// "zwsp\u200B.csv" beside "zwsp.csv". The format characters show as their
// bytes, wherever they stand in the name.
TEST(FileNameText, InvisibleCharactersShowEscapedSoNamesThatWouldLookAlikeAreToldApart)
{
    const std::pair<QByteArray, QString> cases[] = {
        {"zwsp\xE2\x80\x8B.csv", "zwsp\\xE2\\x80\\x8B.csv"},             // U+200B
        {"\xEF\xBB\xBFLOG_1.csv", "\\xEF\\xBB\\xBFLOG_1.csv"},           // U+FEFF
        {"LOG\xE2\x81\xA0_1.csv", "LOG\\xE2\\x81\\xA0_1.csv"},           // U+2060
        {"LOG\xC2\xAD_1.csv", "LOG\\xC2\\xAD_1.csv"},                    // U+00AD
        {"LOG_1.csv\xF3\xA0\x81\x81", "LOG_1.csv\\xF3\\xA0\\x81\\x81"},  // U+E0041, a tag
        {"a\xE2\x80\x8D" "b", "a\\xE2\\x80\\x8Db"},                      // U+200D
        {"\xE2\x81\xAA", "\\xE2\\x81\\xAA"},                             // U+206A
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(FileNameText(bytes), text) << bytes.toHex().constData();
}

TEST(FileNameText, APathOfANameInAFolderKeepsTheNamesBytes)
{
    EXPECT_EQ(FilePathBytes(QStringLiteral("/data/AB_ 1"), "caf\xE9.csv"), QByteArray("/data/AB_ 1/caf\xE9.csv"));
    EXPECT_EQ(FilePathBytes(QStringLiteral("/data/"), "x.csv"), QByteArray("/data/x.csv"));
    // A folder that a QString cannot name, itself by its bytes.
    EXPECT_EQ(FilePathBytes(QByteArray("/media/KEY/caf\xE9"), "x.csv"), QByteArray("/media/KEY/caf\xE9/x.csv"));
    EXPECT_EQ(FilePathBytes(QByteArray("/media/KEY/caf\xE9/"), "x.csv"), QByteArray("/media/KEY/caf\xE9/x.csv"));
    EXPECT_EQ(FilePathBytes(QString::fromUtf8("/dati/città"), "x.csv"), QByteArray("/dati/citt\xC3\xA0/x.csv"));
}

} // namespace
