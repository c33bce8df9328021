/*
 * Splits a count of seconds into hour, minute and second parts, each shown as number text.
 */
#include "period_figures.h"

#include "core/conversions.h"

QString SecondiToTime(double seconds)
{
    // Single precision, as the figures have always been shown.
    const auto h = static_cast<float>(Int(seconds / 3600));
    // Each part comes from what the larger ones leave. For example, 3725 gives h 1, then m Int(125
    // / 60) = 2, then s 5.
    const auto m = static_cast<float>(Int((seconds - double{h} * 3600) / 60));
    const auto s = static_cast<float>(seconds - double{h} * 3600 - double{m} * 60);
    return u' ' + NumberText(h) + QStringLiteral("h : ") + NumberText(m) + QStringLiteral("min : ") + NumberText(s) +
           QStringLiteral("sec");
}
