#include "import_test_support.h"

#include "import/logger_line_text.h"

#include <limits>
#include <string>

namespace {

using namespace std::string_view_literals;

// A character that would not show as itself shows as "\xNN" for each of its
// bytes, as a file name does; a line keeps its tabs and its backslashes.
TEST(LoggerLineText, KeepsValidUtf8ReadsOtherBytesAsLatin1AndShowsControlsEscaped)
{
    const std::string nulTail(3000, '\0');
    const std::string twoThenARun = "ab" + std::string(10, '\0');
    struct Case {
        const char* name;
        std::string_view bytes;
        QString text;
        qsizetype maxChars = std::numeric_limits<qsizetype>::max();
    };
    const Case cases[] = {
        {"UTF-8", "ciao \xC3\xA0\xC3\xA8\xC3\xAC \xE2\x82\xAC", QString::fromUtf8("ciao àèì €")},
        {"Latin-1", "caf\xE9 \xB5", QString::fromUtf8("café µ")},
        {"both on one line", "\xE9\xC3\xA9", QString::fromUtf8("éé")},
        {"four bytes", "\xF0\x9F\x9A\x9A", QString::fromUtf8("\xF0\x9F\x9A\x9A")},
        // Invalid sequences read byte by byte as Latin-1; those bytes that are
        // C1 controls then show escaped.
        {"overlong form", "\xC0\x80", QString::fromUtf8("À\\x80")},
        {"surrogate", "\xED\xA0\x80", QString::fromUtf8("í\u00A0\\x80")},
        {"past U+10FFFF", "\xF4\x90\x80\x80", QString::fromUtf8("ô\\x90\\x80\\x80")},
        {"cut at the end", "a\xE2\x82", QString::fromUtf8("aâ\\x82")},
        {"lone continuation", "\x80x", "\\x80x"},
        {"escape sequence", "\x1B[2J", "\\x1B[2J"},
        {"other C0 controls", "a\x01\x1F\r", "a\\x01\\x1F\\x0D"},
        {"tab kept", "1,\t2,", "1,\t2,"},
        {"DEL", "del\x7F", "del\\x7F"},
        {"C1 as UTF-8", "nel\xC2\x85 \xC2\x9F\xC2\xA0", QString::fromUtf8("nel\\xC2\\x85 \\xC2\\x9F\u00A0")},
        {"C1 as a stray byte", "stray\x85 \x9F", "stray\\x85 \\x9F"},
        {"line and paragraph separators", "ls\xE2\x80\xA8ps\xE2\x80\xA9", "ls\\xE2\\x80\\xA8ps\\xE2\\x80\\xA9"},
        {"U+202E", "a\xE2\x80\xAEvsc.exe", "a\\xE2\\x80\\xAEvsc.exe"},
        {"other bidirectional controls", "\xD8\x9C\xE2\x80\x8E\xE2\x80\x8F\xE2\x80\xAA\xE2\x81\xA6\xE2\x81\xA9",
         "\\xD8\\x9C\\xE2\\x80\\x8E\\xE2\\x80\\x8F\\xE2\\x80\\xAA\\xE2\\x81\\xA6\\xE2\\x81\\xA9"},
        {"neighbours of the controls", "\xE2\x80\xAF\xE2\x81\xA5\xD8\x9B\xC2\xAC\xC2\xAE",
         QString::fromUtf8("\u202F\u2065\u061B¬®")},
        // The format characters, which show nothing and would hide in the line.
        {"zero width space", "1,\xE2\x80\x8B" "2,", "1,\\xE2\\x80\\x8B2,"},
        {"byte-order mark inside", "a\xEF\xBB\xBF" "b", "a\\xEF\\xBB\\xBFb"},
        {"soft hyphen", "Data\xC2\xAD", "Data\\xC2\\xAD"},
        {"soft hyphen as Latin-1", "Data\xAD", "Data\\xAD"},
        {"word joiner and a tag", "\xE2\x81\xA0\xF3\xA0\x81\x81", "\\xE2\\x81\\xA0\\xF3\\xA0\\x81\\x81"},
        {"backslash kept", "C:\\log\\x41", "C:\\log\\x41"},
        {"one NUL", "a\0b"sv, "a\\x00b"},
        {"three NULs", "\0\0\0"sv, "\\x00\\x00\\x00"},
        {"four NULs", "\0\0\0\0"sv, QString::fromUtf8("\\x00×4")},
        {"runs apart", "\0\0\0\0\0x\0\0y"sv, QString::fromUtf8("\\x00×5x\\x00\\x00y")},
        {"a long run", nulTail, QString::fromUtf8("\\x00×3000")},
        // A run cut by the length shown is marked: its count is the least it holds.
        {"a run cut short", nulTail, QString::fromUtf8("\\x00×17…"), 17},
        {"a run cut to three", twoThenARun, QString::fromUtf8("ab\\x00\\x00\\x00…"), 5},
        {"a run cut to four", twoThenARun, QString::fromUtf8("ab\\x00×4…"), 6},
        {"a run cut to one", twoThenARun, QString::fromUtf8("ab\\x00…"), 3},
        {"a run ending at the cut", "ab\0\0\0\0c"sv, QString::fromUtf8("ab\\x00×4"), 6},
        {"a run ending the line at the cut", "ab\0\0\0\0"sv, QString::fromUtf8("ab\\x00×4"), 6},
        {"an escaped character counts as one", "\x1B[2J", "\\x1B[", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoggerLineText(c.bytes, c.maxChars), c.text) << c.name;
}

TEST(LoggerLineText, CountsCharactersNotBytes)
{
    EXPECT_EQ(LoggerLineText("\xC3\xA0\xC3\xA8\xC3\xAC\xE2\x82\xAC", 3), QString::fromUtf8("àèì"));
    EXPECT_EQ(LoggerLineText("abc", 10), "abc");
}

} // namespace
