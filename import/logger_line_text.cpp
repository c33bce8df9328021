#include "logger_line_text.h"

#include "core/conversions.h"
#include "core/one_line_text.h"

#include <algorithm>

namespace {

// Fewer NULs than this show one by one.
constexpr std::size_t kShortenedNulRun = 4;

QString NulRunText(std::size_t run)
{
    const std::string_view nul("\0", 1);
    if (run >= kShortenedNulRun)
        return EscapedBytes(nul) + u'×' + PlainNumberText(static_cast<int64_t>(run));
    return EscapedBytes(nul).repeated(static_cast<qsizetype>(run));
}

} // namespace

QString LoggerLineText(std::string_view bytes, qsizetype maxChars)
{
    QString text;
    for (qsizetype chars = 0; !bytes.empty() && chars < maxChars;) {
        if (bytes.front() == '\0') {
            const std::size_t run = std::min({bytes.find_first_not_of('\0'), bytes.size(),
                                              static_cast<std::size_t>(maxChars - chars)});
            text += NulRunText(run);
            bytes.remove_prefix(run);
            chars += static_cast<qsizetype>(run);
            continue;
        }
        Utf8Char next = Utf8CharAt(bytes);
        if (next.length == 0)
            next = {1, static_cast<unsigned char>(bytes.front())}; // Latin-1
        const auto length = static_cast<std::size_t>(next.length);
        if (next.character != U'\t' && ShowsEscaped(next.character))
            text += EscapedBytes(bytes.substr(0, length));
        else
            text.append(QChar::fromUcs4(next.character));
        bytes.remove_prefix(length);
        ++chars;
    }
    return text;
}
