#pragma once

#include <QString>

#include <string_view>

// Text from bytes that anyone may have written (a name in a folder, a line of
// a logger file, a volume's label), shown on one line of a list, a report or a
// message: how its UTF-8 is read, and which characters show as their bytes.

// The valid UTF-8 sequence that starts the bytes: its length and its
// character. Length 0 when they start with none: a stray continuation byte,
// an overlong form, a surrogate, a code point past U+10FFFF or a sequence cut
// short.
struct Utf8Char {
    int length = 0;
    char32_t character = 0;
};
Utf8Char Utf8CharAt(std::string_view bytes);

// Whether a character would not show as itself on a line of a list, a report
// or a message: a C0 control (a newline, a tab), DEL, a C1 control (U+0085
// ends a line for some readers), U+2028 and U+2029, which a list draws as a
// line break, and the format characters, Unicode's category Cf. Among those,
// the bidirectional controls (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066
// to U+2069) reorder the text around them: "a\u202Evsc.exe" would show as
// "aexe.csv"; the others show nothing, so "zwsp\u200B.csv" would look like
// "zwsp.csv" and a byte-order mark, a soft hyphen or a tag would hide in a
// line. Such a character shows as EscapedBytes of its bytes.
bool ShowsEscaped(char32_t character);
// "\xNN" for each byte: "\xC2\x85" for U+0085.
QString EscapedBytes(std::string_view bytes);
