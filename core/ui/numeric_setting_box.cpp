#include "numeric_setting_box.h"

#include "core/conversions.h"
#include "core/message_box.h"

std::optional<int16_t> NumericSettingValue(QStringView text)
{
    if (!IsLocaleNumber(text))
        return std::nullopt;
    return RoundToInt16(ParseNumber(text));
}

void StoreNumericSetting(QStringView text, int16_t& setting)
{
    if (const auto value = NumericSettingValue(text))
        setting = *value;
    else
        ShowMessage(QStringLiteral("Inserire un valore numerico"), MsgIcon::Critical);
}
