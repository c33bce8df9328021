#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string_view>

// The one place where numbers become text and text becomes numbers.

// Reads the number at the start of a text, whatever the locale: blanks, tabs
// and line feeds are skipped wherever they stand before the number ends; then
// an optional sign, digits with at most one "." and an optional exponent
// ("E" or "D", either case, an optional sign, digits). Reading stops at the
// first character that cannot continue the number; no number gives 0. A
// number too large for a double gives plus or minus infinity.
double ParseNumber(QStringView text);
// The same reading of Latin-1 bytes, as logger files hold them.
double ParseNumber(std::string_view latin1);

// The number text with its leading blank: one blank before a non-negative
// number, "-" before a negative one, "." as decimal point, no zero before the
// point (".5"), whole values without a point, no thousands separators; at most
// 15 significant digits for a double and 7 for a single.
QString NumberText(double value);
QString NumberText(float value);
QString NumberText(int64_t value);
inline QString NumberText(int value) { return NumberText(static_cast<int64_t>(value)); }
inline QString NumberText(int16_t value) { return NumberText(static_cast<int64_t>(value)); }

// The plain conversion: no blank before the number, a zero before the point of
// a value between -1 and 1 ("0,85"), and the locale's decimal separator
// (QLocale()).
QString PlainNumberText(double value);
QString PlainNumberText(int64_t value);
inline QString PlainNumberText(int value) { return PlainNumberText(static_cast<int64_t>(value)); }
inline QString PlainNumberText(int16_t value) { return PlainNumberText(static_cast<int64_t>(value)); }

// A whole number with at least this many digits, zeros in front: "07" for 7
// and 2 digits; "-07" for -7.
QString ZeroPaddedText(int64_t value, int digits);

// Rounded to the nearest whole number, halves to the even neighbour; empty
// when the result does not fit (or the value is not finite).
std::optional<int16_t> RoundToInt16(double value);
std::optional<int32_t> RoundToInt32(double value);
// Halves to even without a range check, for values already known to fit a
// wider integer (a double holds every 53-bit integer exactly).
double RoundHalfEven(double value);

// The largest whole number not above the value.
double Int(double value);

// floor(value * 10^digits + 0.5) / 10^digits: halves go up, also for
// negative values.
double RoundDecimals(double value, int16_t digits);

// True when the whole text is a number in the locale's format (digits with an
// optional sign and the locale's decimal separator, blanks around it allowed).
// An empty text is not a number.
bool IsLocaleNumber(QStringView text);
// The text read in the locale's format, without group separators; empty when
// it is not a number.
std::optional<double> ParseLocaleNumber(QStringView text);
// A double with a fixed number of decimals and at least one digit before the
// locale's decimal separator ("0.000" gives "0,500" under an Italian locale).
QString LocaleFixedText(double value, int decimals);
