#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// The arithmetic of the page model's aligned texts: splitting a text into its
// lines, shortening a line to a width, and where each line goes. Lines are
// separated by CR; an LF right after a CR belongs to the break.

// The printed width of a text in millimetres, in the current font.
using TextMeasure = std::function<float(const QString&)>;

// The number of CR characters.
int32_t CountLineBreaks(const QString& text);

// Line `index` (0 for the first) without its leading and trailing blanks;
// empty beyond the last line.
QString GetTextLine(const QString& text, int32_t index);

// Drops one character at a time, the last when cutAtEnd and the first
// otherwise, until the text is at most maxWidth millimetres wide; the text
// is shortened in place and returned.
QString FitTextToWidth(QString& text, int16_t maxWidth, bool cutAtEnd, const TextMeasure& width);

enum class TextAlign { Left, Right, Centre };

// The printer X of a line's left edge: the page-model X moved by the indent
// (first line only) towards the inside of the text, shifted by offsetX, less
// the line's width for a right edge and half of it for a middle.
float LineLeftX(TextAlign align, float x, float indent, int32_t lineIndex, float lineWidth, float offsetX);

// The printer Y of the top of line `lineIndex`: each line lies one line
// height and the extra spacing below the one before, shifted by offsetY.
float LineTopY(float y, int32_t lineIndex, float lineHeight, float spacing, float offsetY);
