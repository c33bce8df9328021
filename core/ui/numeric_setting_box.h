#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

// The text boxes of the options dialogs that edit a 16-bit setting store the
// box's value on every change of its text, typed or set by code.

// The value a box's text stands for: the text must read as a number in the
// locale's format as a whole, and its value is then the number at its start
// read with "." as decimal point, rounded halves to even. Empty when the text
// is not a number or the value does not fit 16 bits.
std::optional<int16_t> NumericSettingValue(QStringView text);

// Stores the text's value into the setting; when the text has none, tells the
// user "Inserire un valore numerico" and the setting keeps its value.
void StoreNumericSetting(QStringView text, int16_t& setting);
