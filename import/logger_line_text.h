#pragma once

#include <QString>

#include <limits>
#include <string_view>

// The text of a logger line as the logger wrote it, for the report, the file
// list and messages: a byte sequence that is valid UTF-8 reads as that
// character, and any other byte as its Latin-1 character. At most maxChars
// characters are decoded, so a line cut short is never cut inside a
// character.
QString LoggerLineText(std::string_view bytes, qsizetype maxChars = std::numeric_limits<qsizetype>::max());
