#pragma once

#include <QString>

#include <limits>
#include <string_view>

// The text of a logger line as the logger wrote it, for the report, the file
// list and messages, on one line and never able to act on whoever reads it: a
// byte sequence that is valid UTF-8 reads as that character, and any other byte
// as its Latin-1 character. A character that would not show as itself
// (ShowsEscaped in core/one_line_text.h: a control, a line separator, a format
// character such as a bidirectional control or a zero width space) shows as
// "\xNN" for each of its bytes, as a file name does, except a tab, which a line
// keeps. A run of more than 3 NULs, the tail a logger's memory card leaves
// after a power cut, shows shortened as "\x00×" and its length: "\x00×3000". At
// most maxChars characters of the line are read, a NUL of a run counting as
// one, so a line cut short is never cut inside a character. A run of NULs that
// goes on past the cut is followed by "…" ("\x00×17…"): its count is only the
// least it holds, as the bytes may be the start of a longer line themselves
// (the reader keeps only the start of a line too long, the file list only the
// start of a line).
QString LoggerLineText(std::string_view bytes, qsizetype maxChars = std::numeric_limits<qsizetype>::max());
