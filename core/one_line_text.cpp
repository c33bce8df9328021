#include "one_line_text.h"

#include <QChar>

Utf8Char Utf8CharAt(std::string_view bytes)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.empty())
        return {};
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {1, lead};
    Utf8Char sequence;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        sequence = {2, lead & 0x1Fu};
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        sequence = {3, lead & 0x0Fu};
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        sequence = {4, lead & 0x07u};
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return {};
    }
    const auto length = static_cast<std::size_t>(sequence.length);
    if (bytes.size() < length || byte(1) < low || byte(1) > high)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return {};
        sequence.character = (sequence.character << 6) | (byte(i) & 0x3Fu);
    }
    return sequence;
}

bool ShowsEscaped(char32_t character)
{
    // Unicode adds format characters from one version to the next; Qt's table
    // knows those of the version it was built with, a list written here would not.
    return character < 0x20 || (character >= 0x7F && character < 0xA0) || character == 0x2028 ||
           character == 0x2029 || QChar::category(character) == QChar::Other_Format;
}

QString EscapedBytes(std::string_view bytes)
{
    QString text;
    for (const char byte : bytes)
        text += QStringLiteral("\\x") +
                QString::number(static_cast<unsigned char>(byte), 16).toUpper().rightJustified(2, u'0');
    return text;
}
