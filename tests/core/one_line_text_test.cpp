#include "core/one_line_text.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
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

// The format characters (Unicode's category Cf) show nothing of their own or
// act on the text around them: "zwsp\u200B.csv" would look like "zwsp.csv",
// a byte-order mark or a soft hyphen would hide in a line. The characters
// beside them show.
TEST(OneLineText, FormatCharactersShowEscapedAndTheCharactersBesideThemShow)
{
    const char32_t escaped[] = {
        0x00AD,                                                  // soft hyphen
        0xFEFF,                                                  // byte-order mark, zero width no-break space
        0x200B, 0x200C, 0x200D, 0x200E, 0x200F,                  // zero widths, marks of direction
        0x2060, 0x2061, 0x2062, 0x2063, 0x2064,                  // word joiner, invisible operators
        0x206A, 0x206B, 0x206C, 0x206D, 0x206E, 0x206F,          // deprecated format characters
        0xFFF9, 0xFFFA, 0xFFFB,                                  // interlinear annotation
        0xE0001, 0xE0020, 0xE0041, 0xE007F,                      // tags
        0x061C, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069, // bidirectional controls
        0x0600, 0x06DD, 0x070F, 0x180E, 0x110BD, 0x1D173,        // other scripts' format characters
        0x00, 0x09, 0x1F, 0x7F, 0x85, 0x9F, 0x2028, 0x2029,      // controls and separators
    };
    for (const char32_t character : escaped)
        EXPECT_TRUE(ShowsEscaped(character)) << std::hex << static_cast<uint32_t>(character);
    const char32_t shown[] = {U' ', U'~', 0xA0, 0xAC, 0xAE, 0x061B, 0x200A, 0x2010, 0x2027, 0x202F,
                              0x205F, 0x2065, 0x2070, 0xFEFC, 0xFFFC, 0xFFFD, 0xE0100, 0x1F69A};
    for (const char32_t character : shown)
        EXPECT_FALSE(ShowsEscaped(character)) << std::hex << static_cast<uint32_t>(character);
}

TEST(OneLineText, EscapedBytesGivesTwoUpperCaseDigitsAByte)
{
    EXPECT_EQ(EscapedBytes("\0\n\xAD\xFF"sv), "\\x00\\x0A\\xAD\\xFF");
    EXPECT_EQ(EscapedBytes(""), "");
}

} // namespace
