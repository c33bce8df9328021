/*
 * Computes the sensor constant text from the three tank boxes, reading each box as for a write and
 * stopping at the first that fails.
 */
#include "sensor_constant.h"

#include "core/conversions.h"

BoxReading<QString> SensorConstantText(QStringView capacita, QStringView altezza, QStringView kGasolio)
{
    const BoxReading<int16_t> capacity = ReadCapacitaBox(capacita);
    if (!capacity.value)
        return {std::nullopt, capacity.problem};
    const BoxReading<int16_t> height = ReadAltezzaBox(altezza);
    if (!height.value)
        return {std::nullopt, height.problem};
    const BoxReading<double> coefficient = ReadKGasolioBox(kGasolio);
    if (!coefficient.value)
        return {std::nullopt, coefficient.problem};
    if (*height.value == 0 || *coefficient.value == 0)
        return {std::nullopt, QStringLiteral("Altezza Serbatoio e Coefficente Gasolio devono essere diversi da 0.")};
    // For example, 80 litres, 500 mm and a coefficient of 0.8 give 80 / 500 / 0.8 = 0.2, shown as
    // 0.200 with the locale's separator.
    const double k = static_cast<double>(*capacity.value) / *height.value / *coefficient.value;
    return {LocaleFixedText(k, 3), {}};
}
