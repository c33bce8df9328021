#include "import_test_support.h"

#include "import/logger_line_text.h"

namespace {

TEST(LoggerLineText, KeepsValidUtf8AndReadsEveryOtherByteAsLatin1)
{
    struct Case {
        const char* name;
        std::string_view bytes;
        QString text;
    };
    const Case cases[] = {
        {"UTF-8", "ciao \xC3\xA0\xC3\xA8\xC3\xAC \xE2\x82\xAC", QString::fromUtf8("ciao àèì €")},
        {"Latin-1", "caf\xE9 \xB5", QString::fromUtf8("café µ")},
        {"both on one line", "\xE9\xC3\xA9", QString::fromUtf8("éé")},
        {"four bytes", "\xF0\x9F\x9A\x9A", QString::fromUtf8("\xF0\x9F\x9A\x9A")},
        {"overlong form", "\xC0\x80", QString::fromLatin1("\xC0\x80")},
        {"surrogate", "\xED\xA0\x80", QString::fromLatin1("\xED\xA0\x80")},
        {"past U+10FFFF", "\xF4\x90\x80\x80", QString::fromLatin1("\xF4\x90\x80\x80")},
        {"cut at the end", "a\xE2\x82", QString::fromLatin1("a\xE2\x82")},
        {"lone continuation", "\x80x", QString::fromLatin1("\x80x")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoggerLineText(c.bytes), c.text) << c.name;
}

TEST(LoggerLineText, CountsCharactersNotBytes)
{
    EXPECT_EQ(LoggerLineText("\xC3\xA0\xC3\xA8\xC3\xAC\xE2\x82\xAC", 3), QString::fromUtf8("àèì"));
    EXPECT_EQ(LoggerLineText("abc", 10), "abc");
}

} // namespace
