#include "logger_line_text.h"

#include "core/conversions.h"
#include "core/one_line_text.h"

#include <algorithm>

namespace {

// Fewer NULs than this show one by one.
constexpr std::size_t kShortenedNulRun = 4;

// The NULs shown of a run; a run that goes on past them is marked, so that its
// count reads as the least it holds.
QString NulRunText(std::size_t shown, bool cut)
{
    const std::string_view nul("\0", 1);
    const QString text = shown >= kShortenedNulRun
                             ? EscapedBytes(nul) + u'×' + PlainNumberText(static_cast<int64_t>(shown))
                             : EscapedBytes(nul).repeated(static_cast<qsizetype>(shown));
    return cut ? text + u'…' : text;
}

} // namespace

QString LoggerLineText(std::string_view bytes, qsizetype maxChars)
{
    QString text;
    for (qsizetype chars = 0; !bytes.empty() && chars < maxChars;) {
        if (bytes.front() == '\0') {
            const std::size_t run = std::min(bytes.find_first_not_of('\0'), bytes.size());
            const std::size_t shown = std::min(run, static_cast<std::size_t>(maxChars - chars));
            text += NulRunText(shown, shown < run);
            bytes.remove_prefix(shown);
            chars += static_cast<qsizetype>(shown);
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
