/*
 * Reads a page-model text line by line and places the lines. GetTextLine finds line n by cutting
 * the text at CRs from the start, and FitTextToWidth drops characters until a caller-supplied
 * measure fits. LineLeftX and LineTopY place a line from its index and its already measured width.
 */
#include "text_lines.h"

namespace {

constexpr QChar kCr = u'\r';
constexpr QChar kLf = u'\n';

// Blanks only: a tab stays part of its line.
QString TrimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

// One character off an end, never half of a surrogate pair.
void DropCharacter(QString& text, bool atEnd)
{
    if (atEnd) {
        // A character outside the Basic Multilingual Plane takes two QChars, and both are dropped
        // together.
        const bool pair = text.size() >= 2 && text.back().isLowSurrogate() && text[text.size() - 2].isHighSurrogate();
        text.chop(pair ? 2 : 1);
    } else {
        const bool pair = text.size() >= 2 && text.front().isHighSurrogate() && text[1].isLowSurrogate();
        text.remove(0, pair ? 2 : 1);
    }
}

} // namespace

int32_t CountLineBreaks(const QString& text) { return static_cast<int32_t>(text.count(kCr)); }

QString GetTextLine(const QString& text, int32_t index)
{
    QString rest = text;
    for (int32_t i = 0; i <= index; ++i) {
        const qsizetype end = rest.indexOf(kCr);
        const QString line = end < 0 ? rest : rest.left(end);
        if (i == index)
            return TrimBlanks(line);
        // When no CR is left the whole rest is removed, so every later index gives an empty line.
        rest.remove(0, line.size());
        if (rest.startsWith(kCr))
            rest.remove(0, 1);
        if (rest.startsWith(kLf))
            rest.remove(0, 1);
        // Blanks after a break go here. A lone LF without a CR before it stays inside its line.
        rest = TrimBlanks(rest);
    }
    // Reached only for a negative index.
    return {};
}

QString FitTextToWidth(QString& text, int16_t maxWidth, bool cutAtEnd, const TextMeasure& width)
{
    // An empty text ends the loop even when nothing fits, so a maxWidth of 0 or less empties the
    // text.
    while (!text.isEmpty() && width(text) > static_cast<float>(maxWidth))
        DropCharacter(text, cutAtEnd);
    return text;
}

float LineLeftX(TextAlign align, float x, float indent, int32_t lineIndex, float lineWidth, float offsetX)
{
    const float inset = lineIndex == 0 ? indent : 0.0f;
    switch (align) {
    case TextAlign::Left:
        return (x + inset) + offsetX;
    case TextAlign::Right:
        return ((x - inset) + offsetX) - lineWidth;
    case TextAlign::Centre:
        break;
    }
    return (x + offsetX) - lineWidth / 2.0f;
}

float LineTopY(float y, int32_t lineIndex, float lineHeight, float spacing, float offsetY)
{
    const double i = lineIndex;
    return static_cast<float>((static_cast<double>(lineHeight) * i + static_cast<double>(spacing) * i) +
                              (static_cast<double>(offsetY) + static_cast<double>(y)));
}
