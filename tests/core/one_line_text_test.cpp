#include "core/one_line_text.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <string_view>

namespace {

using namespace std::string_view_literals;

// The first and last code points of each sequence length and around the
// surrogates, and each way a sequence can be invalid.
TEST(OneLineText, Utf8CharAtReadsOnlyTheValidSequenceThatStartsTheBytes)
{
    struct Case {
        std::string_view bytes;
        int length;
        char32_t character;
    };
    const Case cases[] = {
        {"A", 1, U'A'},
        {"\0"sv, 1, 0},
        {"\x7F", 1, 0x7F},
        {"\xC2\x80", 2, 0x80},
        {"\xDF\xBF", 2, 0x7FF},
        {"\xE0\xA0\x80", 3, 0x800},
        {"\xED\x9F\xBF", 3, 0xD7FF},
        {"\xEE\x80\x80", 3, 0xE000},
        {"\xEF\xBF\xBF", 3, 0xFFFF},
        {"\xF0\x90\x80\x80", 4, 0x10000},
        {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        {"\xC3\xA9\xC3\xA8", 2, 0xE9}, // the first character only
        {"", 0, 0},
        {"\x80", 0, 0},                 // a continuation byte alone
        {"\xC0\x80", 0, 0},             // overlong forms
        {"\xC1\xBF", 0, 0},
        {"\xE0\x9F\xBF", 0, 0},
        {"\xF0\x8F\xBF\xBF", 0, 0},
        {"\xED\xA0\x80", 0, 0},         // a surrogate
        {"\xF4\x90\x80\x80", 0, 0},     // past U+10FFFF
        {"\xF5\x80\x80\x80", 0, 0},
        {"\xFF", 0, 0},
        {"\xE2\x82", 0, 0},             // cut short
        {"\xE2\x82" "A", 0, 0},         // a continuation byte missing
        {"\xC3" "A", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QByteArray(c.bytes.data(), static_cast<qsizetype>(c.bytes.size())).toHex().constData());
        const Utf8Char read = Utf8CharAt(c.bytes);
        EXPECT_EQ(read.length, c.length);
        if (c.length > 0) {
            EXPECT_EQ(read.character, c.character);
        }
    }
}

TEST(OneLineText, EscapedBytesGivesTwoUpperCaseDigitsAByte)
{
    EXPECT_EQ(EscapedBytes("\0\n\xAD\xFF"sv), "\\x00\\x0A\\xAD\\xFF");
    EXPECT_EQ(EscapedBytes(""), "");
}

} // namespace
