/*
 * Steps and reads the hour and minute boxes of an analysis period.
 */
#include "period_input.h"

#include "core/conversions.h"

int16_t StepWrapped(int16_t value, int step, int16_t last)
{
    const int stepped = value + step;
    // With last 23, 23 + 1 gives 0, and 0 - 1 gives 23.
    if (stepped < 0)
        return last;
    if (stepped > last)
        return 0;
    return static_cast<int16_t>(stepped);
}

std::optional<int> ReadPeriodBox(QStringView text, int last)
{
    const QStringView number = text.trimmed();
    if (number.isEmpty())
        return std::nullopt;
    // Only digits pass, so a sign, a decimal point or a blank inside the number makes the box
    // unreadable. The value can then never be negative.
    for (QChar c : number)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const double value = ParseNumber(number);
    if (value > last)
        return std::nullopt;
    return static_cast<int>(value);
}
