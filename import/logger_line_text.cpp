#include "logger_line_text.h"

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at the start of bytes, and its code
// point; 0 when the first byte starts none (overlong forms, surrogates and
// values past U+10FFFF included).
std::size_t Utf8Sequence(std::string_view bytes, char32_t& codePoint)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(byte(i)))
            return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    return length;
}

} // namespace

QString LoggerLineText(std::string_view bytes, qsizetype maxChars)
{
    QString text;
    text.reserve(static_cast<qsizetype>(std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(maxChars))));
    for (qsizetype chars = 0; !bytes.empty() && chars < maxChars; ++chars) {
        const auto lead = static_cast<unsigned char>(bytes.front());
        char32_t codePoint = lead;
        std::size_t length = 1;
        if (lead >= 0x80) {
            length = Utf8Sequence(bytes, codePoint);
            if (length == 0) {
                length = 1;
                codePoint = lead; // Latin-1
            }
        }
        text.append(QChar::fromUcs4(codePoint));
        bytes.remove_prefix(length);
    }
    return text;
}
