#include "conversions.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// printf's %.<n>G already follows the rules of both number texts: fixed
// notation from 1E-5 to below 1E<n>, the exponent with its sign and at least
// two digits otherwise, trailing zeros dropped.
QString SignificantText(double value, int digits)
{
    if (value == 0.0)
        value = 0.0; // no "-0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    return QString::fromLatin1(buffer);
}

// The leading-blank text has no zero before the point: ".5", "-.5".
QString WithoutLeadingZero(QString text)
{
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

QString WithLeadingBlank(QString text)
{
    return text.startsWith(u'-') ? text : u' ' + text;
}

QString Localised(QString text)
{
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(u'.', point);
    return text;
}

bool OnlyNumberCharacters(QStringView text)
{
    for (QChar c : text) {
        if (!(IsDigit(c) || c == u'+' || c == u'-' || c == u'.' || c == u',' || c == u'e' || c == u'E'))
            return false;
    }
    return true;
}

// One reading for every kind of text: unitOf gives the character at a position
// as a number, so Latin-1 bytes and UTF-16 text read alike.
template <typename Text, typename UnitOf>
double ParseNumberIn(Text text, UnitOf unitOf)
{
    const auto size = static_cast<qsizetype>(text.size());
    auto unit = [&](qsizetype pos) -> char32_t { return unitOf(text[pos]); };
    auto isBlank = [&](qsizetype pos) {
        const char32_t c = unit(pos);
        return c == U' ' || c == U'\t' || c == U'\n';
    };
    auto isDigit = [&](qsizetype pos) { return unit(pos) >= U'0' && unit(pos) <= U'9'; };

    std::string number;
    qsizetype pos = 0;
    auto skipBlanks = [&] {
        while (pos < size && isBlank(pos))
            ++pos;
    };

    skipBlanks();
    if (pos < size && (unit(pos) == U'+' || unit(pos) == U'-')) {
        number += static_cast<char>(unit(pos));
        ++pos;
    }
    bool sawPoint = false;
    bool sawDigit = false;
    for (;; ++pos) {
        skipBlanks();
        if (pos >= size)
            break;
        if (isDigit(pos)) {
            number += static_cast<char>(unit(pos));
            sawDigit = true;
        } else if (unit(pos) == U'.' && !sawPoint) {
            number += '.';
            sawPoint = true;
        } else {
            break;
        }
    }
    if (!sawDigit)
        return 0.0;

    if (pos < size && (unit(pos) == U'E' || unit(pos) == U'e' || unit(pos) == U'D' || unit(pos) == U'd')) {
        std::string exponent = "E";
        qsizetype expPos = pos + 1;
        auto skipExpBlanks = [&] {
            while (expPos < size && isBlank(expPos))
                ++expPos;
        };
        skipExpBlanks();
        if (expPos < size && (unit(expPos) == U'+' || unit(expPos) == U'-')) {
            exponent += static_cast<char>(unit(expPos));
            ++expPos;
        }
        bool sawExpDigit = false;
        bool sawSignificantDigit = false;
        for (;; ++expPos) {
            skipExpBlanks();
            if (expPos >= size || !isDigit(expPos))
                break;
            sawExpDigit = true;
            // Leading zeros say nothing; beyond a few significant digits the
            // exponent only decides between 0 and infinity.
            sawSignificantDigit = sawSignificantDigit || unit(expPos) != U'0';
            if (sawSignificantDigit && exponent.size() < 12)
                exponent += static_cast<char>(unit(expPos));
        }
        if (sawExpDigit)
            number += sawSignificantDigit ? exponent : exponent + '0';
    }
    return std::strtod(number.c_str(), nullptr);
}

} // namespace

double ParseNumber(QStringView text)
{
    return ParseNumberIn(text, [](QChar c) { return char32_t{c.unicode()}; });
}

double ParseNumber(std::string_view latin1)
{
    return ParseNumberIn(latin1, [](char c) { return char32_t{static_cast<unsigned char>(c)}; });
}

QString NumberText(double value) { return WithLeadingBlank(WithoutLeadingZero(SignificantText(value, 15))); }
QString NumberText(float value)
{
    return WithLeadingBlank(WithoutLeadingZero(SignificantText(static_cast<double>(value), 7)));
}
QString NumberText(int64_t value) { return WithLeadingBlank(QString::number(value)); }

QString PlainNumberText(double value) { return Localised(SignificantText(value, 15)); }
QString PlainNumberText(int64_t value) { return QString::number(value); }

QString ZeroPaddedText(int64_t value, int digits)
{
    const QString magnitude = QString::number(value < 0 ? -static_cast<uint64_t>(value) : static_cast<uint64_t>(value))
                                  .rightJustified(digits, u'0');
    return value < 0 ? u'-' + magnitude : magnitude;
}

double RoundHalfEven(double value)
{
    // nearbyint rounds in the current mode: to nearest, halves to even, which
    // the program never changes.
    return std::nearbyint(value);
}

std::optional<int16_t> RoundToInt16(double value)
{
    const double rounded = RoundHalfEven(value);
    if (!(rounded >= std::numeric_limits<int16_t>::min() && rounded <= std::numeric_limits<int16_t>::max()))
        return std::nullopt;
    return static_cast<int16_t>(rounded);
}

std::optional<int32_t> RoundToInt32(double value)
{
    const double rounded = RoundHalfEven(value);
    if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(rounded);
}

double Int(double value) { return std::floor(value); }

double RoundDecimals(double value, int16_t digits)
{
    const double scale = std::pow(10.0, static_cast<double>(digits));
    return std::floor(value * scale + 0.5) / scale;
}

std::optional<double> ParseLocaleNumber(QStringView text)
{
    const QString trimmed = text.trimmed().toString();
    if (trimmed.isEmpty() || !OnlyNumberCharacters(trimmed))
        return std::nullopt;
    // A group separator is refused: "0.875" typed under a locale whose point
    // is "," would otherwise read as 875 without a word.
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool IsLocaleNumber(QStringView text)
{
    if (ParseLocaleNumber(text))
        return true;
    // The system's numeric test also takes a number whose point is the other
    // of "." and "," (the locale reads it as a group separator).
    const QString trimmed = text.trimmed().toString();
    if (trimmed.isEmpty() || !OnlyNumberCharacters(trimmed))
        return false;
    bool ok = false;
    QString swapped = trimmed;
    swapped.replace(u',', u'.');
    const double value = QLocale::c().toDouble(swapped, &ok);
    return ok && std::isfinite(value);
}

QString LocaleFixedText(double value, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}
